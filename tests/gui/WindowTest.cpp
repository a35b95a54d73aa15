#include <arpa/inet.h>
#include <stdlib.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "GuiSupport.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "dialogs/IpAddressCtrl.h"
#include "app/MainFrm.h"
#include "app/SearchDlg.h"
#include "app/SpecifyIP.h"
#include "app/orvInfoView.h"
#include "app/orvListView.h"
#include "app/orvcfguiDoc.h"
#include "device/ModelCodes.h"
#include "dialogs/MessageBoxes.h"
#include "platform/MessageSink.h"
#include "platform/ProtocolLimits.h"
#include "platform/Trace.h"

namespace {
std::vector<std::string> MenuLabels(const char* title)
{
    wxMenuBar* bar = Frame()->GetMenuBar();
    wxMenu* menu = bar->GetMenu(bar->FindMenu(title));
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().ToStdString());
    return labels;
}

// A search with the stand-in network that ends by its countdown.
void SearchFor(std::vector<ServerInfo> devices)
{
    FakeNetwork::devices = std::move(devices);
    FakeNetwork::Install();
    SendCommand(ID_BROADCAST_SEARCH);
    Settle();
}

bool Enabled(int command)
{
    Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return Frame()->GetToolBar()->GetToolEnabled(ToWxId(command));
}

// A device as the user saw them: one maker's MAC prefix, addresses
// of three digits per group.
ServerInfo WideDevice(const char* model, const char* ip, uint8_t lastMacByte, uint8_t flags)
{
    ServerInfo s = FakeDevice(model, ip, lastMacByte);
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, lastMacByte};
    std::memcpy(s.mac, mac, 6);
    s.flags = flags;
    std::strcpy(s.password, "x");
    return s;
}

// The widest name of the model table in the window's font: a Model column shows it whole.
std::string WidestModelName(const wxWindow* window)
{
    std::string widest;
    for (const ModelNameRow& row : ModelNameTable)
        if (window->GetTextExtent(row.name).x > window->GetTextExtent(widest).x)
            widest = row.name;
    return widest;
}

// Waits until a window manager (if any) has given the frame its size: wider
// than the list pane wants, so both panes have room.
bool FrameHasItsSize()
{
    CMainFrame* frame = Frame();
    return Pump(5000, [frame] {
        return frame->IsShownOnScreen() && frame->GetClientSize().x > frame->ListPaneWidth() + 100;
    });
}

void ClickAt(wxPoint screen)
{
    Pump(500);  // never a double-click with the click before
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Settle();
    sim.MouseClick();
    Settle();
}
}  // namespace

