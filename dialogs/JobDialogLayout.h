// The face every job dialog shares: button 2 at the top right, the report
// list of devices below it with the columns "MAC Address" and "Progress", and
// one way out (button 2, Escape, Enter, the close box) through the dialog's
// cancel handler, which stops its timers and workers before the dialog ends.
#pragma once
#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxButton;
class wxListCtrl;
struct ServerInfo;

struct JobDialogParts {
    wxButton* button = nullptr;  // id wxID_CANCEL (2)
    wxListCtrl* list = nullptr;
};

// Builds the controls of a job dialog; the list has id listId. The columns are
// added by the dialog's start-up (their widths differ).
JobDialogParts BuildJobDialog(wxDialog* dialog, int listId, const wxString& buttonText,
                              bool buttonIsDefault);

// Every way of closing the dialog calls onCancel (once per request).
void RouteJobDialogExits(wxDialog* dialog, std::function<void()> onCancel);

// Inserts the two centred columns, at least the given widths and wide enough for
// a whole MAC address and every one of progressTexts, and widens the dialog to
// show both.
void AddJobColumns(wxListCtrl* list, int macWidth, int progressWidth,
                   const std::vector<std::string>& progressTexts);

// Appends the row of a job not started yet: the device's MAC and "Wait..".
void AddWaitingJobRow(wxListCtrl* list, long index, const uint8_t mac[6]);

// Before a job's worker starts: drops what an earlier exchange may have left
// for the device's address, then sets its neighbour entry and route afresh.
void RenewDeviceEntries(const ServerInfo& server);
