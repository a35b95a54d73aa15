/*
 * Drives the application's windows from test code on the UI thread and records what they show.
 * Waiting goes through Pump, which handles events until a condition holds. A modal dialog blocks
 * its caller, so the hooks and box helpers post calls or start timers that run inside the dialog's
 * own loop. Window positions, focus and pixels are checked against the X server, partly over
 * separate connections. The fake network and the program's hook tables are process-wide, so
 * RestoreStartState must run once before a test changes them and again before each test.
 */
#include "GuiSupport.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/evtloop.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/image.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/utils.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <arpa/inet.h>

#include "app/CommandTable.h"
#include "app/FileAsk.h"
#include "app/MainFrm.h"
#include "app/orvcfgui.h"
#include "device/SearchContext.h"
#include "platform/ProtocolLimits.h"

// Needs the application object that main installs: the cast is unchecked and would be wrong for
// another wxApp class.
CMainFrame* Frame()
{
    return static_cast<COrvcfguiApp*>(wxTheApp)->GetMainFrame();
}

COrvcfguiDoc* Doc()
{
    return static_cast<COrvcfguiApp*>(wxTheApp)->GetDocument();
}

// Handles events in steps of about 10 ms until the condition holds or the time is up. Without a
// condition it runs for the whole time and returns true. With 0 ms no event is handled and the
// condition is simply asked once.
bool Pump(int ms, const std::function<bool()>& done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // The true argument makes a nested call return quietly when a yield is already in
        // progress, instead of raising an assertion, which would fail the test.
        wxTheApp->Yield(true);
        // Calls posted with CallAfter are run here, so a condition waiting for their effect can
        // see it in the same round.
        wxTheApp->ProcessPendingEvents();
        if (done && done())
            return true;
        wxMilliSleep(10);
    }
    // One last look, since the condition may have come true during the final sleep.
    return done ? done() : true;
}

namespace {
// The toolkit's own connection to the X server.
Display* ToolkitDisplay()
{
    // Null when the toolkit runs on something other than X11; callers then skip their X calls or
    // fall back.
    wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}
}  // namespace

// Brings the screen up to date without waiting for a fixed time. Each round waits until the server
// has handled the requests sent so far, handles the events that came back, then paints. Handling
// one event can cause another resize or paint, hence more than one round.
void Settle()
{
    Display* display = ToolkitDisplay();
    for (int round = 0; round < 3; ++round) {
        if (display)
            XSync(display, False);
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        for (wxWindow* top : wxTopLevelWindows)
            if (top->IsShownOnScreen())
                top->Update();
    }
    if (display)
        XSync(display, False);  // what the paints drew is on the screen
}

