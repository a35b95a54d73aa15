// "Set Flag Process": one device flag with a value to each device, one worker
// per device.
//
// Use: CSetFlagProcessDlg dlg(parent); dlg.AddServer(record) per device (a
// copy is taken); dlg.SetFlag(256 when the EOT flag is ticked, else 7, burn-in
// hours); dlg.ShowModal() -> always wxID_CANCEL. Each row ends "Done" or
// "Fail"; nothing is written back to the caller's records.
#pragma once
#include "dialogs/ServerJobDlg.h"

class CSetFlagProcessDlg : public CServerJobDlg {
public:
    explicit CSetFlagProcessDlg(wxWindow* parent);

    // The flag and value of every job added so far.
    void SetFlag(int flagId, int value);
};
