#include "dialogs/WindowTurn.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/CloseRequests.h"

namespace {
// One nested run; the innermost is last. UI thread only, as is all below.
struct NestedRun {
    wxWeakRef<wxWindow> window;  // the modal dialog; none for a hold
    bool hold = false;
    bool box = false;
};

struct ParkedCall {
    bool owned = false;  // belongs to a window (else to none)
    wxWeakRef<wxWindow> window;
    std::function<void()> fn;
};

std::vector<NestedRun>& Runs()
{
    static std::vector<NestedRun> runs;
    return runs;
}

std::vector<ParkedCall>& Parked()
{
    static std::vector<ParkedCall> parked;
    return parked;
}

const NestedRun* Innermost()
{
    // A dialog gone without its end being seen (a hook before ours answered it
    // in its place) holds no turn.
    std::vector<NestedRun>& runs = Runs();
    while (!runs.empty() && !runs.back().hold && !runs.back().window)
        runs.pop_back();
    return runs.empty() ? nullptr : &runs.back();
}

bool HasTurnFor(bool owned, const wxWindow* window)
{
    const NestedRun* top = Innermost();
    if (!top)
        return true;
    if (top->hold)
        return false;
    if (!owned)
        return !top->box;
    const wxWindow* topLevel = window ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
    return topLevel && topLevel == top->window.get();
}

// Runs, oldest first, every parked call whose window has the turn now; a call
// may run a dialog, whose own posted calls run from in here too.
void RunParked()
{
    std::vector<ParkedCall>& parked = Parked();
    for (;;) {
        auto next = std::find_if(parked.begin(), parked.end(), [](const ParkedCall& call) {
            return (call.owned && !call.window) || HasTurnFor(call.owned, call.window.get());
        });
        if (next == parked.end())
            return;
        bool gone = next->owned && !next->window;
        std::function<void()> fn = std::move(next->fn);
        parked.erase(next);
        if (!gone)
            fn();
    }
}

void Park(bool owned, wxWindow* window, std::function<void()> fn)
{
    ParkedCall call;
    call.owned = owned;
    call.window = window;
    call.fn = std::move(fn);
    Parked().push_back(std::move(call));
    RunParked();
}

// A run ended: the calls it held back run from the loop that is next, not from
// the handler that ran the dialog.
void RunParkedLater()
{
    if (!Parked().empty() && wxTheApp)
        wxTheApp->CallAfter(&RunParked);
}

class TurnHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        NestedRun run;
        run.window = dialog;
        run.box = dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr;
        Runs().push_back(std::move(run));
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        std::vector<NestedRun>& runs = Runs();
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (!it->hold && it->window.get() == dialog) {
                runs.erase(std::next(it).base());
                break;
            }
        RunParkedLater();
    }
};

bool installed = false;
}  // namespace

void InstallWindowTurns()
{
    // Registered before any other hook, so it is asked last: a hook that
    // answers a dialog in its place (the tests') leaves no run behind.
    static TurnHook hook;
    if (!installed) {
        hook.Register();
        installed = true;
        InstallCloseRequestWatch();
    }
}

bool HasTurn(const wxWindow* window)
{
    return !installed || HasTurnFor(true, window);
}

wxWindow* ModalWithTurn()
{
    const NestedRun* top = installed ? Innermost() : nullptr;
    return top && !top->hold ? top->window.get() : nullptr;
}

void CallInTurn(wxWindow* window, std::function<void()> fn)
{
    // Posted even when the turn is there: a posted call runs from the loop,
    // never inside the handler that posts it.
    if (!installed || !wxTheApp) {
        if (window)
            window->CallAfter(std::move(fn));
        else if (wxTheApp)
            wxTheApp->CallAfter(std::move(fn));
        return;
    }
    // The window's own queue drops the call if the window goes first, and no
    // weak reference is taken off the UI thread.
    if (window)
        window->CallAfter([window, fn = std::move(fn)]() mutable { Park(true, window, std::move(fn)); });
    else
        wxTheApp->CallAfter([fn = std::move(fn)]() mutable { Park(false, nullptr, std::move(fn)); });
}

void RunInTurn(wxWindow* window, std::function<void()> fn)
{
    if (HasTurn(window))
        fn();
    else
        CallInTurn(window, std::move(fn));
}

TurnHold::TurnHold()
{
    NestedRun run;
    run.hold = true;
    Runs().push_back(std::move(run));
}

TurnHold::~TurnHold()
{
    std::vector<NestedRun>& runs = Runs();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if (it->hold) {
            runs.erase(std::next(it).base());
            break;
        }
    RunParkedLater();
}