// Asks the server where the window really is, as the toolkit's own idea can lag behind a move.
// Falls back to the toolkit's client area if there is no X display or window, or if a query fails.
wxRect ScreenRectOnTheServer(wxWindow* top)
{
    Display* display = ToolkitDisplay();
    Window window = XWindowOf(top);
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // The order matters: XGetGeometry supplies the root window that the translation needs. Its x
    // and y are relative to the parent window and are overwritten with root coordinates by the
    // second call.
    if (!display || !window || !XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
        return wxRect(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
    return wxRect(x, y, int(width), int(height));
}

// Returns false at once when the window is not a top-level one, and otherwise whether it became
// active within the given time.
bool WaitForKeyboard(wxWindow* top, int ms)
{
    auto* window = dynamic_cast<wxTopLevelWindow*>(top);
    bool pointed = UnderWindowManager();  // which gives the keys by itself
    return window && Pump(ms, [&] {
        if (!window->IsShownOnScreen())
            return false;
        if (window->IsActive())
            return true;
        // The pointer is moved once, and not before the window is on screen, because its rectangle
        // means little until then. Later rounds just wait for the focus to follow.
        if (!pointed) {
            pointed = true;
            wxRect rect = ScreenRectOnTheServer(window);
            wxUIActionSimulator().MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
        return false;
    });
}

// The event is processed before this returns, so a command that opens a modal dialog keeps the
// caller here until that dialog ends.
void SendCommand(int command)
{
    wxCommandEvent event(wxEVT_MENU, ToWxId(command));
    event.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(event);
}

// Called as a dialog is about to go modal. Returning wxID_NONE lets it open; another id becomes
// the result of ShowModal and the dialog never appears. That is how message boxes without onBox,
// and file dialogs, are answered without a user.
int DialogRecorder::Enter(wxDialog* dialog)
{
    // The hook can be entered twice for one dialog. The second entry raises the count from 1 to 2
    // and adds no second record; Exit then has to run twice before the dialog is forgotten.
    if (auto again = open_.find(dialog); again != open_.end()) {
        ++again->second;
        return wxID_NONE;
    }
    SeenDialog seen;
    seen.title = dialog->GetTitle().ToStdString(wxConvUTF8);
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        seen.kind = "message";
        seen.text = box->GetMessage().ToStdString(wxConvUTF8);
        seen.style = box->GetMessageDialogStyle();
        this->seen.push_back(seen);
        if (!onBox)
            return messageAnswer;
        // The callback is copied, so changing onBox before the posted call runs does not affect
        // this box. Posting to the box itself also drops the call if the box is destroyed first.
        auto show = onBox;
        dialog->CallAfter([show, dialog] { show(dialog); });
        ++open_[dialog];
        return wxID_NONE;
    }
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
        seen.kind = "file";
        // Replaces the title noted above with the prompt that the file dialog was given.
        seen.title = file->GetMessage().ToStdString(wxConvUTF8);
        seen.folder = std::string(file->GetDirectory().fn_str());
        this->seen.push_back(seen);
        return wxID_CANCEL;
    }
    seen.kind = dialog->GetClassInfo() ? std::string(typeid(*dialog).name()) : "dialog";
    this->seen.push_back(seen);
    // onEnter runs right now, before the dialog is shown; onShow is posted and runs once events
    // are handled again, normally in the dialog's loop.
    if (onEnter)
        onEnter(dialog);
    if (onShow) {
        auto show = onShow;
        wxTheApp->CallAfter([show, dialog] { show(dialog); });
    }
    ++open_[dialog];
    return wxID_NONE;
}

// Forgetting the dialog at zero lets a later one that is opened again, or is created at the same
// address, be recorded as new. Dialogs answered without opening have no entry and are passed over.
void DialogRecorder::Exit(wxDialog* dialog)
{
    auto it = open_.find(dialog);
    if (it != open_.end() && --it->second == 0)
        open_.erase(it);
}

// The filter sees events application-wide before their handlers do, from construction until
// destruction, so the object must stay at its address and anything the callback uses must outlive
// it.
EventWatch::EventWatch(std::function<void(wxEvent&)> onEvent) : onEvent_(std::move(onEvent))
{
    wxEvtHandler::AddFilter(this);
}

EventWatch::~EventWatch()
{
    wxEvtHandler::RemoveFilter(this);
}

int EventWatch::FilterEvent(wxEvent& event)
{
    onEvent_(event);
    // Lets normal processing go on; another value would end the event here and change what the
    // test is watching.
    return Event_Skip;
}

// Returns immediately; the click comes later, from a check every 20 ms. If the box is destroyed
// before that, the weak reference turns null and the timer just cleans up.
void AnswerBox(wxDialog* box, int id)
{
    // Polled by a timer, so the box's loop runs meanwhile.
    auto* timer = new wxTimer;
    wxWeakRef<wxDialog> shown(box);
    timer->Bind(wxEVT_TIMER, [shown, id, timer](wxTimerEvent&) {
        if (shown && !shown->IsShownOnScreen())
            return;
        timer->Stop();
        // The timer's own handler is still running, so deleting it here would destroy the lambda
        // and its captures in use. The deletion is posted instead.
        wxTheApp->CallAfter([timer] { delete timer; });
        if (!shown)
            return;
        wxWindow* button = shown->FindWindow(id);
        wxCommandEvent click(wxEVT_BUTTON, id);
        // If the box has no child window with this id, the event goes to the box itself, with the
        // same id, so its handlers still get the answer.
        click.SetEventObject(button ? button : shown.get());
        (button ? button : shown.get())->ProcessWindowEvent(click);
    });
    timer->Start(20);
}

// Works like AnswerBox, but closes the box the way a user would, so it also waits until the
// keyboard focus is inside it.
void DismissBox(wxDialog* box, BoxDismissal how)
{
    auto* timer = new wxTimer;
    wxWeakRef<wxDialog> shown(box);
    // Shared between ticks because the handler's captures are constant; the pointer is moved at
    // most once.
    auto pointed = std::make_shared<bool>(false);
    timer->Bind(wxEVT_TIMER, [shown, how, timer, pointed](wxTimerEvent&) {
        wxWindow* focus = wxWindow::FindFocus();
        if (shown && shown->IsShownOnScreen() && !(focus && wxGetTopLevelParent(focus) == shown.get()) &&
            !*pointed) {
            // Without a window manager the keyboard follows the pointer.
            *pointed = true;
            wxUIActionSimulator sim;
            wxRect rect = shown->GetScreenRect();
            sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
        // A simulated key goes to whichever window has the focus. Sending Escape before the box
        // has it could close something else or be lost.
        if (shown && !(shown->IsShownOnScreen() && focus && wxGetTopLevelParent(focus) == shown.get()))
            return;
        timer->Stop();
        wxTheApp->CallAfter([timer] { delete timer; });
        if (!shown)
            return;
        if (how == BoxDismissal::EscapeKey) {
            wxUIActionSimulator sim;
            sim.Char(WXK_ESCAPE);
        } else {
            SendCloseRequest(XWindowOf(shown.get()));
        }
    });
    timer->Start(20);
}

const char* DismissalName(BoxDismissal how)
{
    return how == BoxDismissal::EscapeKey ? "Escape" : "window manager's close";
}

// Sends the message a window manager sends when the user clicks the close button. The program may
// therefore still refuse or ask, unlike when the window is destroyed.
void SendCloseRequest(unsigned long xWindow)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindow;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, xWindow, False, NoEventMask, &event);
    // Makes sure the server has handled the request before the connection is closed.
    XSync(display, False);
    XCloseDisplay(display);
}

