#include "dialogs/JobDialogLayout.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "device/IpHelper.h"
#include "device/ServerInfo.h"
#include "dialogs/JobProgressLogic.h"
#include "dialogs/ListColumns.h"
#include "dialogs/WindowTurn.h"

JobDialogParts BuildJobDialog(wxDialog* dialog, int listId, const wxString& buttonText,
                              bool buttonIsDefault)
{
    JobDialogParts parts;
    auto* top = new wxBoxSizer(wxVERTICAL);
    parts.button = new wxButton(dialog, wxID_CANCEL, buttonText);
    if (buttonIsDefault)
        parts.button->SetDefault();
    top->Add(parts.button, 0, wxALIGN_RIGHT | wxTOP | wxRIGHT, 12);
    parts.list = new wxListCtrl(dialog, listId, wxDefaultPosition, wxSize(480, 220),
                                wxLC_REPORT | wxLC_NO_SORT_HEADER | wxBORDER_SUNKEN);
    top->Add(parts.list, 1, wxEXPAND | wxALL, 12);
    dialog->SetSizerAndFit(top);
    dialog->Centre();
    parts.button->SetFocus();
    return parts;
}

void RouteJobDialogExits(wxDialog* dialog, std::function<void()> exit)
{
    // One asked for beneath a box waits for the dialog's turn.
    auto onCancel = [dialog, exit] { RunInTurn(dialog, exit); };
    dialog->Bind(wxEVT_BUTTON, [onCancel](wxCommandEvent&) { onCancel(); }, wxID_CANCEL);
    // There is no OK button; Enter must not end the dialog past its workers.
    dialog->Bind(wxEVT_BUTTON, [onCancel](wxCommandEvent&) { onCancel(); }, wxID_OK);
    dialog->Bind(wxEVT_CHAR_HOOK, [onCancel](wxKeyEvent& e) {
        int key = e.GetKeyCode();
        if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
            onCancel();
        else
            e.Skip();
    });
    dialog->Bind(wxEVT_CLOSE_WINDOW, [onCancel](wxCloseEvent&) { onCancel(); });
}

void AddJobColumns(wxListCtrl* list, int macWidth, int progressWidth,
                   const std::vector<std::string>& progressTexts)
{
    std::vector<wxString> progress(progressTexts.begin(), progressTexts.end());
    InsertFittingColumn(list, 0, "MAC Address", wxLIST_FORMAT_CENTRE, macWidth, {WidestMacText(list)});
    InsertFittingColumn(list, 1, "Progress", wxLIST_FORMAT_CENTRE, progressWidth, progress);
    WidenListToColumns(list);
}

void AddWaitingJobRow(wxListCtrl* list, long index, const uint8_t mac[6])
{
    long row = list->InsertItem(index, FormatMac(mac));
    list->SetItem(row, 1, "Wait..");
}

void RenewDeviceEntries(const ServerInfo& server)
{
    DeleteDeviceEntries(server);
    SetDeviceEntries(server);
}
