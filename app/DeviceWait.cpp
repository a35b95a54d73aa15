#include "app/DeviceWait.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "dialogs/CloseRequests.h"

namespace {
// The list control lays out rows inserted since the last idle time only then,
// and draws nothing until it has.
void LayOutLists(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* list = dynamic_cast<wxListCtrl*>(child))
            list->Update();
        LayOutLists(child);
    }
}

void PaintBeforeTheWait()
{
    // Painted by hand: dispatching the window system's events here would run
    // close requests and timers inside the command that waits. The first
    // Update() waits until the X server has done what was asked before (a
    // closed dialog is gone).
    for (wxWindow* top : wxTopLevelWindows) {
        if (!top->IsShownOnScreen())
            continue;
        LayOutLists(top);
        top->Refresh(false);
        top->Update();
    }
}
}  // namespace

DeviceWait::DeviceWait()
{
    if (wxTheApp)
        PaintBeforeTheWait();
    wxBeginBusyCursor();
}

DeviceWait::~DeviceWait()
{
    wxEndBusyCursor();
    // A close asked for meanwhile would be lost beneath a box that follows.
    if (wxTheApp)
        TakeCloseRequests();
}
