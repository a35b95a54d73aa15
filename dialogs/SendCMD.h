// "Send CMD Process": one bare device command (41 Set Default, 43 Clear
// Plus30) to each device, one worker per device.
//
// Use: CSendCmdDlg dlg(parent); dlg.AddServer(record) per device (a copy is
// taken); dlg.SetCommand(41 or 43); dlg.ShowModal() -> always wxID_CANCEL.
// Each row ends "Done" or "Fail"; nothing is written back to the caller's
// records. The caller then asks whether to refresh the list.
#pragma once
#include "dialogs/ServerJobDlg.h"

class CSendCmdDlg : public CServerJobDlg {
public:
    explicit CSendCmdDlg(wxWindow* parent);

    // The command of every job added so far.
    void SetCommand(int code);
};
