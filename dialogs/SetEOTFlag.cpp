#include "dialogs/SetEOTFlag.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/FormDialogLayout.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/SetEOTFlagLogic.h"

CSetEOTFlagDlg::CSetEOTFlagDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Set EOT Flag")
{
    auto* grid = new wxFlexGridSizer(2, 10, 16);
    // The labels end in a line feed, as they always have.
    grid->Add(new wxStaticText(this, IDC_EOT_LABEL, "EOT Flag\n"), 0, wxALIGN_CENTER_VERTICAL);
    m_eotCheck = new wxCheckBox(this, IDC_EOT_FLAG, "");
    grid->Add(m_eotCheck, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, IDC_HOURS_LABEL, "Burn Hours\n"), 0, wxALIGN_CENTER_VERTICAL);
    m_hoursEdit = new wxTextCtrl(this, IDC_BURN_HOURS, "", wxDefaultPosition, wxSize(180, -1));
    grid->Add(m_hoursEdit, 1, wxEXPAND);

    LayOutFormDialog(this, grid);
}

bool CSetEOTFlagDlg::TransferDataToWindow()
{
    m_eotCheck->SetValue(m_eotFlag);
    m_hoursEdit->ChangeValue(wxString::Format("%d", m_burnHours));
    return true;
}

bool CSetEOTFlagDlg::TransferDataFromWindow()
{
    bool eotFlag = m_eotCheck->GetValue();
    BurnHoursEntry entry = ParseBurnHours(m_hoursEdit->GetValue().ToStdString(wxConvUTF8));
    if (entry.error != BurnHoursError::None) {
        OrvMessageBox(BurnHoursMessage(entry.error), wxOK | wxICON_WARNING, this);
        m_hoursEdit->SetFocus();
        m_hoursEdit->SelectAll();
        return false;
    }
    m_eotFlag = eotFlag;
    m_burnHours = entry.value;
    return true;
}
