// "Set EOT Flag": gathers the input of the set-flag job, whether the EOT flag
// is set and the burn-in hours. It talks to no device.
//
//   CSetEOTFlagDlg dlg(parent);
//   dlg.SetBurnHours(eotTimeSetting);    // the "EOTTime" preset
//   if (dlg.ShowModal() == wxID_OK)      // only with hours from 1 to 255
//       flag = dlg.m_eotFlag ? 256 : 7, value = dlg.m_burnHours;
#pragma once
#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

class CSetEOTFlagDlg : public wxDialog {
public:
    enum { IDC_EOT_LABEL = 1156, IDC_EOT_FLAG = 1031, IDC_HOURS_LABEL = 1158, IDC_BURN_HOURS = 1159 };

    explicit CSetEOTFlagDlg(wxWindow* parent = nullptr);

    void SetBurnHours(int hours) { m_burnHours = hours; }

    bool m_eotFlag = true;
    int m_burnHours = 24;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    wxCheckBox* m_eotCheck = nullptr;
    wxTextCtrl* m_hoursEdit = nullptr;
};