namespace {
// A window property of the root window read over a connection of its own.
unsigned long RootWindowProperty(const char* name)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Reads a single item of type WINDOW. A missing property, another type or another format
    // yields 0. Xlib hands out 32-bit items as unsigned long, even where that has 64 bits, hence
    // the cast below.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data && items == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return value;
}
}  // namespace

// Goes by the property that window managers following the EWMH convention set on the root window;
// one that does not set it counts as none.
bool UnderWindowManager()
{
    return RootWindowProperty("_NET_SUPPORTING_WM_CHECK") != 0;
}

unsigned long ActiveXWindow()
{
    return RootWindowProperty("_NET_ACTIVE_WINDOW");
}

// Covers the middle of the screen from a separate connection, as another program would. On a
// 1920x1080 screen the window is 960x540 at 480,270. Without a display, nothing is created.
CoveringWindow::CoveringWindow()
{
    Display* display = XOpenDisplay(nullptr);
    display_ = display;
    if (!display)
        return;
    int screen = DefaultScreen(display);
    int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), width / 4, height / 4, unsigned(width / 2),
                                  unsigned(height / 2), 0, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window_, "covering window");
    // Where it asks to be: a window manager would otherwise place it in free room.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = width / 4;
    hints.y = height / 4;
    hints.width = width / 2;
    hints.height = height / 2;
    XSetWMNormalHints(display, window_, &hints);
    XMapRaised(display, window_);
    // No event loop serves this connection, so without the sync the requests could stay in Xlib's
    // buffer and the window would not appear.
    XSync(display, False);
}

CoveringWindow::~CoveringWindow()
{
    auto* display = static_cast<Display*>(display_);
    if (!display)
        return;
    if (window_)
        XDestroyWindow(display, window_);
    XCloseDisplay(display);
}

// Checks from a thread of its own, as a frozen UI thread could not report itself. If the object
// still lives after the given seconds, the whole process ends with code 1, without destructors or
// exit handlers.
FreezeWatch::FreezeWatch(int seconds)
    : thread_([this, seconds] {
          auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
          while (!done_ && std::chrono::steady_clock::now() < end)
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
          if (!done_) {
              // stdout: stderr goes through the copying thread, which _exit outruns.
              std::printf("\nthe window froze: the UI thread never came back\n");
              std::fflush(stdout);
              _exit(1);
          }
      })
{
}

FreezeWatch::~FreezeWatch()
{
    // The thread looks at this flag about every 20 ms, so the join is short. The flag must be set
    // first, or the join would wait out the full time limit.
    done_ = true;
    thread_.join();
}

// Holds the handler that was in force before main installed its own; null until then.
wxAssertHandler_t& AppAssertHandler()
{
    static wxAssertHandler_t handler = nullptr;
    return handler;
}

