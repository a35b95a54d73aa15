#include "app/DeviceWait.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <memory>

namespace {
void UpdateShownWindows()
{
    // Update() waits until the X server has done what was asked before (a
    // closed dialog is gone) and paints what is invalid now.
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShownOnScreen())
            top->Update();
}

void PaintBeforeTheWait()
{
    UpdateShownWindows();
    // The window system's drawing events only: no input, no timer, none of
    // the program's posted calls, so no command runs inside another.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> temporary;
    if (!loop && wxTheApp->GetTraits()) {
        temporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = temporary.get();
    }
    if (loop && !loop->IsYielding()) {
        wxTheApp->SuspendProcessingOfPendingEvents();
        loop->YieldFor(wxEVT_CATEGORY_UI);
        wxTheApp->ResumeProcessingOfPendingEvents();
    }
    UpdateShownWindows();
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
}
