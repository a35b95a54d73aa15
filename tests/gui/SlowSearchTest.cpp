// A Broadcast Search among devices that answer get-info slowly, against
// emulated devices on one link (each on a macvlan of its own, so each has its
// own MAC address): the search dialog keeps answering while their details are
// asked, the asks of several devices overlap, and the list is the one a search
// among fast devices gives.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

#include "GuiSupport.h"
#include "app/CommandIds.h"
#include "app/ListLogic.h"
#include "app/MainFrm.h"
#include "app/SearchDlg.h"
#include "app/orvListView.h"
#include "app/orvcfguiDoc.h"
#include "emulator/UdpEmulator.h"
#include "platform/NetTables.h"
#include "platform/ProtocolLimits.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {
constexpr uint8_t kGetInfoOpcode = 0x01;

std::string DeviceIp(int k) { return "10.7.0." + std::to_string(10 + k); }

// What the list and the information view show of a record, and what the
// search keeps of it.
std::string Describe(const ServerInfo& s)
{
    std::string text;
    for (int c = 0; c < kColumnCount; ++c)
        text += CellText(s, c) + "|";
    char more[160];
    std::snprintf(more, sizeof more, "%s|%s|%s|%s|%08X|%u|%u|%u", FormatAddress(s.netmask).c_str(),
                  FormatAddress(s.gateway).c_str(), FormatSerial(s.serialNumber).c_str(),
                  FormatFirmware(s.firmwareVersion).c_str(), s.addressMode, unsigned(s.flags),
                  unsigned(s.kind), unsigned(s.infoFetched));
    return text + more;
}

class SlowDevices : public testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        Devices() = DefaultDeviceAccess();
        Limits() = ProtocolLimits{};
        Limits().searchListenMs = 300;
        Limits().searchWaitSliceMs = 100;
        Limits().searchCountdownMs = 1000;
        ASSERT_TRUE(SetRpFilter("", 0));
        ORV_ASSERT_NET(net_.Create(why));
        // Replies leave by the device's own link, not by the first route to the host.
        bool filtered = false;
        net_.RunInside([&] { filtered = SetRpFilter("", 0); });
        ASSERT_TRUE(filtered);
        ORV_ASSERT_NET(net_.AddVeth("lan", "10.7.0.1/24", "lan0", "10.7.0.2/24", 0, why));
    }

    void TearDown() override
    {
        if (udp_)
            udp_->Stop();
        Devices() = DefaultDeviceAccess();
        Limits() = ProtocolLimits{};
    }

    // Device k at 10.7.0.(10+k) on macvlan m<k> of the link; the odd ones are
    // video servers.
    std::vector<EmuDevice> Lan(int count)
    {
        std::string batch;
        for (int k = 0; k < count; ++k) {
            std::string m = "m" + std::to_string(k);
            char mac[18];
            std::snprintf(mac, sizeof mac, "02:07:00:00:00:%02x", k + 1);
            batch += "link add " + m + " link lan0 type macvlan mode bridge\n";
            batch += "link set " + m + " address " + mac + "\n";
            batch += "addr add " + DeviceIp(k) + "/24 dev " + m + "\n";
            batch += "link set " + m + " up\n";
        }
        char path[] = "/tmp/orv-lan-XXXXXX";
        int fd = mkstemp(path);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, batch.data(), batch.size()), ssize_t(batch.size()));
        close(fd);
        std::string why;
        EXPECT_TRUE(net_.Ip({"-batch", path}, &why)) << why;
        unlink(path);

        std::vector<EmuDevice> devices;
        for (int k = 0; k < count; ++k) {
            EmuDevice d;
            d.ip = Ipv4(DeviceIp(k).c_str());
            net_.RunInside([&] {
                InterfaceMac("m" + std::to_string(k), d.mac);
                d.ifindex = InterfaceIndex("m" + std::to_string(k));
            });
            d.serialNumber = uint16_t(100 + k);
            d.firmwareVersion = FirmwareVersion(2, 0, 6, 0);
            d.netmask = Ipv4("255.255.255.0");
            d.gateway = Ipv4("10.7.0.254");
            std::snprintf(d.serverName, sizeof d.serverName, "device %d", k);
            if (k % 2) {
                d.modelCode = 0x1280;
                d.longReply = true;
                std::strcpy(d.modelName, "Kamio VS-100");
                d.getInfoLength = 178;
                std::snprintf(d.location, sizeof d.location, "hall %d", k);
            } else {
                d.modelCode = 0x4B08;
            }
            devices.push_back(d);
        }
        return devices;
    }

    // A new emulator with these devices (a stopped one cannot start again).
    void Serve(const std::vector<EmuDevice>& devices)
    {
        if (udp_)
            udp_->Stop();
        udp_ = std::make_unique<UdpEmulator>(net_.fd());
        for (const EmuDevice& d : devices)
            udp_->Add(d);
        std::string why;
        ASSERT_TRUE(udp_->Start(&why)) << why;
    }

    // Arrival times of the get-info requests for each address.
    std::map<uint32_t, std::vector<uint32_t>> Asks() const
    {
        std::map<uint32_t, std::vector<uint32_t>> asks;
        for (const EmuReceived& r : udp_->Received())
            if (!r.bytes.empty() && r.bytes[0] == kGetInfoOpcode)
                asks[r.to].push_back(r.atMs);
        return asks;
    }

    std::vector<std::string> DocumentList() const
    {
        std::vector<std::string> out;
        for (const ServerInfo& s : Doc()->m_serverList)
            out.push_back(Describe(s));
        return out;
    }

    DeviceNamespace net_;
    std::unique_ptr<UdpEmulator> udp_;
};

