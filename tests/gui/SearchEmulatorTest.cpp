// Broadcast Search and Specify IP Address through the real device layer,
// against emulated devices in network namespaces of the test's own.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>

#include "GuiSupport.h"
#include "app/CommandIds.h"
#include "dialogs/IpAddressCtrl.h"
#include "app/MainFrm.h"
#include "app/SpecifyIP.h"
#include "app/orvInfoView.h"
#include "app/orvListView.h"
#include "app/orvcfguiDoc.h"
#include "device/IpHelper.h"
#include "emulator/TcpDevice.h"
#include "emulator/UdpEmulator.h"
#include "platform/ProtocolLimits.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {
// A switch on the interface's subnet, and a video server with a foreign
// address that answers the search by broadcast and its text over TCP.
class EmulatedLan : public testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        Devices() = DefaultDeviceAccess();
        Limits().searchListenMs = 400;
        Limits().getInfoAttemptMs = 100;
        // Room for a loaded machine: every device must answer before the countdown ends.
        Limits().searchCountdownMs = 3000;
        ORV_ASSERT_NET(a_.Create(why));
        ORV_ASSERT_NET(b_.Create(why));
        ORV_ASSERT_NET(a_.AddVeth("hsw", "10.1.0.1/24", "dsw", "10.1.0.2/24", 0, why));
        ORV_ASSERT_NET(b_.AddVeth("hvs", "10.2.0.1/24", "dvs", "192.168.77.5/24", 0, why));
        // The video server's side knows the host's subnet only as a link route,
        // as a device with a foreign setting on the same wire would.
        ORV_ASSERT_NET(b_.Ip({"route", "add", "10.2.0.0/24", "dev", "dvs"}, why));
        ASSERT_TRUE(SetRpFilter("", 0));
        uint8_t macA[6], macB[6];
        a_.RunInside([&] { InterfaceMac("dsw", macA); });
        b_.RunInside([&] { InterfaceMac("dvs", macB); });

        EmuDevice sw;
        sw.ip = Ipv4("10.1.0.2");
        std::memcpy(sw.mac, macA, 6);
        sw.modelCode = 0x4B08;
        sw.serialNumber = 7;
        sw.firmwareVersion = FirmwareVersion(2, 0, 6, 0);
        sw.netmask = Ipv4("255.255.255.0");
        std::strcpy(sw.serverName, "core");
            udpA_ = std::make_unique<UdpEmulator>(a_.fd());
        udpA_->Add(sw);

        EmuDevice vs;
        vs.ip = Ipv4("192.168.77.5");
        std::memcpy(vs.mac, macB, 6);
        vs.modelCode = 0x1280;
        vs.longReply = true;
        vs.replyByBroadcast = true;
        std::strcpy(vs.modelName, "Kamio VS-100");
        vs.getInfoLength = 178;
        std::strcpy(vs.serverName, "gate");
        std::strcpy(vs.location, "Hall 3");
        udpB_ = std::make_unique<UdpEmulator>(b_.fd());
        udpB_->Add(vs);

        std::string why;
        ASSERT_TRUE(udpA_->Start(&why)) << why;
        ASSERT_TRUE(udpB_->Start(&why)) << why;
        tcpB_ = std::make_unique<emu::TcpDevice>("192.168.77.5");
        tcpB_->Configure([](emu::TcpDeviceState& s) { s.infoText = "Model\tKamio VS-100\nFirmware\t2.1\nUptime\t3 days\n"; });
        bool started = false;
        b_.RunInside([&] { started = tcpB_->Start(&why); });
        ASSERT_TRUE(started) << why;
    }

    void TearDown() override
    {
        if (tcpB_)
            tcpB_->Stop();
        if (udpA_)
            udpA_->Stop();
        if (udpB_)
            udpB_->Stop();
    }

    int RowOf(const char* ip)
    {
        OrvListView* list = Frame()->GetListView();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 1) == ip)
                return row;
        return -1;
    }

    DeviceNamespace a_, b_;
    std::unique_ptr<UdpEmulator> udpA_, udpB_;
    std::unique_ptr<emu::TcpDevice> tcpB_;
};
}  // namespace

