#include "dialogs/SendCMD.h"

CSendCmdDlg::CSendCmdDlg(wxWindow* parent) : CServerJobDlg(parent, "Send CMD Process", SendCmdThread)
{
}

void CSendCmdDlg::SetCommand(int code)
{
    for (Slot& slot : m_jobs)
        slot.job->code = uint32_t(code);
}
