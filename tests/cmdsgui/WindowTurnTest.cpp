// The rule for nested event loops, through the real windows with the stand-in
// network: work posted for a window waits while a dialog or box runs above it,
// posted boxes show one after the other, a popup's command runs after the
// popup, and a wx assertion is a trace line.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdio>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommandsSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrm.h"
#include "app/orvInfoView.h"
#include "app/orvListView.h"
#include "app/orvcfguiDoc.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/WindowTurn.h"
#include "platform/MessageSink.h"
#include "platform/Trace.h"

namespace {
std::vector<std::string> steps;  // UI thread only
}  // namespace

// A click's release posts the selection action; the About box opens before it
// runs. The action (a video server's text fetch) waits until the box is gone.
TEST(WindowTurn, APostedSelectionWaitsForTheDialogAbove)
{
    SearchFor({FakeDevice("Kamio VS-100", "10.99.0.7", 0x07, kServerKindVideoServer)});
    steps.clear();
    Devices().fetchServerInfoText = [](ServerInfo* server) {
        steps.push_back("text fetched");
        std::strcpy(server->infoText, "Model\tKamio\n");
        return 0;
    };
    DialogRecorder hook;
    hook.onShow = [](wxDialog* dialog) {
        // The dialog's loop runs the calls posted to the list before this one,
        // the selection action's among them: it would run here.
        bool after = false;
        Frame()->GetListView()->CallAfter([&after] { after = true; });
        EXPECT_TRUE(Pump(3000, [&after] { return after; }));
        steps.push_back("dialog ended");
        dialog->EndModal(wxID_OK);
    };
    wxMouseEvent release(wxEVT_LEFT_UP);
    Frame()->GetListView()->InnerWindow()->ProcessWindowEvent(release);
    SendCommand(ID_APP_ABOUT);
    Pump(3000, [] { return steps.size() >= 2; });
    EXPECT_EQ(steps, (std::vector<std::string>{"dialog ended", "text fetched"}));
}

// Two boxes posted by a worker: the second shows once the first is answered,
// never on top of it.
TEST(WindowTurn, PostedBoxesShowOneAfterTheOther)
{
    DialogRecorder hook;
    std::vector<std::string> shown;
    bool stacked = false;
    hook.onBox = [&](wxDialog* box) {
        for (wxWindow* top : wxTopLevelWindows)
            if (top != box && top->IsShown() && dynamic_cast<wxMessageDialogBase*>(top))
                stacked = true;
        shown.push_back(dynamic_cast<wxMessageDialogBase*>(box)->GetMessage().ToStdString());
        AnswerBox(box);
    };
    FreezeWatch watch(30);
    std::thread worker([] {
        ShowMessageBox("first", MessageIcon::Error);
        ShowMessageBox("second", MessageIcon::Error);
    });
    worker.join();
    EXPECT_TRUE(Pump(5000, [&] { return shown.size() == 2; }));
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(stacked);
}

// A command chosen from the list's context menu runs once the popup's own
// loop has ended, not inside the menu's handler.
TEST(WindowTurn, AContextMenuCommandRunsAfterThePopup)
{
    ServerInfo locked = FakeDevice("ORV-350", "10.99.0.20", 0x20);
    locked.flags = kServerFlagLocked;  // "Unlock", the first item, is enabled
    SearchFor({locked});
    OrvListView* list = Frame()->GetListView();
    DialogRecorder hook;
    hook.onShow = [](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); };
    bool menuOpen = false;
    Frame()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        menuOpen = true;
        e.Skip();
    });
    // The popup runs its own loop: the keys come from a timer inside it.
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!menuOpen)
            return;
        keys.Stop();
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    keys.Start(50);
    wxRect row;
    list->GetItemRect(0, row);
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, list->GetId(), list->ClientToScreen(row.GetPosition() + wxPoint(30, 4)));
    menu.SetEventObject(list);
    FreezeWatch watch(30);
    list->GetEventHandler()->ProcessEvent(menu);  // returns once the popup has closed
    ASSERT_TRUE(menuOpen);
    size_t ranInside = hook.seen.size();
    Pump(10000, [&] { return !hook.seen.empty(); });
    EXPECT_EQ(ranInside, 0u) << "the command ran inside the menu's handler";
    ASSERT_EQ(hook.seen.size(), 1u);  // Unlock's password dialog
}