TEST(MainWindow, StartsWithTitleMenusToolbarAndStatusBar)
{
    CMainFrame* frame = Frame();
    EXPECT_EQ(frame->GetTitle(), "Brennholt Switch Configuration Utility");

    using L = std::vector<std::string>;
    EXPECT_EQ(MenuLabels("&List Server"), (L{"&Broadcast Search", "&Specify IP Address", "-", "E&xit"}));
    EXPECT_EQ(MenuLabels("&Firmware"), (L{"&Upgrade"}));
    EXPECT_EQ(MenuLabels("&Configuration"),
              (L{"&Modify IP Address", "-", "&Export Configuration", "&Import Configuration", "-",
                 "&Change password", "&Unlock", "-", "&Web Console", "-"}));
    EXPECT_EQ(MenuLabels("&View"), (L{"&Toolbar", "&Status Bar"}));
    EXPECT_EQ(MenuLabels("&Help"), (L{"&About Configurator..."}));
    for (int gone : {ID_SET_EOT_FLAG, ID_CONVERT_FILES, ID_FB_BIN, ID_SET_DEFAULT, ID_PLUS30, ID_BIOS})
        EXPECT_EQ(frame->GetMenuBar()->FindItem(ToWxId(gone)), nullptr) << gone;

    wxToolBar* bar = frame->GetToolBar();
    struct Tool {
        int command;
        const char* tip;
        const char* prompt;
    } tools[] = {
        {ID_BROADCAST_SEARCH, "Broadcast Search", "Broadcast search for all the Device Servers on loacl LAN"},
        {ID_SPECIFY_IP, "Specify by IP Address", "Search for a Device Server with specific IP address"},
        {0, "", ""},
        {ID_UPGRADE, "Upgrade Firmware", "Upgrade firmware"},
        {0, "", ""},
        {ID_MODIFY_IP, "Modify IP Address", "Modify IP Address"},
        {0, "", ""},
        {ID_CHANGE_PASSWORD, "Change Password", "Change Password"},
        {ID_UNLOCK, "Unlock", "Input password to unlock Lanterra Server"},
        {0, "", ""},
        {ID_IMPORT_CONFIG, "Import", "Import configuration from file to the Device Server "},
        {ID_EXPORT_CONFIG, "Export", "Export configuration from the Device Server to file"},
        {0, "", ""},
        {ID_WEB_CONSOLE, "Web Console", "Connect to Web Console"},
    };
    ASSERT_EQ(bar->GetToolsCount(), std::size(tools));
    int buttons = 0;
    for (size_t i = 0; i < std::size(tools); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
        if (!tools[i].command) {
            EXPECT_TRUE(tool->IsSeparator()) << i;
            continue;
        }
        ++buttons;
        EXPECT_EQ(tool->GetId(), ToWxId(tools[i].command)) << i;
        EXPECT_EQ(tool->GetShortHelp(), tools[i].tip) << i;
        EXPECT_EQ(tool->GetLongHelp(), tools[i].prompt) << i;
    }
    EXPECT_EQ(buttons, 9);

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetStatusText(0), "Ready");

    EXPECT_GE(frame->ListPaneWidth(), 575);
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), frame->ListPaneWidth());
    OrvListView* list = frame->GetListView();
    const char* headings[] = {"Model", "IP Address", "MAC Address", "Status", "Name", "Location"};
    int widths[] = {110, 100, 120, 100, 100, 100};
    ASSERT_EQ(list->GetColumnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, column);
        EXPECT_EQ(column.GetText(), headings[c]);
        EXPECT_GE(list->GetColumnWidth(c), widths[c]);
    }
    // The columns of free device texts keep their widths.
    for (int c : {4, 5})
        EXPECT_EQ(list->GetColumnWidth(c), widths[c]);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(frame->GetInfoView()->m_serverIndex, -1);
    // Nothing is enabled but the searches while the list is empty.
    EXPECT_TRUE(Enabled(ID_BROADCAST_SEARCH));
    EXPECT_FALSE(Enabled(ID_MODIFY_IP));
    EXPECT_FALSE(Enabled(ID_UPGRADE));
}

TEST(MainWindow, ViewTogglesAboutAndEmptySave)
{
    CMainFrame* frame = Frame();
    SendCommand(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(frame->GetToolBar()->IsShown());
    SendCommand(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame->GetToolBar()->IsShown());
    SendCommand(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame->GetStatusBar()->IsShown());
    SendCommand(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());

    DialogRecorder hook;
    hook.onShow = [](wxDialog* d) { d->EndModal(wxID_OK); };
    SendCommand(ID_APP_ABOUT);
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].title, "p");

    std::string path = std::string(ORV_ARTIFACT_DIR) + "/saved-document";
    {
        std::ofstream(path) << "old contents";
    }
    wxUIActionSimulator sim;
    ASSERT_TRUE(WaitForKeyboard(frame));
    frame->GetListView()->SetFocus();
    Settle();
    sim.Char('s', wxMOD_CONTROL);
    Pump(10000, [&] { return hook.seen.size() == 2; });
    Settle();
    ASSERT_EQ(hook.seen.size(), 2u);  // cancelled: no error box
    EXPECT_EQ(hook.seen[1].kind, "file");
    EXPECT_EQ(hook.seen[1].title, "Save As");
    ASSERT_TRUE(CMainFrame::WriteEmptyDocument(path));
    std::ifstream saved(path);
    ASSERT_TRUE(saved.good());
    EXPECT_EQ(saved.peek(), EOF);  // the document stores nothing
}