int BoxInspector::Enter(wxDialog* dialog)
{
    // The generic box's ShowModal and the dialog's both call the hook.
    if (!dynamic_cast<wxMessageDialogBase*>(dialog) || dialog == m_inspected)
        return wxID_NONE;
    // Only the latest dialog is remembered, which is enough to recognise the second hook call for
    // the same box.
    m_inspected = dialog;
    wxEventLoopBase* outer = wxEventLoopBase::GetActive();
    wxTheApp->CallAfter([this, dialog, outer] { Inspect(dialog, outer); });
    return wxID_NONE;
}

void BoxInspector::Inspect(wxDialog* dialog, wxEventLoopBase* outer)
{
    // Showing may handle posted calls before the dialog's own loop runs.
    if (wxEventLoopBase::GetActive() == outer) {
        wxTheApp->CallAfter([this, dialog, outer] { Inspect(dialog, outer); });
        return;
    }
    auto texts = [dialog] {
        std::vector<Text> found;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                Text t;
                t.label = text->GetLabelText().ToStdString(wxConvUTF8);
                t.rect = text->GetScreenRect();
                // Measured line by line, so a test can compare the widest line with the label's
                // width and notice text that is cut off.
                for (const wxString& line : wxSplit(text->GetLabelText(), '\n', 0))
                    t.widestLine = std::max(t.widestLine, text->GetTextExtent(line).x);
                found.push_back(t);
            }
        return found;
    };
    auto client = [dialog] { return wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize()); };
    // A window manager places and sizes the box after it is mapped.
    Pump(3000, [&] {
        if (!dialog->IsShownOnScreen())
            return false;
        for (const Text& t : texts())
            if (!client().Contains(t.rect))
                return false;
        return true;
    });
    Seen s;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child))
            s.icon = s.icon || (bitmap->IsShown() && bitmap->GetBitmap().IsOk());
    // Taken before measuring: the screenshot raises the box and handles events for 300 ms, which
    // may still move or resize it.
    s.shot = SaveScreenshot(dialog, name);
    s.size = dialog->GetSize();
    s.rect = dialog->GetScreenRect();
    s.client = client();
    s.texts = texts();
    seen.push_back(s);
    // Comes last, because it ends the modal loop and the caller may then destroy the box.
    dialog->EndModal(wxID_OK);
}

ServerInfo FakeDevice(const char* model, const char* ip, uint8_t lastMacByte, uint32_t kind)
{
    ServerInfo s;
    std::strncpy(s.modelName, model, sizeof s.modelName - 1);
    // inet_addr gives network byte order, so addresses compared with this field must be in that
    // order too.
    s.ipAddress = inet_addr(ip);
    s.localAddress = inet_addr("10.99.0.1");
    const uint8_t mac[6] = {0x00, 0x40, 0x8C, 0x00, 0x00, lastMacByte};
    std::memcpy(s.mac, mac, 6);
    s.kind = kind;
    return s;
}

std::vector<ServerInfo> FakeNetwork::devices;
int FakeNetwork::delayMs = 0;
uint32_t FakeNetwork::countdownMs = 1000;
bool FakeNetwork::fetchOk = true;
std::vector<uint32_t> FakeNetwork::netEntriesSet, FakeNetwork::netEntriesDeleted,
    FakeNetwork::routesDeleted;
uint32_t FakeNetwork::lastFilter = 0;

