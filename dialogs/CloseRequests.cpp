#include "dialogs/CloseRequests.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/WindowTurn.h"

namespace {
// The toolkit's own functions, found at run time: the build has no GTK headers.
using WidgetWindowFn = void* (*)(void* widget);
using XidFn = unsigned long (*)(void* gdkWindow);
using EventFn = void (*)(void* gdkEvent, void* data);
using SetHandlerFn = void (*)(EventFn handler, void* data, void (*notify)(void*));
using MainDoEventFn = void (*)(void* gdkEvent);
using EventTypeFn = int (*)(const void* gdkEvent);
using EventWindowFn = void* (*)(const void* gdkEvent);
constexpr int kGdkDelete = 0;  // GDK_DELETE: a close request

template <typename Fn>
Fn Symbol(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

struct ToolkitCalls {
    SetHandlerFn setHandler = Symbol<SetHandlerFn>("gdk_event_handler_set");
    MainDoEventFn mainDoEvent = Symbol<MainDoEventFn>("gtk_main_do_event");
    EventTypeFn typeOf = Symbol<EventTypeFn>("gdk_event_get_event_type");
    EventWindowFn windowOf = Symbol<EventWindowFn>("gdk_event_get_window");
    WidgetWindowFn widgetWindow = Symbol<WidgetWindowFn>("gtk_widget_get_window");
    XidFn xidOf = Symbol<XidFn>("gdk_x11_window_get_xid");
    bool Complete() const { return setHandler && mainDoEvent && typeOf && windowOf && widgetWindow; }
};

const ToolkitCalls& Toolkit()
{
    static ToolkitCalls calls;
    return calls;
}

// A close of a window beneath a modal run, which the toolkit drops: the
// dialog or box on top comes to the front.
void BringModalToFront(void* closedGdkWindow)
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (!top->GetHandle() || Toolkit().widgetWindow(top->GetHandle()) != closedGdkWindow)
            continue;
        if (HasTurn(top))
            return;
        if (auto* modal = dynamic_cast<wxTopLevelWindow*>(ModalWithTurn()))
            modal->Raise();
        return;
    }
}

// Every event of the toolkit passes here on its way to the toolkit's own
// handler, which then gets it unchanged.
void SeeToolkitEvent(void* event, void*)
{
    const ToolkitCalls& gtk = Toolkit();
    if (gtk.typeOf(event) == kGdkDelete && wxTheApp) {
        // From the event loop, not from inside the toolkit's dispatch; the
        // window is only compared, never used.
        void* closed = gtk.windowOf(event);
        wxTheApp->CallAfter([closed] { BringModalToFront(closed); });
    }
    gtk.mainDoEvent(event);
}

void SetToolkitHandler()
{
    Toolkit().setHandler(SeeToolkitEvent, nullptr, nullptr);
}

Display* XDisplay()
{
    wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

struct Candidates {
    Atom protocols = None;
    Atom deleteWindow = None;
    std::vector<std::pair<unsigned long, wxWindow*>> windows;  // X window, its top-level window
};

// Called by Xlib on its queue: it may call no Xlib function.
Bool IsCloseOfCandidate(Display*, XEvent* event, XPointer arg)
{
    const auto* c = reinterpret_cast<const Candidates*>(arg);
    if (event->type != ClientMessage || event->xclient.message_type != c->protocols ||
        event->xclient.format != 32 || Atom(event->xclient.data.l[0]) != c->deleteWindow)
        return False;
    for (const auto& w : c->windows)
        if (w.first == event->xclient.window)
            return True;
    return False;
}
}  // namespace

unsigned long XWindowOf(wxWindow* topLevel)
{
    const ToolkitCalls& gtk = Toolkit();
    if (!gtk.widgetWindow || !gtk.xidOf || !topLevel || !topLevel->GetHandle() || !XDisplay())
        return 0;
    void* gdkWindow = gtk.widgetWindow(topLevel->GetHandle());
    return gdkWindow ? gtk.xidOf(gdkWindow) : 0;
}

void InstallCloseRequestWatch()
{
    static bool installed = false;
    if (installed || !wxTheApp || !Toolkit().Complete())
        return;
    installed = true;
    SetToolkitHandler();
    // The toolkit's yield puts its own handler back; idle time follows it.
    wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
        SetToolkitHandler();
        event.Skip();
    });
}

void TakeCloseRequests()
{
    Display* display = XDisplay();
    if (!display)
        return;
    static const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    static const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Candidates candidates{protocols, deleteWindow, {}};
    for (wxWindow* top : wxTopLevelWindows)
        if (unsigned long xWindow = XWindowOf(top); xWindow && top->IsShown() && HasTurn(top))
            candidates.windows.emplace_back(xWindow, top);
    if (candidates.windows.empty())
        return;
    // A round trip: whatever the server sent before it (a close requested
    // during the wait) is then in the queue, which the toolkit has not read.
    XSync(display, False);
    XEvent event;
    std::vector<wxWindow*> closed;
    while (XCheckIfEvent(display, &event, IsCloseOfCandidate, reinterpret_cast<XPointer>(&candidates))) {
        auto it = std::find_if(candidates.windows.begin(), candidates.windows.end(),
                               [&](const auto& w) { return w.first == event.xclient.window; });
        if (std::find(closed.begin(), closed.end(), it->second) == closed.end())
            closed.push_back(it->second);  // a second click of the close box asks nothing more
    }
    for (wxWindow* window : closed)
        CallInTurn(window, [window] { window->Close(); });
}
