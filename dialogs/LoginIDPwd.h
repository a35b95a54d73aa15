// "Username & Password": the web user name and password of a video server's
// HTTP interface, for the export and import of its configuration.
//
//   CLoginIDPwdDlg dlg(parent);          // every run starts with empty fields
//   if (dlg.ShowModal() == wxID_OK)      // "Login"; wxID_CANCEL: Escape or the close box
//       StoreWebCredentials(record, dlg.m_userName.ToStdString(wxConvUTF8),
//                           dlg.m_password.ToStdString(wxConvUTF8));  // PasswordLogic.h
//
// The edits take at most 15 and 18 characters, what ServerInfo.webUser and
// .webPassword hold; empty texts are accepted.
#pragma once
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class CLoginIDPwdDlg : public wxDialog {
public:
    enum { IDC_USER_LABEL = 1020, IDC_PASSWORD_LABEL = 1021, IDC_USERNAME = 1022, IDC_PASSWORD = 1023 };

    explicit CLoginIDPwdDlg(wxWindow* parent = nullptr);

    wxString m_userName;
    wxString m_password;

private:
    void OnOK(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxTextCtrl* m_userEdit = nullptr;
    wxTextCtrl* m_passwordEdit = nullptr;
};