// The information view sets its scroll sizes after a paint, in a call posted
// to it. Under a dialog that call waits, and every paint meanwhile finds the
// sizes still to set: it parks one call, not one per paint; that call sets
// the sizes of the last paint, and later paints of the same device post none.
TEST(WindowTurn, TheInformationViewParksOneCallWhateverItsPaints)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20)});
    OrvInfoView* info = Frame()->GetInfoView();
    ASSERT_EQ(info->m_serverIndex, 0);
    int posted = 0, paints = 0;  // calls posted to the view, paints of it
    EventWatch watch([&](wxEvent& e) {
        if (e.GetEventObject() != info)
            return;
        posted += e.GetEventType() == wxEVT_ASYNC_METHOD_CALL ? 1 : 0;
        paints += e.GetEventType() == wxEVT_PAINT ? 1 : 0;
    });
    // Paints the view `times` times, then counts the calls those paints posted:
    // a call posted to the view after them runs after theirs.
    auto postedByPaints = [&](int times, const std::function<void(int)>& before) {
        posted = paints = 0;
        for (int i = 0; i < times; ++i) {
            before(i);
            info->Refresh();
            info->Update();
        }
        int count = -1;
        info->CallAfter([&] { count = posted - 1; });
        EXPECT_TRUE(Pump(3000, [&] { return count >= 0; }));
        EXPECT_GE(paints, times);
        return count;
    };
    int underTheDialog = -1;
    DialogRecorder hook;
    hook.onShow = [&](wxDialog* dialog) {
        // A longer location widens the layout: each paint finds other sizes to set.
        underTheDialog = postedByPaints(5, [](int i) {
            ServerInfo& shown = Doc()->m_serverList[0];
            std::snprintf(shown.location, sizeof shown.location, "rack %s", std::string(size_t(4 * i), 'x').c_str());
        });
        dialog->EndModal(wxID_OK);
    };
    SendCommand(ID_APP_ABOUT);
    EXPECT_LE(underTheDialog, 1);  // none when the call was parked by a paint before
    // The parked call runs once the dialog has gone (before one parked after it).
    bool ran = false;
    CallInTurn(info, [&ran] { ran = true; });
    ASSERT_TRUE(Pump(3000, [&ran] { return ran; }));
    EXPECT_EQ(postedByPaints(3, [](int) {}), 0);
}

namespace {
// Polls done from a timer of the running loop (not from a yield, which
// dispatches the window system's events past the program's own look at
// them), then calls then with whether done held before ceilingMs.
void WhenInLoop(std::function<bool()> done, std::function<void(bool)> then, int ceilingMs = 5000)
{
    auto* timer = new wxTimer;
    auto start = std::chrono::steady_clock::now();
    timer->Bind(wxEVT_TIMER, [=](wxTimerEvent&) {
        bool held = done();
        if (!held && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ceilingMs))
            return;
        timer->Stop();
        wxTheApp->CallAfter([timer] { delete timer; });
        then(held);
    });
    timer->Start(20);
}
}  // namespace

// A window manager's close of the main window beneath a box is refused, as
// the toolkit refuses it, but the box comes to the front, so the user sees
// why; it is not acted on once the box has gone either.
TEST(WindowTurn, ACloseBeneathABoxBringsTheBoxToTheFront)
{
    if (!UnderWindowManager())
        GTEST_SKIP() << "needs a window manager (tests/gui/under-openbox.sh)";
    wxWeakRef<CMainFrame> frame(Frame());
    unsigned long frameWindow = XWindowOf(Frame());
    bool boxActive = false, covered = false, broughtBack = false, frameStood = false;
    std::unique_ptr<CoveringWindow> cover;
    DialogRecorder hook;
    hook.onBox = [&](wxDialog* box) {
        unsigned long boxWindow = XWindowOf(box);
        auto isActive = [](unsigned long w) { return [w] { return w && ActiveXWindow() == w; }; };
        WhenInLoop(isActive(boxWindow), [&, box, boxWindow, isActive](bool held) {
            boxActive = held;
            cover = std::make_unique<CoveringWindow>();
            WhenInLoop(isActive(cover->XWindow()), [&, box, boxWindow, isActive](bool held) {
                covered = held;
                SaveScreenArea(wxRect(0, 0, 1280, 1024), "box-covered.png");
                SendCloseRequest(frameWindow);
                WhenInLoop(isActive(boxWindow), [&, box](bool held) {
                    broughtBack = held;
                    SaveScreenArea(wxRect(0, 0, 1280, 1024), "box-brought-to-front.png");
                    frameStood = frame && !frame->IsBeingDeleted();
                    cover.reset();
                    AnswerBox(box);
                });
            });
        });
    };
    {
        FreezeWatch watch(60);
        OrvMessageBox("Export configuration to file OK.", wxOK | wxICON_INFORMATION, Frame());
    }
    EXPECT_TRUE(boxActive);
    ASSERT_TRUE(covered) << "the covering window never became active";
    EXPECT_TRUE(broughtBack) << "the box stayed behind the covering window";
    EXPECT_TRUE(frameStood);
    // A call for the frame posted now runs after any the close had parked.
    bool after = false;
    CallInTurn(Frame(), [&after] { after = true; });
    ASSERT_TRUE(Pump(3000, [&after] { return after; }));
    EXPECT_TRUE(frame && !frame->IsBeingDeleted());
}

// The program's own handler writes a trace line and shows no box.
TEST(WindowTurn, AnAssertionIsATraceLine)
{
    std::vector<std::string> lines;
    SetTraceSink([&](const std::string& line) { lines.push_back(line); });
    wxAssertHandler_t tests = wxSetAssertHandler(AppAssertHandler());
    {
        FreezeWatch watch(20);  // wx's own box would wait for a click
        wxFAIL_MSG("a check that must hold");
    }
    wxSetAssertHandler(tests);
    SetTraceSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("a check that must hold"), std::string::npos) << lines[0];
    for (wxWindow* top : wxTopLevelWindows)
        EXPECT_EQ(top, Frame());
}
