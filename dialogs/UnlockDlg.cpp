#include "dialogs/UnlockDlg.h"

CUnlockDlg::CUnlockDlg(ServerInfo* server, wxString& password, wxWindow* parent) : CSingleJobDlg(parent)
{
    m_job.server = server;
    m_job.work = *server;
    password.Trim(true).Trim(false);
    CopyPasswordField(password.ToStdString(wxConvUTF8), m_job.password);
    m_work.device = server;
    m_work.macWidth = 120;
    m_work.traceLine = "unlock";
    m_work.state = &m_job.state;
    m_work.run = [this] { UnlockThread(&m_job); };
    m_work.apply = [this] { ApplyUnlockOutcome(m_job); };
}