// The entries a fetch sets; a device's own ARP request may leave a learned one.
bool PermanentEntryFor(uint32_t ip)
{
    for (const IpNetRow& row : GetIpNetTable())
        if (row.address == ip && row.type == kIpNetStatic)
            return true;
    return false;
}

// All but the first two devices answer get-info only after 400 ms; their addresses.
std::vector<uint32_t> SlowDown(std::vector<EmuDevice>& lan)
{
    std::vector<uint32_t> slow;
    for (size_t k = 2; k < lan.size(); ++k) {
        lan[k].getInfoFault = EmuFault::Delay;
        lan[k].delayMs = 400;
        slow.push_back(lan[k].ip);
    }
    return slow;
}

std::string Progress(CSearchDlg* dialog, uint32_t ip)
{
    for (int row = 0; row < dialog->m_list->GetItemCount(); ++row)
        if (dialog->m_list->GetItemText(row, 1) == Dotted(ip))
            return dialog->m_list->GetItemText(row, 3).ToStdString();
    return "";
}
}  // namespace

// Six of eight devices answer get-info only after 400 ms, later than the
// exchange waits: each of their fetches takes its ten tries, 3.5 s. While they
// run, the dialog repaints, and a window-manager close ends it at once: their
// tries are cut short, and nothing of them is left in the host's tables.
TEST_F(SlowDevices, TheDialogAnswersAndClosesWhileTheirDetailsAreAsked)
{
    std::vector<EmuDevice> lan = Lan(8);
    const std::vector<uint32_t> slow = SlowDown(lan);
    Serve(lan);

    CSearchDlg* search = nullptr;
    // A slow device has been asked and its fetch has not ended: the state in
    // which a dialog that fetches on its own thread handles nothing else.
    auto fetching = [&] {
        if (!search)
            return false;
        std::map<uint32_t, std::vector<uint32_t>> asks = Asks();
        for (uint32_t ip : slow)
            if (!asks[ip].empty() && Progress(search, ip) == "Get info.")
                return true;
        return false;
    };
    bool askedWhileOpen = false, paintedWhileFetching = false, closedWhileFetching = false;
    bool watchPaints = false;
    EventWatch paints([&](wxEvent& e) {
        auto* window = dynamic_cast<wxWindow*>(e.GetEventObject());
        if (watchPaints && e.GetEventType() == wxEVT_PAINT && window && wxGetTopLevelParent(window) == search &&
            fetching())
            paintedWhileFetching = true;
    });
    long closeMs = -1;
    DialogRecorder hook;
    hook.onShow = [&](wxDialog* d) {
        search = dynamic_cast<CSearchDlg*>(d);
        if (!search)
            return;
        askedWhileOpen = Pump(20000, fetching);
        if (!askedWhileOpen)
            return;  // the search runs to its end
        watchPaints = true;
        search->m_list->Refresh();
        Pump(5000, [&] { return paintedWhileFetching; });
        watchPaints = false;
        std::printf("screenshot: %s\n", SaveScreenshot(search, "search-slow-devices.png").c_str());
        closedWhileFetching = fetching();
        auto asked = std::chrono::steady_clock::now();
        SendCloseRequest(XWindowOf(search));
        Pump(10000, [&] { return !search->IsModal(); });
        closeMs = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              asked)
                           .count());
    };
    {
        FreezeWatch watch(120);
        SendCommand(ID_BROADCAST_SEARCH);
    }
    search = nullptr;
    std::printf("close to end of the dialog: %ld ms\n", closeMs);
    EXPECT_TRUE(askedWhileOpen) << "the slow devices were asked only while the dialog handled nothing else";
    EXPECT_TRUE(paintedWhileFetching);
    EXPECT_TRUE(closedWhileFetching);
    std::map<uint32_t, std::vector<uint32_t>> asks = Asks();
    for (uint32_t ip : slow) {
        SCOPED_TRACE(Dotted(ip));
        EXPECT_LT(asks[ip].size(), 30u) << "the fetch ran all its tries: the close waited for it";
        EXPECT_FALSE(PermanentEntryFor(ip));
    }
    // The fast ones were fetched; the slow ones are listed as the search found them.
    ASSERT_EQ(Doc()->m_serverList.size(), lan.size());
    for (const ServerInfo& s : Doc()->m_serverList) {
        bool isSlow = std::find(slow.begin(), slow.end(), s.ipAddress) != slow.end();
        EXPECT_EQ(std::string(s.serverName).empty(), isSlow) << Dotted(s.ipAddress);
    }
}

