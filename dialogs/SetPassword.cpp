#include "dialogs/SetPassword.h"

CSetPasswordDlg::CSetPasswordDlg(ServerInfo* server, wxString& oldPassword, wxString& newPassword,
                                 wxWindow* parent)
    : CSingleJobDlg(parent)
{
    m_job.server = server;
    m_job.work = *server;
    oldPassword.Trim(true).Trim(false);
    newPassword.Trim(true).Trim(false);
    CopyPasswordField(oldPassword.ToStdString(wxConvUTF8), m_job.oldPassword);
    CopyPasswordField(newPassword.ToStdString(wxConvUTF8), m_job.newPassword);
    m_work.device = server;
    m_work.macWidth = 100;
    m_work.traceLine = "setpassword";
    m_work.state = &m_job.state;
    m_work.run = [this] { SetPasswordThread(&m_job); };
    m_work.apply = [this] { ApplyPasswordOutcome(m_job); };
}
