// Nested event loops, and the one rule the windows follow in them.
//
// A modal dialog or message box run from a handler runs an event loop of its
// own. Timer ticks and posted calls of the windows beneath would run in it,
// inside that handler: a countdown that ends its dialog beneath a box, or a
// selection action that waits for a device in the middle of a command. So only
// the innermost modal window has the turn (the main window, when none is open):
// a window's timer ticks do nothing while it lacks the turn, and its posted
// calls, ends and closes wait until it has the turn again. Device waits
// dispatch no events at all (DeviceWait), so nothing runs inside them.
//
//   void CMyDlg::OnTimer(wxTimerEvent&) { if (!HasTurn(this)) return; ... }
//   CallInTurn(this, [this] { OnSelectDevice(); });  // instead of CallAfter
#pragma once
#include <functional>

class wxWindow;

// Follows the modal runs from now on. Once, at start-up, before any dialog.
void InstallWindowTurns();

// True when window's top-level window has the turn. Always true before
// InstallWindowTurns.
bool HasTurn(const wxWindow* window);

// The modal dialog or box that has the turn; null when the main window has it,
// or a popup menu's loop runs.
wxWindow* ModalWithTurn();

// Runs fn on the UI thread, from the event loop, once window has the turn;
// never when the window is gone by then. With a null window fn belongs to no
// window (a posted message box): it runs in any window's turn but a message
// box's, so posted boxes never stack. Safe from any thread; a window given from
// another thread must outlive the call (the worker's dialog joins it first).
void CallInTurn(wxWindow* window, std::function<void()> fn);

// Runs fn at once when window has the turn, else as CallInTurn does: for an
// exit asked for beneath a box, which waits for it.
void RunInTurn(wxWindow* window, std::function<void()> fn);

// For a nested loop that is no modal dialog (a popup menu): no window has the
// turn while it runs.
class TurnHold {
public:
    TurnHold();
    ~TurnHold();
    TurnHold(const TurnHold&) = delete;
    TurnHold& operator=(const TurnHold&) = delete;
};
