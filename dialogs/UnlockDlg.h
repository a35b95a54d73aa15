// The unlock progress dialog: proves the password of one protected device by
// logging in with it, on a worker thread.
//
// Use: CUnlockDlg dlg(&doc.m_serverList[focused], typedText, parent);
// dlg.ShowModal() -> always wxID_CANCEL. The text is trimmed in place (in the
// caller's object); at most 16 bytes (UTF-8) are used. When ShowModal returns
// the worker has ended; on success the record's password is the typed one
// (later commands log in with it), otherwise the record is unchanged.
#pragma once
#include <wx/string.h>

#include "dialogs/PasswordJob.h"
#include "dialogs/SingleJobDlg.h"

class CUnlockDlg : public CSingleJobDlg {
public:
    CUnlockDlg(ServerInfo* server, wxString& password, wxWindow* parent);
    ~CUnlockDlg() override { JoinWorker(); }

    UnlockJob m_job;
};