void FakeNetwork::Install()
{
    DeviceAccess& d = Devices();
    // Plays the search worker: it adds the devices once, after delayMs, and keeps running until
    // the context asks it to stop. With delayMs at 0 they are added in the first pass. The lock is
    // released before each sleep so that the other side can read results and set stop.
    d.broadcastSearch = [](SearchContext* context) {
        lastFilter = context->filter.sin_addr.s_addr;
        auto start = std::chrono::steady_clock::now();
        bool added = false;
        for (;;) {
            {
                std::lock_guard<std::mutex> hold(context->lock);
                if (context->stop)
                    return 0;
                if (!added && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(delayMs)) {
                    for (const ServerInfo& s : devices)
                        context->found.push_back(s);
                    context->countdown = countdownMs;  // shortened for the tests
                    added = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    d.getServerInfo = [](ServerInfo* s) {
        // Names follow the last MAC byte: a device made with 7 becomes "name-7" in "rack 7".
        std::snprintf(s->serverName, sizeof s->serverName, "name-%u", unsigned(s->mac[5]));
        std::snprintf(s->location, sizeof s->location, "rack %u", unsigned(s->mac[5]));
        s->firmwareVersion = FirmwareVersion(1, 4, 1, 0);
        return 0;
    };
    d.fetchServerInfoText = [](ServerInfo* s) {
        if (!fetchOk)
            return -1;
        std::strcpy(s->infoText, "Model\tKamio\nFirmware\t2.1\n");
        return 0;
    };
    // The search dialog's workers set and delete entries side by side.
    static std::mutex entriesLock;
    d.setIpNetEntry = [](uint32_t, uint32_t, const uint8_t*, uint32_t a) {
        std::lock_guard<std::mutex> hold(entriesLock);
        netEntriesSet.push_back(a);
    };
    d.deleteIpNetEntry = [](uint32_t, uint32_t a) {
        std::lock_guard<std::mutex> hold(entriesLock);
        netEntriesDeleted.push_back(a);
    };
    d.setIpForwardEntry = [](uint32_t, uint32_t, uint32_t) {};
    d.deleteIpForwardEntry = [](uint32_t, uint32_t a) {
        std::lock_guard<std::mutex> hold(entriesLock);
        routesDeleted.push_back(a);
    };
}

namespace {
// Copies the strings, since the environment block itself changes with setenv and clearenv.
std::vector<std::string> Environment()
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

// The member initialisers take the snapshot at the moment of construction.
struct StartState {
    FileChooserFn chooser = FileChooser();
    ProtocolLimits limits = Limits();
    std::vector<std::string> environment = Environment();
};
}  // namespace

// The first call fixes what later calls return to, so it must come after the application has
// started and before a test changes anything.
void RestoreStartState()
{
    static const StartState* start = new StartState;  // taken at the first call, before any test
    Devices() = DefaultDeviceAccess();
    FileChooser() = start->chooser;
    Limits() = start->limits;
    FakeNetwork::devices.clear();
    FakeNetwork::delayMs = 0;
    FakeNetwork::countdownMs = 1000;
    FakeNetwork::fetchOk = true;
    FakeNetwork::netEntriesSet.clear();
    FakeNetwork::netEntriesDeleted.clear();
    FakeNetwork::routesDeleted.clear();
    FakeNetwork::lastFilter = 0;
    // Clearing first also removes variables that a test added; setting the old ones alone would
    // leave those behind.
    if (Environment() != start->environment) {
        clearenv();
        for (const std::string& entry : start->environment) {
            // Splits at the first equals sign, so "A=b=c" gives the name A and the value "b=c".
            size_t equals = entry.find('=');
            if (equals != std::string::npos)
                setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
        }
    }
    // The file dialogs of a fresh run open at home; the folder of a file an
    // earlier test chose (long removed with its test) must not carry over.
    NoteChosenFile(std::string(wxGetHomeDir().fn_str()) + "/");
}

namespace {
// Shared by the copying thread and readers of the copy. The lock guards the kept text; a
// terminalFd of 0 or more means the copying has been set up.
struct StderrTee {
    std::mutex lock;
    std::condition_variable moved;
    std::string kept;
    int pipeFd = -1;
    int terminalFd = -1;
};

StderrTee& Tee()
{
    static StderrTee* tee = new StderrTee;  // outlives every static destructor
    return *tee;
}
}  // namespace

// Puts a pipe in place of standard error and starts a thread that passes the bytes on to the
// terminal and keeps a copy. Working on the descriptor also catches output from libraries. A
// second call does nothing.
void TeeStderr()
{
    StderrTee& tee = Tee();
    int fds[2];
    if (tee.terminalFd >= 0 || pipe(fds) != 0)
        return;
    std::fflush(stderr);
    // The terminal must be duplicated before the next line replaces descriptor 2, or there would
    // be no way left to write to it.
    tee.terminalFd = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    // The read below happens under the lock. If it could block there, StderrSoFar would wait for
    // the lock until something more was written. The waiting is left to poll, outside the lock.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    tee.pipeFd = fds[0];
    std::thread([&tee] {
        char buffer[4096];
        for (;;) {
            pollfd p{tee.pipeFd, POLLIN, 0};
            if (poll(&p, 1, -1) < 0 && errno != EINTR)
                return;
            // Read under the lock: a reader of the copy sees bytes either still
            // in the pipe or already kept.
            std::lock_guard<std::mutex> hold(tee.lock);
            ssize_t n = read(tee.pipeFd, buffer, sizeof buffer);
            if (n == 0)
                return;
            if (n < 0)
                continue;
            tee.kept.append(buffer, size_t(n));
            // A write may take just part of the bytes, so it is repeated for the rest. If it
            // fails, the terminal misses that rest, but the kept copy is already complete.
            for (ssize_t off = 0, w; off < n; off += w)
                if ((w = write(tee.terminalFd, buffer + off, size_t(n - off))) <= 0)
                    break;
            tee.moved.notify_all();
        }
    }).detach();
}

// Empty before TeeStderr has run. Otherwise it waits up to five seconds for the pipe to drain,
// then returns what has been kept since the start, without clearing it.
std::string StderrSoFar()
{
    StderrTee& tee = Tee();
    if (tee.pipeFd < 0)
        return {};
    std::fflush(stderr);
    std::unique_lock<std::mutex> hold(tee.lock);
    // The wait gives up the lock, which lets the thread read. As reading and keeping happen under
    // one lock, an empty pipe seen here means its bytes are in the copy.
    tee.moved.wait_for(hold, std::chrono::seconds(5), [&] {
        int waiting = 0;
        return ioctl(tee.pipeFd, FIONREAD, &waiting) == 0 && waiting == 0;
    });
    return tee.kept;
}

wxImage GrabScreen(const wxRect& area)
{
    // wxScreenDC on GTK 3 keeps the first picture it takes: read the X server.
    auto* display = static_cast<Display*>(wxGetDisplay());
    XFlush(display);
    // XGetImage fails for an area reaching outside the root window, so it is clipped first; the
    // picture can thus be smaller than asked for. An area wholly off screen gives a 1x1 image.
    wxRect rect = area.Intersect(wxRect(0, 0, DisplayWidth(display, DefaultScreen(display)),
                                        DisplayHeight(display, DefaultScreen(display))));
    wxImage image(std::max(rect.width, 1), std::max(rect.height, 1));
    XImage* shot = rect.IsEmpty() ? nullptr
                                  : XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                                              unsigned(rect.width), unsigned(rect.height), AllPlanes, ZPixmap);
    if (!shot)
        return image;
    // Moves a colour's bits down to the bottom and stretches them to 0..255. With mask 0xF800 the
    // shift is 11 and the mask becomes 31, so pixel 0x8000 gives 16 * 255 / 31 = 131.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return (unsigned char)(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
    };
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
                         channel(pixel, shot->blue_mask));
        }
    XDestroyImage(shot);
    return image;
}

