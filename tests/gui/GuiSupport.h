// GUI test bed: the real application object on Xvfb, a recorder of modal
// dialogs, a pump for the event loop and stand-in device calls.
#pragma once
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/image.h>
#include <wx/modalhook.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/DeviceAccess.h"
#include "dialogs/CloseRequests.h"  // XWindowOf
#include "device/ServerInfo.h"

class CMainFrame;
class COrvcfguiDoc;
class wxEventLoopBase;

CMainFrame* Frame();
COrvcfguiDoc* Doc();

// Runs the event loop for ms, or until done() holds (checked every 10 ms).
bool Pump(int ms, const std::function<bool()>& done = {});
// Handles every event that the input simulated so far (wxUIActionSimulator
// returns once the X server has taken it) and the calls posted meanwhile have
// caused, and draws the paints due, however long the machine takes: a round
// trip to the X server puts all of it in the toolkit's queue, then the loop
// runs until nothing is pending and the shown windows paint, three times over
// for what the handlers post or ask for; a last round trip puts the drawing
// on the screen.
void Settle();
// Waits up to ms until top is on the screen and is the active window, the one
// that gets the keys. Bare X gives them to the window under the pointer, so
// there the pointer is moved onto it if it is not active once shown.
bool WaitForKeyboard(wxWindow* top, int ms = 10000);
// Sends a command by its number (CommandIds.h) to the frame, as a menu or toolbar would.
void SendCommand(int command);

struct SeenDialog {
    std::string kind;     // "message", "file", or the dialog class name
    std::string title;
    std::string text;     // a message box's text
    long style = 0;
    std::string folder;   // the folder a file dialog opens in
};

// Intercepts every modal dialog. A message box is answered at once with
// messageAnswer, a file dialog with Cancel; any other dialog is shown for real
// and onShow, when set, runs inside its modal loop.
class DialogRecorder : public wxModalDialogHook {
public:
    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

    std::vector<SeenDialog> seen;
    int messageAnswer = wxID_OK;
    std::function<void(wxDialog*)> onShow;
    // Runs as the dialog's modal run begins, before its loop handles any event
    // (no timer tick yet): what the dialog shows before its first tick.
    std::function<void(wxDialog*)> onEnter;
    // When set, message boxes are shown for real (their modal loop runs, as a
    // user's does) and onBox runs inside that loop; it ends the box, e.g. with
    // AnswerBox. messageAnswer is then unused.
    std::function<void(wxDialog*)> onBox;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    // Dialogs shown for real, with their nesting: a box's ShowModal calls
    // the hooks again from the dialog's own.
    std::map<wxDialog*, int> open_;
};

// Calls onEvent with every event before its handlers see it, while it lives
// (to tell which closes and timer ticks reached a window, and when).
class EventWatch : public wxEventFilter {
public:
    explicit EventWatch(std::function<void(wxEvent&)> onEvent);
    ~EventWatch() override;
    int FilterEvent(wxEvent& event) override;

private:
    std::function<void(wxEvent&)> onEvent_;
};

// Presses button id of a message box shown for real, once it is on screen, as
// a user who has read it would.
void AnswerBox(wxDialog* box, int id = wxID_OK);

// How a user gets rid of a box without pressing one of its buttons.
enum class BoxDismissal { EscapeKey, WindowManagerClose };
// Once the box is on screen with the keyboard focus, presses Escape for real
// (the X server's test extension) or asks it to close as a window manager's
// close button does.
void DismissBox(wxDialog* box, BoxDismissal how);
const char* DismissalName(BoxDismissal how);

// Asks the window to close as a window manager does (a WM_DELETE_WINDOW client
// message), over a connection of its own: safe from any thread, and the request
// has reached the X server when it returns.
void SendCloseRequest(unsigned long xWindow);

// Where the X server has the client area of the shown top-level window, which
// the toolkit learns only some time after a window manager has placed it.
wxRect ScreenRectOnTheServer(wxWindow* top);

// True when a window manager runs on the display (tests/gui/under-openbox.sh).
bool UnderWindowManager();
// The window the window manager holds active (_NET_ACTIVE_WINDOW), 0 for none.
unsigned long ActiveXWindow();

// A window of another client over the middle of the screen, which a window
// manager makes the active one, while the object lives.
class CoveringWindow {
public:
    CoveringWindow();
    ~CoveringWindow();
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;
    unsigned long XWindow() const { return window_; }

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

// Ends the process when the UI thread does not come back from a command within
// seconds (the program froze): the test fails instead of hanging the run.
class FreezeWatch {
public:
    explicit FreezeWatch(int seconds);
    ~FreezeWatch();

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The handler for wx assertions that the program installed at start-up (the
// tests run with one of their own that fails the test).
wxAssertHandler_t& AppAssertHandler();

// Shows every message box for real; inside its loop, once the box is on the
// screen with its texts laid out, notes what it draws, saves a picture under
// `name` and answers OK.
class BoxInspector : public wxModalDialogHook {
public:
    BoxInspector() { Register(); }
    ~BoxInspector() override { Unregister(); }
    struct Text {
        std::string label;  // as shown, its line ends included
        wxRect rect;        // on the screen
        int widestLine = 0; // the extent of its widest line in its font
    };
    struct Seen {
        bool icon = false;  // a bitmap beside the text
        wxSize size;
        wxRect rect;        // the box on the screen
        wxRect client;      // its client area on the screen
        std::vector<Text> texts;
        std::string shot;
    };
    std::vector<Seen> seen;
    std::string name;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    wxDialog* m_inspected = nullptr;
    void Inspect(wxDialog* dialog, wxEventLoopBase* outer);
};

// Puts back what tests change of the program's stand-in points and of the
// process: the device layer's own calls, the real file dialog, the default
// limits, the stand-in network's defaults, the environment, and the file
// dialogs' folder at home. main runs it before every test, so that a run of the
// whole binary gives each test what a process of its own would (as ctest runs them).
void RestoreStartState();

// A device record as a search would list it.
ServerInfo FakeDevice(const char* model, const char* ip, uint8_t lastMacByte, uint32_t kind = 0);

// Stand-in device calls: the search finds `devices` (after delayMs), get-info
// fills a name, the info text fetch succeeds when fetchOk. Entries set and
// deleted are counted by address.
struct FakeNetwork {
    static std::vector<ServerInfo> devices;
    static int delayMs;
    static uint32_t countdownMs;  // after the devices answered (1000)
    static bool fetchOk;
    static std::vector<uint32_t> netEntriesSet, netEntriesDeleted, routesDeleted;
    static uint32_t lastFilter;
    static void Install();
};

// From the call on, what the process writes to stderr still goes there and is
// also kept; StderrSoFar() is all of it up to the moment (it waits until what
// was written before the call has been read).
void TeeStderr();
std::string StderrSoFar();

// What the X server shows in area of the screen now.
wxImage GrabScreen(const wxRect& area);

// Saves a picture of the window under the build folder; returns the path. Under
// tests/gui/under-openbox.sh the name ends "-openbox.png".
std::string SaveScreenshot(wxWindow* window, const std::string& name);
// The same for an area of the screen (a toolkit dialog whose place wx does not know).
std::string SaveScreenArea(const wxRect& area, const std::string& name);

class wxListCtrl;
// Column c shows every text it holds, and its heading, whole: its width is at
// least what the list itself computes for the texts (wxLIST_AUTOSIZE).
void ExpectColumnShowsItsTexts(wxListCtrl* list, int c);
// Every column lies within the list's width, room for a vertical scroll bar kept.
void ExpectAllColumnsVisible(wxListCtrl* list);