TEST(MainWindow, SearchListsDevicesSelectsRowZeroAndSorts)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20), FakeDevice("KV4120", "10.99.0.3", 0x03)});
    OrvListView* list = Frame()->GetListView();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), "ORV-350");
    EXPECT_EQ(list->GetItemText(0, 1), "10.99.0.20");
    EXPECT_EQ(list->GetItemText(0, 2), "00:40:8C:00:00:20");
    EXPECT_EQ(list->GetItemText(0, 4), "name-32");
    EXPECT_EQ(list->GetItemText(1, 5), "rack 3");
    EXPECT_EQ(list->FocusedRow(), 0);
    EXPECT_EQ(list->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    EXPECT_EQ(Frame()->GetInfoView()->m_serverIndex, 0);
    EXPECT_TRUE(Doc()->m_serverList[0].infoFetched);
    EXPECT_TRUE(Enabled(ID_MODIFY_IP));

    // A real click on the IP Address heading: descending first, then ascending.
    wxPoint header = list->ClientToScreen(wxPoint(110 + 40, 8));
    ClickAt(header);
    EXPECT_EQ(list->GetItemText(0, 1), "10.99.0.20");
    ClickAt(header);
    EXPECT_EQ(list->GetItemText(0, 1), "10.99.0.3");
    EXPECT_EQ(Doc()->m_serverList[0].mac[5], 0x03);
    ClickAt(header);
    EXPECT_EQ(list->GetItemText(0, 1), "10.99.0.20");
}

TEST(MainWindow, CommandsReachTheListAfterAClickIntoTheInformationView)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20)});
    CMainFrame* frame = Frame();
    OrvInfoView* info = frame->GetInfoView();
    ClickAt(info->ClientToScreen(wxPoint(200, 300)));
    EXPECT_EQ(frame->GetActiveView(), info);
    EXPECT_TRUE(Enabled(ID_MODIFY_IP));
    EXPECT_TRUE(Enabled(ID_UPGRADE));

    DialogRecorder hook;
    SendCommand(ID_EXPORT_CONFIG);  // the list view's export asks for its file
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].kind, "file");
    hook.seen.clear();
    hook.onShow = [](wxDialog* d) { d->EndModal(wxID_CANCEL); };
    SendCommand(ID_SPECIFY_IP);
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].title, "Search Server with IP Address");
    EXPECT_EQ(frame->GetListView()->GetItemCount(), 1);  // Cancel changes nothing
    EXPECT_EQ(info->m_serverIndex, 0);

    // F6 moves the activation to the other pane and back.
    SendCommand(ID_NEXT_PANE);
    EXPECT_EQ(frame->GetActiveView(), frame->GetListView());
    SendCommand(ID_PREV_PANE);
    EXPECT_EQ(frame->GetActiveView(), info);
}

TEST(MainWindow, SpecifyIpSearchesWithTheTypedAddress)
{
    FakeNetwork::devices = {};
    FakeNetwork::Install();
    DialogRecorder hook;
    hook.onShow = [](wxDialog* d) {
        if (auto* ip = dynamic_cast<CSpecifyIPDlg*>(d)) {
            EXPECT_TRUE(WaitForKeyboard(d));
            ip->m_ipCtrl->SetFocus();
            Settle();
            wxUIActionSimulator sim;
            sim.Text("10.99.0.3");
            Settle();
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        }
    };
    SendCommand(ID_SPECIFY_IP);
    EXPECT_EQ(FakeNetwork::lastFilter, inet_addr("10.99.0.3"));
    ASSERT_GE(hook.seen.size(), 2u);
    EXPECT_EQ(hook.seen[1].title, "Broadcast Search");
}

