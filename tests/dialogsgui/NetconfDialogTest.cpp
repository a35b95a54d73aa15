#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

#include "DialogDriver.h"
#include "config/ChangedGroupMask.h"
#include "dialogs/IpAddressCtrl.h"
#include "dialogs/Netconf.h"

namespace {
ServerInfo Device(uint16_t modelCode, const char* model, uint32_t addressMode)
{
    ServerInfo s = FakeDevice(model, "10.99.0.20", 0x2A);
    s.modelCode = modelCode;
    s.serialNumber = 42;
    s.netmask = inet_addr("255.255.0.0");
    s.gateway = inet_addr("10.99.0.1");
    s.dns1 = inet_addr("10.99.0.2");
    s.dns2 = inet_addr("10.99.0.3");
    s.addressMode = addressMode;
    std::strcpy(s.password, "pw");
    return s;
}

bool Ticked(wxWindow* d, int id)
{
    return static_cast<wxCheckBox*>(d->FindWindow(id))->GetValue();
}

bool Chosen(wxWindow* d, int id)
{
    return static_cast<wxRadioButton*>(d->FindWindow(id))->GetValue();
}

bool Shown(wxWindow* d, int id)
{
    return d->FindWindow(id)->IsShown();
}

bool Enabled(wxWindow* d, int id)
{
    return d->FindWindow(id)->IsEnabled();
}

CIPAddressCtrl* Address(wxWindow* d, int id)
{
    return static_cast<CIPAddressCtrl*>(d->FindWindow(id));
}

const int kBoxes[] = {1028, 1025, 1026, 1027, 1031, 1033};
const int kAddresses[] = {1000, 1001, 1003, 1008, 1009};
const int kRadios[] = {1004, 1030, 1150};
}  // namespace

