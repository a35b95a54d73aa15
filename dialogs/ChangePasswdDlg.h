// The change-password dialog of the switch account "admin": old password, new
// password and its confirmation. Only the confirmation is checked here; the
// device checks the old password.
//
//   CChangePasswdDlg dlg(parent);        // every run starts with empty fields
//   if (dlg.ShowModal() == wxID_OK)      // wxID_CANCEL: Cancel, Escape, close box
//       use dlg.m_oldPassword, dlg.m_newPassword;  // at most 16 characters each, may be empty
#pragma once
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class CChangePasswdDlg : public wxDialog {
public:
    enum { IDC_OLD_PASSWORD = 1152, IDC_NEW_PASSWORD = 1136, IDC_CONFIRM_PASSWORD = 1137 };

    explicit CChangePasswdDlg(wxWindow* parent = nullptr);

    wxString m_oldPassword;
    wxString m_newPassword;
    wxString m_confirmPassword;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_oldEdit = nullptr;
    wxTextCtrl* m_newEdit = nullptr;
    wxTextCtrl* m_confirmEdit = nullptr;
};
