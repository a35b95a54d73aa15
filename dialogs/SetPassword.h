// The password-change progress dialog: logs in to one device with the old
// password, sets the new one and commits the settings, on a worker thread.
//
// Use: CSetPasswordDlg dlg(&doc.m_serverList[focused], oldText, newText, parent);
// dlg.ShowModal() -> always wxID_CANCEL. Both texts are trimmed of leading and
// trailing white space in place (in the caller's objects); at most 16 bytes of
// each (UTF-8) are used. When ShowModal returns the worker has ended and the
// record holds the outcome: on success password = the new one and the locked
// flag (0x01) set exactly when it is not empty; after a failed change with a
// good login password = the old one; else the record is unchanged.
#pragma once
#include <wx/string.h>

#include "dialogs/PasswordJob.h"
#include "dialogs/SingleJobDlg.h"

class CSetPasswordDlg : public CSingleJobDlg {
public:
    CSetPasswordDlg(ServerInfo* server, wxString& oldPassword, wxString& newPassword,
                    wxWindow* parent);
    ~CSetPasswordDlg() override { JoinWorker(); }

    PasswordJob m_job;
};
