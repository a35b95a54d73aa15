// The window manager's close requests that the toolkit would drop.
//
// The toolkit drops a close request for a window beneath a modal dialog or
// box. A device wait handles no events (DeviceWait), so a close asked for
// during it is seen only by the next event loop; when the wait ends in a box,
// that loop is the box's, and the close would be lost. So at the end of each
// wait the close requests that arrived are taken and acted on once their
// window has the turn again, after the command and its boxes. A close asked
// for while a dialog or box is open stays refused, but the dialog or box on
// top comes to the front, so the user sees why nothing closed.
//
// Closes are taken at the end of a wait on X11 only; elsewhere they stay with
// the toolkit.
#pragma once

class wxWindow;

// Watches for close requests of windows beneath a modal run. Once, from
// InstallWindowTurns.
void InstallCloseRequestWatch();

// At the end of a device wait on the UI thread: every close request that has
// arrived for a window with the turn is acted on (wxWindow::Close) once that
// window has the turn again.
void TakeCloseRequests();

// The X window of a shown top-level window, 0 when it has none (UI thread only).
unsigned long XWindowOf(wxWindow* topLevel);