// Stop ends a search that nothing else would end for ten minutes (no device
// answers, the countdown starts at ten minutes) at once.
TEST(MainWindow, StopEndsTheSearchAtOnce)
{
    Limits().searchCountdownMs = 600000;
    FakeNetwork::devices = {FakeDevice("ORV-350", "10.99.0.20", 0x20)};
    FakeNetwork::delayMs = 600000;  // nothing answers in time
    FakeNetwork::Install();
    DialogRecorder hook;
    std::chrono::steady_clock::time_point pressed;
    hook.onShow = [&](wxDialog* d) {
        // A real click on Stop, once the dialog is where the window manager puts it.
        EXPECT_TRUE(WaitForKeyboard(d));
        Settle();
        wxRect r = d->FindWindow(wxID_CANCEL)->GetScreenRect();
        pressed = std::chrono::steady_clock::now();
        wxUIActionSimulator sim;
        sim.MouseMove(r.GetPosition() + wxPoint(10, 8));
        sim.MouseClick();
    };
    {
        FreezeWatch watch(60);
        SendCommand(ID_BROADCAST_SEARCH);
    }
    auto ended = std::chrono::steady_clock::now();
    EXPECT_LT(ended - pressed, std::chrono::seconds(10));
    EXPECT_EQ(Frame()->GetListView()->GetItemCount(), 0);
    FakeNetwork::delayMs = 0;
}

TEST(MainWindow, VideoServerTextOrTheConnectionMessage)
{
    FakeNetwork::fetchOk = true;
    SearchFor({FakeDevice("Kamio VS-100", "10.99.0.7", 0x07, kServerKindVideoServer)});
    EXPECT_EQ(Frame()->GetInfoView()->m_serverIndex, 0);
    EXPECT_STREQ(Doc()->m_serverList[0].infoText, "Model\tKamio\nFirmware\t2.1\n");

    FakeNetwork::fetchOk = false;
    DialogRecorder hook;
    OrvListView* list = Frame()->GetListView();
    ClickAt(list->ClientToScreen(wxPoint(40, 40)));
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].text, "Can not connect to the device !\n Model : Kamio VS-100\n Mac : 00:40:8C:00:00:07");
    EXPECT_EQ(hook.seen[0].title, "Search Utility");
    EXPECT_TRUE(hook.seen[0].style & wxICON_ERROR);
    EXPECT_EQ(Frame()->GetInfoView()->m_serverIndex, -1);

    // A key release whose press went elsewhere does not bring the box back.
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_RETURN;
    list->InnerWindow()->ProcessWindowEvent(up);
    // The list runs the calls posted to it in turn: a selection action posted
    // by the release would run before this one.
    bool after = false;
    list->CallAfter([&after] { after = true; });
    ASSERT_TRUE(Pump(10000, [&after] { return after; }));
    EXPECT_EQ(hook.seen.size(), 1u);
    // A real key press and release in the list runs the action again.
    ASSERT_TRUE(WaitForKeyboard(Frame()));
    list->SetFocus();
    Settle();
    wxUIActionSimulator sim;
    sim.Char(WXK_DOWN);
    Pump(10000, [&] { return hook.seen.size() >= 2; });
    Settle();
    EXPECT_EQ(hook.seen.size(), 2u);
}

TEST(MainWindow, MessageSinkPostsWithoutBlocking)
{
    DialogRecorder hook;
    std::thread worker([] { ShowMessageBox("SetIpNetEntry table not found.", MessageIcon::Error); });
    worker.join();  // returns without the box having been shown
    EXPECT_TRUE(hook.seen.empty());
    Pump(10000, [&] { return !hook.seen.empty(); });
    Settle();
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].text, "SetIpNetEntry table not found.");
    EXPECT_EQ(hook.seen[0].title, "Search Utility");
}

TEST(MainWindow, ClosingRemovesEveryEntryThisRunAdded)
{
    FakeNetwork::devices = {FakeDevice("ORV-350", "10.99.0.20", 0x20)};
    SearchFor(FakeNetwork::devices);
    SearchFor({FakeDevice("KV4120", "10.99.0.3", 0x03)});  // the first device is gone
    FakeNetwork::netEntriesDeleted.clear();
    FakeNetwork::routesDeleted.clear();
    Frame()->Close(true);
    Pump(200);
    for (const char* ip : {"10.99.0.20", "10.99.0.3"}) {
        uint32_t a = inet_addr(ip);
        EXPECT_EQ(std::count(FakeNetwork::netEntriesDeleted.begin(), FakeNetwork::netEntriesDeleted.end(), a), 1) << ip;
        EXPECT_EQ(std::count(FakeNetwork::routesDeleted.begin(), FakeNetwork::routesDeleted.end(), a), 1) << ip;
    }
}