// The same devices searched twice: all fast, then six of them answering after
// 400 ms (within the exchange's waits, here 3 x 300 ms). The slow ones are
// asked side by side, and the list is the same, record for record.
TEST_F(SlowDevices, AreAskedSideBySideAndListAsFastOnes)
{
    Limits().getInfoAttemptMs = 300;
    std::vector<EmuDevice> lan = Lan(8);
    Serve(lan);
    DialogRecorder hook;
    {
        FreezeWatch watch(60);
        SendCommand(ID_BROADCAST_SEARCH);
    }
    const std::vector<std::string> fast = DocumentList();
    ASSERT_EQ(fast.size(), lan.size());
    for (const ServerInfo& s : Doc()->m_serverList)
        EXPECT_EQ(s.infoFetched, 1u);

    const std::vector<uint32_t> slow = SlowDown(lan);
    Serve(lan);
    auto start = std::chrono::steady_clock::now();
    {
        FreezeWatch watch(60);
        SendCommand(ID_BROADCAST_SEARCH);
    }
    std::printf("search with six slow devices: %lld ms\n",
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 start)
                    .count());
    EXPECT_EQ(DocumentList(), fast);

    // One after the other, each slow device would be asked first only after
    // the one before it had answered, 400 ms after it was asked.
    std::map<uint32_t, std::vector<uint32_t>> asks = Asks();
    std::vector<uint32_t> firstAsks;
    for (uint32_t ip : slow) {
        ASSERT_FALSE(asks[ip].empty()) << Dotted(ip);
        firstAsks.push_back(asks[ip].front());
    }
    std::sort(firstAsks.begin(), firstAsks.end());
    bool overlapped = false;
    for (size_t i = 1; i < firstAsks.size(); ++i)
        overlapped = overlapped || firstAsks[i] - firstAsks[i - 1] < 400;
    EXPECT_TRUE(overlapped) << "each slow device was asked only once the one before had answered";
}