TEST(ModifyIpDialog, NothingTickedWritesTheLoadedValuesBack)
{
    const ServerInfo device = Device(0x3C08, "ORV-350", 0x103);
    ServerInfo copy = device;
    CNetconfDlg dlg(&copy, 0);
    EXPECT_EQ(dlg.GetTitle(), "Modify IP Address");
    DialogRecorder hook;
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        EXPECT_EQ(d->FindWindow(1005)->GetLabel(), "ORV-350");
        EXPECT_EQ(d->FindWindow(1039)->GetLabel(), "00:40:8C:00:00:2A");
        EXPECT_EQ(d->FindWindow(1006)->GetLabel(), "00042");
        for (int id : kBoxes) {
            EXPECT_FALSE(Ticked(d, id)) << id;
            EXPECT_TRUE(Enabled(d, id) && Shown(d, id)) << id;
        }
        for (int id : kAddresses)
            EXPECT_FALSE(Enabled(d, id)) << id;
        for (int id : kRadios)
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(Chosen(d, 1150));  // 0x02 wins over 0x01
        EXPECT_EQ(d->FindWindow(1030)->GetLabel(), "DHCP");
        EXPECT_FALSE(Shown(d, 1114));
        EXPECT_FALSE(Shown(d, 1115));
        EXPECT_EQ(Address(d, 1000)->GetAddress(), ntohl(device.ipAddress));
        EXPECT_EQ(Address(d, 1009)->GetAddress(), ntohl(device.dns2));
        SaveScreenshot(d, "modify-ip.png");
        ClickOn(d->FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(hook.seen.size() == 1u);  // no message
    EXPECT_EQ(std::memcmp(&copy, &device, sizeof copy), 0);
}

TEST(ModifyIpDialog, AutoIpTickEnablesTheRadiosAndOkTakesTheChoice)
{
    const ServerInfo device = Device(0x3C08, "ORV-350", 0x100);
    ServerInfo copy = device;
    CNetconfDlg dlg(&copy, 0);
    DialogRecorder hook;
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        EXPECT_TRUE(Chosen(d, 1004));
        ClickOn(d->FindWindow(1028));
        EXPECT_TRUE(Ticked(d, 1028));
        for (int id : kRadios)
            EXPECT_TRUE(Enabled(d, id)) << id;
        ClickOn(d->FindWindow(1030));
        EXPECT_TRUE(Chosen(d, 1030));

        ClickOn(d->FindWindow(1025));  // "IP Address"
        EXPECT_TRUE(Enabled(d, 1000));
        EXPECT_FALSE(Enabled(d, 1001));
        Address(d, 1000)->ClearAddress();
        TypeInto(Address(d, 1000)->Field(0), "10.99.7.8");
        ClickOn(d->FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(copy.addressMode, 0x101u);
    EXPECT_EQ(copy.ipAddress, inet_addr("10.99.7.8"));
    EXPECT_EQ(copy.netmask, device.netmask);

    // Unticked again, the radios' choice is ignored.
    copy = device;
    CNetconfDlg again(&copy, kFieldAddressMode);
    result = RunDialog(again, hook, [&](wxDialog* d) {
        EXPECT_TRUE(Ticked(d, 1028));
        ClickOn(d->FindWindow(1150));
        ClickOn(d->FindWindow(1028));
        EXPECT_FALSE(Enabled(d, 1150));
        EXPECT_TRUE(Chosen(d, 1150));
        ClickOn(d->FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(copy.addressMode, 0x100u);
}

TEST(ModifyIpDialog, ModelsHideWhatTheyDoNotHave)
{
    struct Case {
        uint16_t code;
        const char* model;
        uint32_t mode;
        bool dns2, bootp;
        const char* dhcpLabel;
        int chosen;
        uint32_t modeAfterOk;  // AUTOIP ticked, radios untouched
    } cases[] = {
        {0x4B08, "KV4120", 0x3, false, false, "Enable", 1030, 0x3},
        {0x4B88, "KV4120-MM-SC-T", 0x2, false, false, "Enable", 1004, 0x2},
        {0x3C88, "ORV-350-MM-ST", 0x2, true, false, "DHCP", 1150, 0x2},  // hidden Bootp stays chosen
        {0x0570, "ORV-570", 0x1, true, true, "DHCP", 1030, 0x1},
    };
    DialogRecorder hook;
    for (const Case& c : cases) {
        ServerInfo copy = Device(c.code, c.model, c.mode);
        CNetconfDlg dlg(&copy, kFieldAddressMode);
        int result = RunDialog(dlg, hook, [&](wxDialog* d) {
            EXPECT_EQ(Shown(d, 1033), c.dns2) << c.model;
            EXPECT_EQ(Shown(d, 1009), c.dns2) << c.model;
            EXPECT_EQ(Shown(d, 1150), c.bootp) << c.model;
            EXPECT_EQ(d->FindWindow(1030)->GetLabel(), c.dhcpLabel) << c.model;
            EXPECT_TRUE(Chosen(d, c.chosen)) << c.model;
            EXPECT_TRUE(Enabled(d, 1004) && Enabled(d, 1030)) << c.model;
            ClickOn(d->FindWindow(wxID_OK));
        });
        EXPECT_EQ(result, wxID_OK) << c.model;
        EXPECT_EQ(copy.addressMode, c.modeAfterOk) << c.model;
    }
}

TEST(ModifyIpDialog, ImportModeShowsTheFileAndTicksItsFields)
{
    ServerInfo copy = Device(0x3C08, "ORV-350", 0);
    CNetconfDlg dlg(&copy, kFieldIpAddress | kFieldDns2 | kFieldAddressMode | 0x10);
    dlg.SetImportMode();
    DialogRecorder hook;
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        EXPECT_TRUE(Shown(d, 1114));
        EXPECT_TRUE(Shown(d, 1115));
        wxString text = d->FindWindow(1115)->GetLabel();
        text.Replace("\n", " ");  // wrapped to the dialog's width
        EXPECT_EQ(text, "This dialog displays the import file settings which will be applied to selected "
                        "server. You can make any modification before pressing \"OK\".");
        bool ticked[] = {true, true, false, false, false, true};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Ticked(d, kBoxes[i]), ticked[i]) << kBoxes[i];
        bool enabled[] = {true, false, false, false, true};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Enabled(d, kAddresses[i]), enabled[i]) << kAddresses[i];
        SaveScreenshot(d, "modify-ip-import.png");
        PressKey(WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST(ModifyIpDialog, RefusesTheFirstBadAddressAndCancelLeavesTheRecord)
{
    const ServerInfo device = Device(0x4B08, "KV4120", 0x1);
    ServerInfo copy = device;
    CNetconfDlg dlg(&copy, kFieldIpAddress | kFieldGateway | kFieldAddressMode);
    DialogRecorder hook;
    int result = RunDialog(dlg, hook, [&](wxDialog* d) {
        Address(d, 1000)->SetAddress(ntohl(inet_addr("10.1.2.255")));  // a host in /16, still refused
        Address(d, 1003)->SetAddress(ntohl(inet_addr("224.0.0.1")));
        ClickOn(d->FindWindow(1004));
        ClickOn(d->FindWindow(wxID_OK));
        auto boxes = MessagesSince(hook, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "IP address cannot be broadcast or multicast address");
        EXPECT_EQ(boxes[0].title, "Search Utility");
        EXPECT_FALSE(boxes[0].style & wxICON_MASK);  // no icon

        Address(d, 1000)->Field(3)->Clear();
        TypeInto(Address(d, 1000)->Field(3), "7");
        ClickOn(d->FindWindow(wxID_OK));
        boxes = MessagesSince(hook, 0);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, "Gateway cannot be broadcast or multicast address");
        EXPECT_EQ(Address(d, 1000)->GetAddress(), ntohl(inet_addr("10.1.2.7")));  // as the user left it
        ClickOn(d->FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(std::memcmp(&copy, &device, sizeof copy), 0);

    // The hidden second DNS server of a KV4120 is still checked.
    copy.dns2 = inet_addr("10.0.0.255");
    CNetconfDlg hidden(&copy, 0);
    size_t before = hook.seen.size();
    result = RunDialog(hidden, hook, [&](wxDialog* d) {
        ClickOn(d->FindWindow(wxID_OK));
        auto boxes = MessagesSince(hook, before);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "DNS2 IP cannot be broadcast or multicast address");
        d->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}