TEST(MainWindow, ListShowsWholeAddressesAndAllSixColumns)
{
    ASSERT_TRUE(FrameHasItsSize());
    SearchFor({WideDevice("ORV-350", "192.168.100.200", 0x0A, kServerFlagLocked | kServerFlagInaccessible),
               WideDevice("KV4120", "192.168.100.201", 0x0B, kServerFlagLocked),
               WideDevice("ORV-570", "192.168.100.202", 0x0C, 0),
               WideDevice(WidestModelName(Frame()->GetListView()).c_str(), "192.168.100.203", 0x0D, 0)});
    OrvListView* list = Frame()->GetListView();
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(0, 2), "02:00:00:00:00:0A");
    EXPECT_EQ(list->GetItemText(0, 3), "Unlocked Inaccessible");
    for (int c = 0; c < list->GetColumnCount(); ++c)
        if (c != 4 && c != 5)  // name and location are the devices' free texts
            ExpectColumnShowsItsTexts(list, c);
    ExpectAllColumnsVisible(list);
    EXPECT_EQ(Frame()->GetSplitter()->GetSashPosition(), Frame()->ListPaneWidth());
    std::printf("screenshot: %s\n", SaveScreenshot(Frame(), "main-window.png").c_str());
}

namespace {
// The names the stand-in get-info gives, by the device's last MAC byte.
std::map<uint8_t, std::string> deviceNames;

// What the information pane shows of the device in row `row`, on the screen.
wxImage PaneShowing(int row)
{
    OrvInfoView* info = Frame()->GetInfoView();
    info->OnUpdate(nullptr, HINT_SHOW_DEVICE, row);
    Settle();  // what the update posted
    info->Update();
    Settle();  // drawn by the X server
    return GrabScreen(info->GetScreenRect());
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * size_t(a.GetHeight()) * 3) == 0;
}
}  // namespace

// Device names with control characters (as a LAN device can answer) or a
// right-to-left override show, in the list and in the information pane, exactly
// as their visible escapes would: on one line, in the order they are stored,
// and the pane's IP Address and Netmask lines stay where they are. The records
// keep their bytes.
TEST(MainWindow, DeviceTextsShowTheirControlAndDirectionCharactersAsEscapes)
{
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"control characters", "tab\there\nnl\rcr\x07" "bel", "tab\\there\\nnl\\rcr\\x07bel"},
        {"right-to-left override", "\xE2\x80\xAE" "evil.exe name", "\\u202Eevil.exe name"},
    };
    ASSERT_TRUE(FrameHasItsSize());
    deviceNames = {{0x20, cases[0].name}, {0x21, cases[1].name}};
    FakeNetwork::devices = {FakeDevice("ORV-350", "10.99.0.20", 0x20), FakeDevice("KV4120", "10.99.0.21", 0x21)};
    FakeNetwork::Install();
    Devices().getServerInfo = [](ServerInfo* s) {
        std::strncpy(s->serverName, deviceNames[s->mac[5]].c_str(), sizeof s->serverName - 1);
        s->netmask = inet_addr("255.255.255.0");
        return 0;
    };
    SendCommand(ID_BROADCAST_SEARCH);
    Settle();
    OrvListView* list = Frame()->GetListView();
    ASSERT_EQ(list->GetItemCount(), 2);
    std::printf("screenshot: %s\n", SaveScreenshot(Frame(), "odd-device-names.png").c_str());
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(cases[row].what);
        ServerInfo& record = Doc()->m_serverList[size_t(row)];
        EXPECT_EQ(record.serverName, cases[row].name);
        EXPECT_EQ(list->GetItemText(row, 4).utf8_string(), cases[row].shown);
        const wxImage odd = PaneShowing(row);
        // The same record with the escape itself as its name.
        std::strncpy(record.serverName, cases[row].shown.c_str(), sizeof record.serverName - 1);
        const wxImage escaped = PaneShowing(row);
        EXPECT_TRUE(SameImage(odd, escaped)) << "the pane draws the name otherwise than its escape";
        std::strncpy(record.serverName, cases[row].name.c_str(), sizeof record.serverName - 1);
    }
}