TEST_F(EmulatedLan, BroadcastSearchListsBothWithDetailsThenSorts)
{
    DialogRecorder hook;
    SendCommand(ID_BROADCAST_SEARCH);
    Settle();
    OrvListView* list = Frame()->GetListView();
    ASSERT_EQ(list->GetItemCount(), 2);
    for (const SeenDialog& d : hook.seen)
        EXPECT_NE(d.kind, "message") << d.text;  // no connection failure
    int sw = RowOf("10.1.0.2"), vs = RowOf("192.168.77.5");
    ASSERT_GE(sw, 0);
    ASSERT_GE(vs, 0);
    EXPECT_EQ(list->GetItemText(sw, 0), "KV4120");
    EXPECT_EQ(list->GetItemText(sw, 4), "core");
    EXPECT_EQ(list->GetItemText(vs, 0), "Kamio VS-100");
    EXPECT_EQ(list->GetItemText(vs, 4), "gate");
    EXPECT_EQ(list->GetItemText(vs, 5), "Hall 3");
    EXPECT_EQ(list->GetItemText(vs, 2).length(), 17u);
    EXPECT_EQ(list->FocusedRow(), 0);
    EXPECT_EQ(Frame()->GetInfoView()->m_serverIndex, 0);
    // Nothing of the search or the selection is left in the tables.
    EXPECT_EQ(HasIpNetEntry(Ipv4("192.168.77.5")), 0);

    // Show the video server: its text comes over TCP.
    wxUIActionSimulator sim;
    wxRect rowRect;
    list->GetItemRect(vs, rowRect);
    Pump(500);
    sim.MouseMove(list->ClientToScreen(rowRect.GetPosition() + wxPoint(30, rowRect.height / 2)));
    sim.MouseClick();
    Pump(10000, [&] { return Frame()->GetInfoView()->m_serverIndex == vs; });
    EXPECT_EQ(Frame()->GetInfoView()->m_serverIndex, vs);
    EXPECT_STREQ(Doc()->m_serverList[size_t(vs)].infoText, "Model\tKamio VS-100\nFirmware\t2.1\nUptime\t3 days\n");
    std::string shot = SaveScreenshot(Frame(), "main-window-after-search.png");
    std::printf("screenshot: %s\n", shot.c_str());

    // Sort by IP address: 192.168.77.5 above 10.1.0.2 first (descending).
    Pump(500);
    sim.MouseMove(list->ClientToScreen(wxPoint(110 + 40, 8)));
    sim.MouseClick();
    Pump(10000, [&] { return list->GetItemText(0, 1) == "192.168.77.5"; });
    EXPECT_EQ(list->GetItemText(0, 1), "192.168.77.5");
    EXPECT_EQ(list->GetItemText(1, 1), "10.1.0.2");
    EXPECT_EQ(list->GetItemText(1, 4), "core");  // the cells moved with their records
}

TEST_F(EmulatedLan, SpecifyIpKeepsOnlyThatAddress)
{
    DialogRecorder hook;
    hook.onShow = [](wxDialog* d) {
        if (auto* ip = dynamic_cast<CSpecifyIPDlg*>(d)) {
            ip->m_ipCtrl->SetAddress(0x0A010002);  // 10.1.0.2
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            d->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        }
    };
    SendCommand(ID_SPECIFY_IP);
    Settle();
    OrvListView* list = Frame()->GetListView();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 1), "10.1.0.2");
    EXPECT_EQ(list->GetItemText(0, 4), "core");
    // Both devices heard the broadcast; only one was kept.
    EXPECT_GT(udpB_->RepliesSent(), 0u);
}
