#include "dialogs/ChangePasswdDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/FormDialogLayout.h"
#include "dialogs/InputPass.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordLogic.h"

CChangePasswdDlg::CChangePasswdDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Dialog")
{
    auto* grid = new wxFlexGridSizer(2, 8, 12);
    auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("User name :");
    label("admin");
    label("Old Password :");
    m_oldEdit = NewPasswordEdit(this, IDC_OLD_PASSWORD);
    grid->Add(m_oldEdit, 1, wxEXPAND);
    label("New Password :");
    m_newEdit = NewPasswordEdit(this, IDC_NEW_PASSWORD);
    grid->Add(m_newEdit, 1, wxEXPAND);
    label("Confirm Password :");
    m_confirmEdit = NewPasswordEdit(this, IDC_CONFIRM_PASSWORD);
    grid->Add(m_confirmEdit, 1, wxEXPAND);

    LayOutFormDialog(this, grid);

    Bind(wxEVT_BUTTON, &CChangePasswdDlg::OnOK, this, wxID_OK);
    m_oldEdit->SetFocus();
}

bool CChangePasswdDlg::TransferDataToWindow()
{
    m_oldEdit->ChangeValue(m_oldPassword);
    m_newEdit->ChangeValue(m_newPassword);
    m_confirmEdit->ChangeValue(m_confirmPassword);
    return true;
}

bool CChangePasswdDlg::TransferDataFromWindow()
{
    return ReadPasswordEdit(m_oldEdit, m_oldPassword, this) &&
           ReadPasswordEdit(m_newEdit, m_newPassword, this) &&
           ReadPasswordEdit(m_confirmEdit, m_confirmPassword, this);
}

void CChangePasswdDlg::OnOK(wxCommandEvent&)
{
    m_newPassword = m_newEdit->GetValue();
    m_confirmPassword = m_confirmEdit->GetValue();
    if (!PasswordsMatch(m_newPassword.ToStdString(wxConvUTF8), m_confirmPassword.ToStdString(wxConvUTF8))) {
        // The texts stay as typed so the user can mend them.
        OrvMessageBox("confirm password mismatch", wxOK | wxICON_ERROR, this);
        return;
    }
    if (Validate() && TransferDataFromWindow())
        EndModal(wxID_OK);
}