// A window manager sizes the frame after it is shown: the list pane keeps its
// width then, and when the frame grows, and keeps the width the user drags it to.
TEST(MainWindow, ListPaneKeepsItsWidthWhenTheFrameIsSized)
{
    CMainFrame* frame = Frame();
    wxSplitterWindow* splitter = frame->GetSplitter();
    int wanted = frame->ListPaneWidth();
    ASSERT_GE(wanted, 575);
    ASSERT_TRUE(FrameHasItsSize());
    EXPECT_EQ(splitter->GetSashPosition(), wanted);

    // Within the screen, so the window manager leaves the frame where it is.
    auto grow = [frame](int by) {
        wxSize before = frame->GetSize();
        frame->SetSize(before + wxSize(by, 0));
        return Pump(3000, [frame, before] { return frame->GetSize().x != before.x; });
    };
    ASSERT_TRUE(grow(-200));
    ASSERT_TRUE(grow(150));
    EXPECT_EQ(splitter->GetSashPosition(), wanted);

    // The user drags the sash 120 pixels to the left.
    int y = splitter->GetClientSize().y / 2;
    wxPoint sash = splitter->ClientToScreen(wxPoint(wanted + splitter->GetSashSize() / 2, y));
    wxUIActionSimulator sim;
    Pump(300);
    sim.MouseMove(sash);
    Settle();
    sim.MouseDown();
    Settle();
    sim.MouseMove(sash - wxPoint(60, 0));
    Settle();
    sim.MouseMove(sash - wxPoint(120, 0));
    Settle();
    sim.MouseUp();
    ASSERT_TRUE(Pump(10000, [&] { return frame->ListPaneWidth() != wanted; }));
    int dragged = frame->ListPaneWidth();
    EXPECT_NEAR(dragged, wanted - 120, 4);
    EXPECT_EQ(splitter->GetSashPosition(), dragged);
    ASSERT_TRUE(grow(-100));
    ASSERT_TRUE(grow(100));
    EXPECT_EQ(splitter->GetSashPosition(), dragged);
}

// Under a window manager the frame was first laid out in a few pixels, and GTK
// warned about the toolbar and a scroll bar at every start.
TEST(MainWindow, StartsWithoutGtkWarnings)
{
    ASSERT_TRUE(FrameHasItsSize());
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20)});
    std::string seen = StderrSoFar();
    EXPECT_EQ(seen.find("Gtk-"), std::string::npos) << seen;
}

TEST(MainWindow, SearchDialogShowsWholeAddresses)
{
    FakeNetwork::devices = {WideDevice(WidestModelName(Frame()).c_str(), "192.168.100.200", 0x0A, 0),
                            WideDevice("KV4120", "192.168.100.201", 0x0B, 0),
                            WideDevice("Kamio VS-100", "192.168.100.202", 0x0C, 0)};
    FakeNetwork::countdownMs = 60000;  // the test ends the search itself
    FakeNetwork::Install();
    DialogRecorder hook;
    std::string shot;
    hook.onShow = [&](wxDialog* d) {
        auto* dialog = static_cast<CSearchDlg*>(d);
        wxListCtrl* list = dialog->m_list;
        EXPECT_TRUE(Pump(5000, [list] { return list->GetItemCount() == 3 && list->GetItemText(2, 3) == "Finish"; }));
        EXPECT_EQ(list->GetItemText(0, 2), "02:00:00:00:00:0A");
        for (int c = 0; c < 4; ++c)
            ExpectColumnShowsItsTexts(list, c);
        ExpectAllColumnsVisible(list);
        shot = SaveScreenshot(d, "search-dialog.png");
        wxCommandEvent stop(wxEVT_BUTTON, wxID_CANCEL);
        d->FindWindow(wxID_CANCEL)->ProcessWindowEvent(stop);
    };
    SendCommand(ID_BROADCAST_SEARCH);
    FakeNetwork::countdownMs = 1000;
    std::printf("screenshot: %s\n", shot.c_str());
    EXPECT_EQ(Frame()->GetListView()->GetItemCount(), 3);
}

