// A close request or a message box that arrives while the window waits for a
// device, against emulated devices in a network namespace: no handler runs
// inside another, and nothing touches a window that is going.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "GuiSupport.h"
#include "app/CommandIds.h"
#include "app/FileAsk.h"
#include "app/MainFrm.h"
#include "app/SearchDlg.h"
#include "app/orvListView.h"
#include "app/orvcfguiDoc.h"
#include "config/ConfigConverterTable.h"
#include "device/IpHelper.h"
#include "emulator/TcpDevice.h"
#include "emulator/UdpEmulator.h"
#include "kv4120/KV4120TestSupport.h"
#include "platform/MessageSink.h"
#include "platform/ProtocolLimits.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {
constexpr uint8_t kGetInfoOpcode = 0x01;
constexpr uint8_t kInfoTextOpcode = 0x21;
constexpr uint8_t kRecordOpcode = 0x08;

// Counts the close requests handled, and those handled while a command ran.
struct CloseCount {
    EventWatch watch{[this](wxEvent& e) {
        if (e.GetEventType() != wxEVT_CLOSE_WINDOW)
            return;
        ++closes;
        duringCommand += commandRunning ? 1 : 0;
    }};
    bool commandRunning = false;
    int closes = 0, duringCommand = 0;
};

// Devices each behind a veth of its own (its MAC is the interface's, so the
// neighbour entry a command sets reaches it), all in one device namespace.
class NestedLoops : public testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        Devices() = DefaultDeviceAccess();
        Limits() = ProtocolLimits{};
        Limits().searchListenMs = 200;
        Limits().searchWaitSliceMs = 50;
        Limits().getInfoAttemptMs = 30;
        Limits().connectMs = 500;
        Limits().replyMs = 700;
        Limits().searchCountdownMs = 1000;
        ASSERT_TRUE(SetRpFilter("", 0));
        ORV_ASSERT_NET(net_.Create(why));
    }

    void TearDown() override
    {
        for (auto& tcp : tcp_)
            tcp->Stop();
        if (udp_)
            udp_->Stop();
        Devices() = DefaultDeviceAccess();
        Limits() = ProtocolLimits{};
    }

    // Device n at 10.6.n.9 behind host address 10.6.n.1.
    EmuDevice Device(int n, uint16_t modelCode, const char* name)
    {
        std::string host = "h" + std::to_string(n), dev = "d" + std::to_string(n);
        std::string sub = "10.6." + std::to_string(n) + ".";
        std::string why;
        EXPECT_TRUE(net_.AddVeth(host, sub + "1/24", dev, sub + "9/24", 0, &why)) << why;
        EmuDevice d;
        d.ip = Ipv4((sub + "9").c_str());
        net_.RunInside([&] {
            InterfaceMac(dev, d.mac);
            d.ifindex = InterfaceIndex(dev);
        });
        d.modelCode = modelCode;
        d.serialNumber = uint16_t(n);
        d.firmwareVersion = FirmwareVersion(2, 0, 6, 0);
        d.netmask = Ipv4("255.255.255.0");
        std::strcpy(d.serverName, name);
        return d;
    }
    EmuDevice VideoServer(int n, const char* name)
    {
        EmuDevice d = Device(n, 0x1280, name);
        d.longReply = true;
        std::strcpy(d.modelName, "Kamio VS-100");
        d.getInfoLength = 178;
        return d;
    }

    void Serve(const std::vector<EmuDevice>& devices)
    {
        udp_ = std::make_unique<UdpEmulator>(net_.fd());
        for (const EmuDevice& d : devices)
            udp_->Add(d);
        std::string why;
        ASSERT_TRUE(udp_->Start(&why)) << why;
    }

    void Tcp(const EmuDevice& d, emu::TcpFaultSpec fault)
    {
        tcp_.push_back(std::make_unique<emu::TcpDevice>(Dotted(d.ip)));
        tcp_.back()->SetFault(fault);
        std::string why;
        bool started = false;
        net_.RunInside([&] { started = tcp_.back()->Start(&why); });
        ASSERT_TRUE(started) << why;
    }

    std::string ExportWithACloseAroundItsWait(bool duringTheWait);

    DeviceNamespace net_;
    std::unique_ptr<UdpEmulator> udp_;
    std::vector<std::unique_ptr<emu::TcpDevice>> tcp_;
};

