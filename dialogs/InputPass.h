// "Input Password": the password of the switch account "admin", for Unlock.
//
//   CInputPassDlg dlg(parent);           // every run starts with an empty field
//   if (dlg.ShowModal() == wxID_OK)      // wxID_CANCEL: Cancel, Escape, close box
//       use dlg.m_password;              // at most 16 characters, may be empty
#pragma once
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class CInputPassDlg : public wxDialog {
public:
    enum { IDC_PASSWORD = 1021 };

    explicit CInputPassDlg(wxWindow* parent = nullptr);

    wxString m_password;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    wxTextCtrl* m_passwordEdit = nullptr;
};

// The masked password edit of both password dialogs: at most 16 characters.
wxTextCtrl* NewPasswordEdit(wxWindow* parent, wxWindowID id);
// Reads a password edit into value; a longer text (set other than by typing)
// is refused with the class library's message and the edit gets the focus.
bool ReadPasswordEdit(wxTextCtrl* edit, wxString& value, wxWindow* owner);
