#include "dialogs/SetFlagProcess.h"

CSetFlagProcessDlg::CSetFlagProcessDlg(wxWindow* parent)
    : CServerJobDlg(parent, "Set Flag Process", SetFlagThread)
{
}

void CSetFlagProcessDlg::SetFlag(int flagId, int value)
{
    for (Slot& slot : m_jobs) {
        slot.job->code = uint32_t(flagId);
        slot.job->value = uint32_t(value);
    }
}
