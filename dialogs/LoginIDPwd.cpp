#include "dialogs/LoginIDPwd.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/PasswordLogic.h"

CLoginIDPwdDlg::CLoginIDPwdDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Username & Password")
{
    auto* grid = new wxFlexGridSizer(2, 8, 12);
    grid->Add(new wxStaticText(this, IDC_USER_LABEL, wxString::FromUTF8("Username\xEF\xBC\x9A")), 0,
              wxALIGN_CENTER_VERTICAL);
    m_userEdit = new wxTextCtrl(this, IDC_USERNAME, "", wxDefaultPosition, wxSize(160, -1));
    m_userEdit->SetMaxLength(kWebUserMaxChars);
    grid->Add(m_userEdit, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, IDC_PASSWORD_LABEL, wxString::FromUTF8("Password\xEF\xBC\x9A")), 0,
              wxALIGN_CENTER_VERTICAL);
    m_passwordEdit = new wxTextCtrl(this, IDC_PASSWORD, "", wxDefaultPosition, wxSize(160, -1), wxTE_PASSWORD);
    m_passwordEdit->SetMaxLength(kWebPasswordMaxChars);
    grid->Add(m_passwordEdit, 1, wxEXPAND);

    auto* login = new wxButton(this, wxID_OK, "Login");
    login->SetDefault();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 16);
    top->Add(login, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 16);
    SetSizerAndFit(top);
    Centre();

    // No Cancel button: Escape and the close box end the dialog as Cancel would.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, &CLoginIDPwdDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (IsModal())
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
    Bind(wxEVT_BUTTON, &CLoginIDPwdDlg::OnOK, this, wxID_OK);
    m_userEdit->SetFocus();
}

void CLoginIDPwdDlg::OnOK(wxCommandEvent&)
{
    m_userName = m_userEdit->GetValue();
    m_password = m_passwordEdit->GetValue();
    EndModal(wxID_OK);
}

void CLoginIDPwdDlg::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}