unsigned long closeTarget = 0;
}  // namespace

namespace {
// A search that lists one video server, with a close request to the frame
// sent while the dialog waits for its search thread at the end; the search
// command's own boxes are answered as a user would. count notes the closes
// handled, and those handled inside the command.
void SearchWithACloseAtItsEnd(DialogRecorder& hook, CloseCount& count)
{
    closeTarget = XWindowOf(Frame());
    EXPECT_NE(closeTarget, 0u);
    Devices().broadcastSearch = [](SearchContext* context) {
        int result = DefaultDeviceAccess().broadcastSearch(context);
        SendCloseRequest(closeTarget);
        return result;
    };
    hook.onBox = [](wxDialog* box) { AnswerBox(box); };
    count.commandRunning = true;
    SendCommand(ID_BROADCAST_SEARCH);
    count.commandRunning = false;
    EXPECT_EQ(count.duringCommand, 0) << "a close was handled inside the search command";
}

// The frame goes without another close request (the one asked for is acted on).
::testing::AssertionResult FrameGoes(const wxWeakRef<CMainFrame>& frame)
{
    if (Pump(5000, [&] { return !frame || frame->IsBeingDeleted(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the close asked for was lost";
}
}  // namespace

// The first listed device is a video server whose text never comes: after the
// search the selection action waits for it and shows its box. The close is not
// handled in the middle of that command, the window it works on stays whole,
// and once the box is answered the window closes, as the user asked.
TEST_F(NestedLoops, ACloseAsTheSearchEndsIsActedOnOnceItsBoxIsAnswered)
{
    EmuDevice vs = VideoServer(1, "gate");
    Serve({vs});
    Tcp(vs, {emu::TcpFault::Silence, kInfoTextOpcode});
    DialogRecorder hook;
    CloseCount count;
    wxWeakRef<CMainFrame> frame(Frame());
    SearchWithACloseAtItsEnd(hook, count);
    ASSERT_TRUE(frame && !frame->IsBeingDeleted());
    OrvListView* list = Frame()->GetListView();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 4), "gate");
    ASSERT_FALSE(hook.seen.empty());
    EXPECT_EQ(hook.seen.back().kind, "message");
    EXPECT_NE(hook.seen.back().text.find("Can not connect"), std::string::npos) << hook.seen.back().text;
    EXPECT_TRUE(FrameGoes(frame));
    EXPECT_EQ(count.closes, 1);
}

// The same with a video server that sends its text: no box follows the wait,
// and the close the user asked for is acted on once the command has ended.
TEST_F(NestedLoops, ACloseAsTheSearchEndsIsActedOnAfterTheCommand)
{
    EmuDevice vs = VideoServer(1, "gate");
    Serve({vs});
    Tcp(vs, {});
    tcp_.back()->Configure([](emu::TcpDeviceState& s) { s.infoText = "Model\tKamio VS-100\n"; });
    DialogRecorder hook;
    CloseCount count;
    wxWeakRef<CMainFrame> frame(Frame());
    SearchWithACloseAtItsEnd(hook, count);
    EXPECT_TRUE(FrameGoes(frame));
    EXPECT_EQ(count.closes, 1);
    for (const SeenDialog& d : hook.seen)
        EXPECT_NE(d.kind, "message") << d.text;
}

namespace {
std::string exportPath;
int (*realExport)(ServerInfo*, const char*) = nullptr;
}  // namespace

// Exports the one listed switch with a close request to the frame sent as the
// file dialog goes, or during the export's wait; the export's box is answered
// as a user would. The close is not handled inside the export, which shows
// one box; returns the box's text.
std::string NestedLoops::ExportWithACloseAroundItsWait(bool duringTheWait)
{
    DialogRecorder hook;
    SendCommand(ID_BROADCAST_SEARCH);
    EXPECT_EQ(Frame()->GetListView()->GetItemCount(), 1);

    closeTarget = XWindowOf(Frame());
    exportPath = "/tmp/nested-loop-export-" + std::to_string(::getpid()) + ".ini";
    ::unlink(exportPath.c_str());
    if (duringTheWait) {
        FileChooser() = [](const FileAsk&, const std::string&) { return exportPath; };
        realExport = DefaultDeviceAccess().exportConfig;
        Devices().exportConfig = [](ServerInfo* server, const char* path) {
            SendCloseRequest(closeTarget);
            return realExport(server, path);
        };
    } else {
        FileChooser() = [](const FileAsk&, const std::string&) {
            SendCloseRequest(closeTarget);
            return exportPath;
        };
    }
    hook.onBox = [](wxDialog* box) { AnswerBox(box); };
    CloseCount count;
    wxWeakRef<CMainFrame> frame(Frame());
    size_t boxesBefore = hook.seen.size();
    count.commandRunning = true;
    SendCommand(ID_EXPORT_CONFIG);
    count.commandRunning = false;

    EXPECT_TRUE(frame && !frame->IsBeingDeleted());
    EXPECT_EQ(count.duringCommand, 0) << "a close was handled inside the export";
    EXPECT_EQ(hook.seen.size(), boxesBefore + 1);
    std::string box = hook.seen.size() > boxesBefore ? hook.seen.back().text : "";
    EXPECT_TRUE(FrameGoes(frame));
    EXPECT_EQ(count.closes, 1);
    return box;
}

// The device does not answer; the close was asked for as the file dialog went.
TEST_F(NestedLoops, ACloseBeforeAnExportsWaitIsActedOnOnceItsBoxIsAnswered)
{
    EmuDevice sw = Device(1, 0x4B08, "core");
    Serve({sw});
    Tcp(sw, {emu::TcpFault::NeverAccept});
    EXPECT_EQ(ExportWithACloseAroundItsWait(false), "Your IP address is not accessable for this Lanterra Server.");
    ::unlink(exportPath.c_str());
}

// The device sends its record slowly; the close was asked for during the wait,
// and the export ends whole before the window goes.
TEST_F(NestedLoops, ACloseDuringASlowExportIsActedOnOnceItsBoxIsAnswered)
{
    EmuDevice sw = Device(1, 0x4B08, "core");
    Serve({sw});
    Tcp(sw, {emu::TcpFault::Delay, kRecordOpcode, 0, 300});
    const ConfigConverterEntry* row = FindConfigConverter(sw.modelCode, sw.firmwareVersion);
    ASSERT_NE(row, nullptr);
    Record record = ExampleRecord(*row);
    tcp_.back()->Configure([&](emu::TcpDeviceState& s) {
        s.record = record;
        s.serial = sw.serialNumber;  // the protected text is keyed with it
    });
    EXPECT_EQ(ExportWithACloseAroundItsWait(true), "Export configuration to file OK.");
    std::ifstream in(exportPath, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file.rfind("[Lanterra Server Configuration File]\r\n", 0), 0u);
    EXPECT_NE(file.find("# ----------End of File----------"), std::string::npos);
    ::unlink(exportPath.c_str());
}

namespace {
std::mutex fetchLogLock;  // the fetches run on workers
std::vector<std::string> fetchLog;
wxDialog* searchDialog = nullptr;
std::atomic<unsigned long> searchWindow{0};
std::atomic<bool> closeSent{false};
int (*realGetServerInfo)(ServerInfo*) = nullptr;

void LogFetch(const std::string& line)
{
    std::lock_guard<std::mutex> hold(fetchLogLock);
    fetchLog.push_back(line);
}
}  // namespace

// Two devices that never answer get-info, fetched as the countdown would end;
// the user closes the search dialog during the first fetch. The close is acted
// on at once, while the fetches run: they are cut short, both devices are
// listed, and the dialog ends once (a second end is a wx assertion, which fails
// the test).
TEST_F(NestedLoops, ACloseDuringTheDetailsEndsTheSearchOnce)
{
    Limits().searchCountdownMs = 400;  // appended at 400 -> 200, fetched as the countdown would reach 0
    Limits().getInfoAttemptMs = 100;   // ten tries of a device: 3.45 s
    EmuDevice a = Device(1, 0x4B08, "a"), b = Device(2, 0x4B08, "b");
    a.getInfoFault = b.getInfoFault = EmuFault::Silence;
    Serve({a, b});
    fetchLog.clear();
    searchDialog = nullptr;
    searchWindow = 0;
    closeSent = false;
    realGetServerInfo = DefaultDeviceAccess().getServerInfo;
    Devices().getServerInfo = [](ServerInfo* server) {
        if (searchWindow && !closeSent.exchange(true))
            SendCloseRequest(searchWindow);
        LogFetch("get-info " + Dotted(server->ipAddress));
        return realGetServerInfo(server);
    };
    EventWatch closeLog([](wxEvent& e) {
        if (e.GetEventType() == wxEVT_CLOSE_WINDOW && searchDialog && e.GetEventObject() == searchDialog)
            LogFetch("close");
    });
    DialogRecorder hook;
    hook.onEnter = [](wxDialog* d) {
        if (dynamic_cast<CSearchDlg*>(d))
            searchDialog = d;
    };
    // The dialog's window exists once it is shown: take it at the first fetch.
    hook.onShow = [](wxDialog* d) {
        if (d == searchDialog)
            searchWindow = XWindowOf(d);
    };
    SendCommand(ID_BROADCAST_SEARCH);
    searchDialog = nullptr;

    ASSERT_NE(std::find(fetchLog.begin(), fetchLog.end(), "close"), fetchLog.end());
    for (const char* device : {"get-info 10.6.1.9", "get-info 10.6.2.9"})
        EXPECT_LT(std::count(fetchLog.begin(), fetchLog.end(), device), 10)
            << device << ": the close waited for all its tries";
    EXPECT_EQ(Frame()->GetListView()->GetItemCount(), 2);
}

namespace {
bool boxPosted = false;
void (*realSetIpNetEntry)(uint32_t, uint32_t, const uint8_t*, uint32_t) = nullptr;
}  // namespace

// A box posted through the message sink while the search dialog runs (as the
// missing capability is told) is left open well past the countdown: the
// dialog's countdown waits for it, the search completes when the user answers,
// and a second search works.
TEST_F(NestedLoops, ABoxLeftOpenPastTheCountdownKeepsTheSearch)
{
    Limits().searchCountdownMs = 600;  // three ticks
    EmuDevice sw = Device(1, 0x4B08, "core");
    Serve({sw});
    boxPosted = false;
    realSetIpNetEntry = DefaultDeviceAccess().setIpNetEntry;
    Devices().setIpNetEntry = [](uint32_t local, uint32_t ifindex, const uint8_t* mac, uint32_t address) {
        realSetIpNetEntry(local, ifindex, mac, address);
        if (!boxPosted) {
            boxPosted = true;
            ShowMessageBox("The program may not set neighbour entries.", MessageIcon::Warning);
        }
    };
    CSearchDlg* search = nullptr;
    int ticks = 0;  // of the search dialog's timer, handled or not
    EventWatch tickCount([&](wxEvent& e) {
        if (e.GetEventType() == wxEVT_TIMER && search && e.GetEventObject() == search)
            ++ticks;
    });
    DialogRecorder hook;
    hook.onEnter = [&](wxDialog* d) {
        if (auto* dialog = dynamic_cast<CSearchDlg*>(d))
            search = dialog;
    };
    bool modalWhenAnswered = false;
    int ticksUnderTheBox = 0;
    hook.onBox = [&](wxDialog* box) {
        // Held open until the countdown would have run out three times over,
        // or the dialog beneath has ended.
        int start = ticks;
        auto* hold = new wxTimer;
        hold->Bind(wxEVT_TIMER, [&, box, hold, start](wxTimerEvent&) {
            if (ticks - start < 9 && search && search->IsModal())
                return;
            hold->Stop();
            ticksUnderTheBox = ticks - start;
            modalWhenAnswered = search && search->IsModal();
            AnswerBox(box);
            wxTheApp->CallAfter([hold] { delete hold; });
        });
        hold->Start(20);
    };
    {
        FreezeWatch watch(30);
        SendCommand(ID_BROADCAST_SEARCH);
    }
    EXPECT_TRUE(boxPosted);
    EXPECT_GE(ticksUnderTheBox, 9);
    EXPECT_TRUE(modalWhenAnswered) << "the search dialog ended beneath the box";
    OrvListView* list = Frame()->GetListView();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 4), "core");

    // A second search, without a box.
    search = nullptr;
    {
        FreezeWatch watch(30);
        SendCommand(ID_BROADCAST_SEARCH);
    }
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 4), "core");
}