// The picture is taken from the screen, so whatever covers the window is in it too; hence the
// raise and the pause for painting.
std::string SaveScreenshot(wxWindow* window, const std::string& name)
{
    window->Raise();
    window->Update();
    Pump(300);
    return SaveScreenArea(window->GetScreenRect(), name);
}

std::string SaveScreenArea(const wxRect& area, const std::string& name)
{
    std::string file = name;
    if (const char* tag = std::getenv("ORV_SCREENSHOT_TAG"); tag && *tag) {
        // With the tag "dark", "box.png" becomes "box-dark.png"; a name without a dot gets the tag
        // at its end.
        size_t dot = file.rfind('.');
        file.insert(dot == std::string::npos ? file.size() : dot, std::string("-") + tag);
    }
    std::string path = std::string(ORV_ARTIFACT_DIR) + "/" + file;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);  // a test program without the application's start
    GrabScreen(area).SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

// Lets the list size the column to its contents, notes that width and puts the old one back, so
// the check leaves the list as it was. The heading is measured separately.
void ExpectColumnShowsItsTexts(wxListCtrl* list, int c)
{
    int width = list->GetColumnWidth(c);
    list->SetColumnWidth(c, wxLIST_AUTOSIZE);
    int forTexts = list->GetColumnWidth(c);
    list->SetColumnWidth(c, width);
    EXPECT_GE(width, forTexts) << "column " << c;
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(c, column);
    EXPECT_GE(width, list->GetTextExtent(column.GetText()).x) << "heading of column " << c;
}

void ExpectAllColumnsVisible(wxListCtrl* list)
{
    int total = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        total += list->GetColumnWidth(c);
    // Room for a vertical scroll bar is counted even if none is shown: with a 400 pixel client
    // area and a 16 pixel bar, the columns may take 384.
    EXPECT_LE(total + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list), list->GetClientSize().x);
}
