// GUI test bed: the real application object on Xvfb, a recorder of modal
// dialogs, a pump for the event loop and stand-in device calls.
#pragma once
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/modalhook.h>

class wxEventLoopBase;

#include <functional>
#include <string>
#include <vector>

#include "app/DeviceAccess.h"
#include "device/ServerInfo.h"

class CMainFrame;
class COrvcfguiDoc;

CMainFrame* Frame();
COrvcfguiDoc* Doc();

// Runs the event loop for ms, or until done() holds (checked every 10 ms).
bool Pump(int ms, const std::function<bool()>& done = {});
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

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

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
