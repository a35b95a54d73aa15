#include "dialogs/InputPass.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/FormDialogLayout.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordLogic.h"

wxTextCtrl* NewPasswordEdit(wxWindow* parent, wxWindowID id)
{
    auto* edit = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(160, -1), wxTE_PASSWORD);
    edit->SetMaxLength(kPasswordMaxChars);
    return edit;
}

bool ReadPasswordEdit(wxTextCtrl* edit, wxString& value, wxWindow* owner)
{
    wxString text = edit->GetValue();
    if (text.length() > kPasswordMaxChars) {
        OrvMessageBox(TooLongMessage(kPasswordMaxChars), wxOK | wxICON_WARNING, owner);
        edit->SetFocus();
        edit->SelectAll();
        return false;
    }
    value = text;
    return true;
}

CInputPassDlg::CInputPassDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Input Password")
{
    auto* grid = new wxFlexGridSizer(2, 8, 12);
    grid->Add(new wxStaticText(this, wxID_ANY, "UserName:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, "admin"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, "Password:"), 0, wxALIGN_CENTER_VERTICAL);
    m_passwordEdit = NewPasswordEdit(this, IDC_PASSWORD);
    grid->Add(m_passwordEdit, 1, wxEXPAND);

    LayOutFormDialog(this, grid);
    m_passwordEdit->SetFocus();
}

bool CInputPassDlg::TransferDataToWindow()
{
    m_passwordEdit->ChangeValue(m_password);
    return true;
}

bool CInputPassDlg::TransferDataFromWindow()
{
    // An empty password is accepted: the device decides.
    return ReadPasswordEdit(m_passwordEdit, m_password, this);
}