TEST(MainWindow, MessageBoxesShowTheirIconAndTheWholeCaption)
{
    struct Case {
        long icon;
        const char* text;
        bool drawsIcon;
        const char* shot;
    } cases[] = {
        {wxICON_INFORMATION, "Export configuration to file OK.", true, "box-information.png"},
        {wxICON_WARNING, "Failed to save document.", true, "box-warning.png"},
        {wxICON_STOP, "File format error !", true, "box-stop.png"},
        {wxICON_NONE, "OK.", false, "box-none.png"},
    };
    wxClientDC dc(Frame());
    dc.SetFont(Frame()->GetFont().Bold());
    wxSize caption = dc.GetTextExtent(kMessageCaption);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BoxInspector inspector;
        inspector.name = c.shot;
        EXPECT_EQ(OrvMessageBox(c.text, wxOK | c.icon), wxOK);
        ASSERT_EQ(inspector.seen.size(), 1u);
        EXPECT_EQ(inspector.seen[0].icon, c.drawsIcon);
        // Room for the caption and the title bar's buttons.
        EXPECT_GE(inspector.seen[0].size.x, caption.x + 3 * caption.y);
        std::printf("screenshot: %s\n", inspector.seen[0].shot.c_str());
    }
}

TEST(MainWindow, MessageBoxFromAWorkerIsShownOnTheUiThread)
{
    DialogRecorder hook;
    int result = -1;
    std::thread worker([&] { result = OrvMessageBox("Timeout", wxOK | wxICON_WARNING); });
    worker.join();  // returned without a window of its own
    EXPECT_EQ(result, wxCANCEL);
    EXPECT_TRUE(hook.seen.empty());
    ASSERT_TRUE(Pump(2000, [&] { return !hook.seen.empty(); }));
    EXPECT_EQ(hook.seen[0].text, "Timeout");
    EXPECT_TRUE(hook.seen[0].style & wxICON_WARNING);
}

// Exit has no key of its own: a stray Ctrl+Q leaves the window open.
TEST(MainWindow, CtrlQDoesNotQuit)
{
    ASSERT_TRUE(FrameHasItsSize());
    bool closing = false;
    Frame()->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
        closing = true;
        e.Veto();
    });
    ASSERT_TRUE(WaitForKeyboard(Frame()));
    Frame()->GetListView()->SetFocus();
    Settle();
    // The key's release comes after its press: once the list has it, whatever
    // the press did, and all it posted, has run.
    bool released = false;
    EventWatch keys([&](wxEvent& e) {
        if (e.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(e).GetKeyCode() == 'Q')
            released = true;
    });
    wxUIActionSimulator sim;
    sim.Char('q', wxMOD_CONTROL);
    ASSERT_TRUE(Pump(10000, [&] { return released; }));
    Settle();
    EXPECT_FALSE(closing);
    // Exit itself still closes the window.
    SendCommand(ID_APP_EXIT);
    EXPECT_TRUE(closing);
}

// Trace lines reach the terminal only with the --trace option (the extra CTest
// entry gui_window_test_trace passes it; ORV_TRACE is cleared here).
TEST(MainWindow, TraceLinesReachTheTerminalOnlyWithTheOption)
{
    unsetenv("ORV_TRACE");
    bool asked = false;
    for (int i = 1; i < wxTheApp->argc; ++i)
        asked = asked || wxTheApp->argv[i] == "--trace";
    std::string line = "port=" + std::to_string(::getpid()) + "\n";
    Trace("%s", line.c_str());
    EXPECT_EQ(StderrSoFar().find(line) != std::string::npos, asked);
}
