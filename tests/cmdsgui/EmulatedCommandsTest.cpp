// The device commands against emulated switches on loopback addresses inside
// the test's own network namespace: the list comes from a stand-in search, the
// commands use the real device layer and job dialogs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/button.h>
#include <arpa/inet.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "CommandsSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrm.h"
#include "app/SearchDlg.h"
#include "app/orvListView.h"
#include "app/orvcfguiDoc.h"
#include "config/ConfigConverterTable.h"
#include "app/JobCommandsLogic.h"
#include "app/ConfigCommandsLogic.h"
#include "dialogs/ChangePasswdDlg.h"
#include "dialogs/Netconf.h"
#include "dialogs/InputPass.h"
#include "dialogs/IpAddressCtrl.h"
#include "dialogs/SendCMD.h"
#include "dialogs/SetEOTFlag.h"
#include "dialogs/SetFlagProcess.h"
#include "dialogs/SetPassword.h"
#include "dialogs/UnlockDlg.h"
#include "dialogs/UpgradeFirm.h"
#include "dialogs/WindowTurn.h"
#include "emulator/TcpDevice.h"
#include "kv4120/KV4120TestSupport.h"
#include "platform/ProtocolLimits.h"
#include "support/PrivateNetwork.h"

namespace {
constexpr uint16_t kKV4120 = 0x4B08;

// Holds the emulated switches of one test. A test starts its devices, lists them through
// SearchFor, selects rows and sends a menu command, then compares what the dialogs showed with
// what the switches received.
class EmulatedCommands : public testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        // Short waits keep the cases in which a switch stays silent or refuses from holding up the
        // run. They also have to stay well below the limits given to Pump, or a job dialog would
        // be closed before its work ended.
        Limits().connectMs = 500;
        Limits().replyMs = 300;
        Limits().recordWriteMs = 300;
        Limits().commitMs = 600;
    }
    void TearDown() override
    {
        // Runs after a failed assertion too. A test may have stopped its device already, so Stop
        // is called a second time here in that case.
        for (auto& device : devices_)
            device->Stop();
    }

    // An emulated KV4120 v1.4.1 at address, holding a record its converter reads.
    emu::TcpDevice& Start(const char* address)
    {
        devices_.push_back(std::make_unique<emu::TcpDevice>(address));
        const ConfigConverterEntry* row = FindConfigConverter(kKV4120, FirmwareVersion(1, 4, 1, 0));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return a reference. A missing row is recorded as a failure and the device then starts
        // with an empty record instead of a null being dereferenced.
        EXPECT_NE(row, nullptr);
        Record record = row ? ExampleRecord(*row) : Record{};
        // Set before Start, so that no client can connect and meet a switch without its record.
        devices_.back()->Configure([&](emu::TcpDeviceState& s) { s.record = record; });
        std::string why;
        EXPECT_TRUE(devices_.back()->Start(&why)) << why;
        return *devices_.back();
    }

    // As the stand-in search lists it (get-info gives firmware 1.4.1).
    static ServerInfo Listed(const char* address, uint8_t lastMacByte)
    {
        ServerInfo s = FakeDevice("KV4120", address, lastMacByte);
        s.modelCode = kKV4120;
        return s;
    }

    // Lists the one switch at address, selects it and exports its file to path.
    static void ExportTheListedSwitch(const char* address, const std::string& path)
    {
        SearchFor({Listed(address, 2)});
        SelectRows({0});
        FakeFiles::Install();
        FakeFiles::answers = {path};
        DialogRecorder hook;
        SendCommand(ID_EXPORT_CONFIG);
        ASSERT_EQ(hook.seen.size(), 1u);
        ASSERT_EQ(hook.seen[0].text, "Export configuration to file OK.");
    }

    // Held by pointer so that the references Start returns stay valid when a second device makes
    // the vector grow.
    std::vector<std::unique_ptr<emu::TcpDevice>> devices_;
};
}  // namespace

TEST_F(EmulatedCommands, ExportWritesTheSwitchsFilePrivately)
{
    Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    // Install empties the answers, so it has to come before they are set.
    FakeFiles::Install();
    TempFolder folder;
    FakeFiles::answers = {folder.File("kv")};  // typed without its extension
    DialogRecorder hook;
    SelectRows({0});
    SendCommand(ID_EXPORT_CONFIG);

    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].text, "Export configuration to file OK.");
    EXPECT_TRUE(hook.seen[0].style & wxICON_INFORMATION);
    ASSERT_EQ(FakeFiles::asked.size(), 1u);
    EXPECT_TRUE(FakeFiles::asked[0].save);
    std::string file = ReadText(folder.File("kv.ini"));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // the result is 0 when the file begins with this line and npos otherwise.
    EXPECT_EQ(file.rfind("[Lanterra Server Configuration File]\r\n", 0), 0u);
    EXPECT_NE(file.find("ModelName\tKV4120"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(folder.File("kv.ini").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds the device's passwords
}

TEST_F(EmulatedCommands, SetDefaultOnEveryDeviceThenTheRefreshSearches)
{
    emu::TcpDevice& first = Start("127.0.0.2");
    emu::TcpDevice& second = Start("127.0.0.3");
    SearchFor({Listed("127.0.0.2", 2), Listed("127.0.0.3", 3)});
    SelectRows({0, 1});

    DialogRecorder hook;
    // Yes to the refresh question, so that a search follows the job dialog.
    hook.messageAnswer = wxID_YES;
    bool closedWhenDone = false;
    hook.onShow = [&](wxDialog* d) {
        auto* jobs = dynamic_cast<CSendCmdDlg*>(d);
        if (!jobs)
            return;  // the search that the refresh starts ends by itself
        // Runs the event loop until the button reads "Close" or 3 seconds pass. The result is kept
        // for a check after the command, as the dialog is closed either way; otherwise the modal
        // SendCommand would not return.
        closedWhenDone = Pump(3000, [&] { return jobs->m_button->GetLabel() == "Close"; });
        PressButton(d, wxID_CANCEL);
    };
    // The refresh finds a third device.
    FakeNetwork::devices.push_back(Listed("127.0.0.4", 4));
    SendCommand(ID_SET_DEFAULT);
    EXPECT_TRUE(closedWhenDone);
    ASSERT_EQ(hook.seen.size(), 2u);
    EXPECT_NE(hook.seen[0].kind.find("CSendCmdDlg"), std::string::npos);
    EXPECT_EQ(hook.seen[1].text, "Do you want to refresh the Video or Lanterra Server information ?");
    EXPECT_TRUE(hook.seen[1].style & wxYES_NO);
    EXPECT_FALSE(hook.seen[1].style & wxICON_MASK);  // no icon
    EXPECT_EQ(Frame()->GetListView()->GetItemCount(), 2);  // the search waits for the handler to end

    // Only now does the event loop run again and take up the posted search, which brings the third
    // device into the list and a third dialog into the record.
    EXPECT_TRUE(Pump(4000, [] { return Frame()->GetListView()->GetItemCount() == 3; }));
    ASSERT_EQ(hook.seen.size(), 3u);
    EXPECT_NE(hook.seen[2].kind.find("CSearchDlg"), std::string::npos);
    // The braces make a list of one element, 41, not 41 elements. Comparing whole vectors shows
    // that the switch got this command once and no other.
    EXPECT_EQ(first.State().commands, std::vector<uint8_t>{41});
    EXPECT_EQ(second.State().commands, std::vector<uint8_t>{41});
}

TEST_F(EmulatedCommands, RefreshAnsweredNoLeavesTheList)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    SelectRows({0});
    DialogRecorder hook;
    hook.messageAnswer = wxID_NO;
    hook.onShow = [](wxDialog* d) {
        auto* jobs = dynamic_cast<CSendCmdDlg*>(d);
        // The null test comes first, so a dialog of another kind ends the wait at its limit
        // instead of being dereferenced.
        Pump(3000, [&] { return jobs && jobs->m_button->GetLabel() == "Close"; });
        PressButton(d, wxID_CANCEL);
    };
    // With nothing left to find, a search started by mistake would empty the list, and the count
    // of 1 checked below would fail.
    FakeNetwork::devices.clear();
    SendCommand(ID_CLEAR_PLUS30);
    // The list runs the calls posted to it in turn: a search posted by the
    // answer would run before this one.
    bool after = false;
    Frame()->GetListView()->CallAfter([&after] { after = true; });
    ASSERT_TRUE(Pump(10000, [&after] { return after; }));
    // The job dialog and the question; a search would have added its own dialog as a third.
    ASSERT_EQ(hook.seen.size(), 2u);
    EXPECT_EQ(Frame()->GetListView()->GetItemCount(), 1);
    EXPECT_EQ(device.State().commands, std::vector<uint8_t>{43});
}

TEST_F(EmulatedCommands, BiosSendsTheChosenImageToEverySwitch)
{
    emu::TcpDevice& first = Start("127.0.0.2");
    emu::TcpDevice& second = Start("127.0.0.3");
    SearchFor({Listed("127.0.0.2", 2), Listed("127.0.0.3", 3)});
    SelectRows({0, 1});
    TempFolder folder;
    // 3000 bytes are two pieces of 1024 and one of 952, so the upload also has to send a short
    // last piece.
    std::string image(3000, '\0');
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = char(i * 7);
    WriteText(folder.File("bios.rom"), image);
    FakeFiles::Install();
    // One answer for two switches: the file is asked for once and serves both. A second request
    // would find the list empty and count as Cancel.
    FakeFiles::answers = {folder.File("bios.rom")};

    DialogRecorder hook;
    hook.messageAnswer = wxID_NO;
    bool closedWhenDone = false;
    hook.onShow = [&](wxDialog* d) {
        auto* upgrade = dynamic_cast<CUpgradeFirmDlg*>(d);
        closedWhenDone = upgrade && Pump(5000, [&] { return upgrade->m_button->GetLabel() == "Close"; });
        PressButton(d, wxID_CANCEL);
    };
    SendCommand(ID_BIOS);
    EXPECT_TRUE(closedWhenDone);
    ASSERT_EQ(hook.seen.size(), 2u);
    EXPECT_NE(hook.seen[0].kind.find("CUpgradeFirmDlg"), std::string::npos);
    EXPECT_EQ(hook.seen[1].text, "Do you want to refresh the Video or Lanterra Server information ?");
    // Both switches must hold exactly one image, equal to the file byte for byte; the length is
    // compared first so that a short transfer is easy to tell from altered bytes.
    for (emu::TcpDevice* device : {&first, &second}) {
        std::vector<emu::TcpImage> images = device->State().images;
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].opcode, 37);  // BIOS
        EXPECT_EQ(images[0].received, image.size());
        EXPECT_EQ(std::string(images[0].bytes.begin(), images[0].bytes.end()), image);
    }
}

namespace {
// ChangeValue sets the text without sending a text event, so handlers that wait for one do not
// run. The id must belong to a text control of this dialog, as the cast is unchecked.
void SetText(wxDialog* d, int id, const char* text)
{
    static_cast<wxTextCtrl*>(d->FindWindow(id))->ChangeValue(text);
}

// A job dialog's button reads "Close" once its work has ended; then it is pressed.
template <class Dialog>
bool CloseWhenDone(wxDialog* d)
{
    // Gives false when the dialog is of another type or its work did not end within 5 seconds. The
    // button is pressed in both cases, so that the modal loop ends and the test can report the
    // failure instead of hanging.
    auto* jobs = dynamic_cast<Dialog*>(d);
    bool done = jobs && Pump(5000, [&] { return jobs->m_button->GetLabel() == "Close"; });
    PressButton(d, wxID_CANCEL);
    return done;
}

// Reduces the record to one string a dialog: the text for message boxes, the class name for other
// dialogs. Tests can then check the sequence of dialogs in one list.
std::vector<std::string> Texts(const DialogRecorder& hook)
{
    std::vector<std::string> texts;
    for (const SeenDialog& d : hook.seen)
        texts.push_back(d.kind == "message" ? d.text : d.kind);
    return texts;
}
}  // namespace

TEST_F(EmulatedCommands, ModifyIpSendsTheNewAddressAndTheRowShowsIt)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    SelectRows({0});
    DialogRecorder hook;
    hook.messageAnswer = wxID_YES;
    // The address goes in as a host-order number: 0x7F is 127 and the last byte is 9. The warning
    // and the final message are not CNetconfDlg and are answered by messageAnswer.
    hook.onShow = [](wxDialog* d) { ReviewWithNewAddress(d, 0x7F000009); };  // 127.0.0.9
    SendCommand(ID_MODIFY_IP);
    std::vector<std::string> texts = Texts(hook);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("CNetconfDlg"), std::string::npos);
    EXPECT_EQ(texts[1].rfind("Warning!\nSome or all of your Industrial Ethernet Switch's", 0), 0u);
    EXPECT_TRUE(hook.seen[1].style & wxICON_STOP);
    EXPECT_EQ(texts[2], "Modify IP OK.");
    EXPECT_EQ(Frame()->GetListView()->GetItemText(0, 1), "127.0.0.9");
    // The document keeps the address in network byte order, as inet_addr gives it, unlike the
    // host-order value typed into the dialog above.
    EXPECT_EQ(Doc()->m_serverList[0].ipAddress, inet_addr("127.0.0.9"));
    EXPECT_EQ(device.State().commits, 1);
}

TEST_F(EmulatedCommands, ModifyIpUnchangedOrAnsweredNoSendsNothing)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    SelectRows({0});
    for (bool change : {false, true}) {
        DialogRecorder hook;
        hook.messageAnswer = wxID_NO;
        hook.onShow = [change](wxDialog* d) {
            auto* netconf = dynamic_cast<CNetconfDlg*>(d);
            if (netconf && change)
                netconf->m_gatewayCtrl->SetAddress(0x7F0000FE);
            PressButton(d, wxID_OK);
        };
        SendCommand(ID_MODIFY_IP);
        EXPECT_EQ(hook.seen.size(), change ? 2u : 1u);  // the question only for a change
    }
    EXPECT_EQ(device.State().commits, 0);
    EXPECT_EQ(Frame()->GetListView()->GetItemText(0, 1), "127.0.0.2");
}

TEST_F(EmulatedCommands, ChangePasswordThenTheRowShowsTheNewState)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    SelectRows({0});
    {
        // The block ends this recorder's life before the second one below is created, so the two
        // are not active together and their counts stay apart.
        DialogRecorder hook;
        bool closed = false;
        hook.onShow = [&](wxDialog* d) {
            // The command shows two dialogs in turn, and the handler tells them apart by type: the
            // first takes the passwords, the second does the work and is closed when done.
            if (dynamic_cast<CChangePasswdDlg*>(d)) {
                SetText(d, CChangePasswdDlg::IDC_OLD_PASSWORD, "");
                SetText(d, CChangePasswdDlg::IDC_NEW_PASSWORD, "n3w");
                SetText(d, CChangePasswdDlg::IDC_CONFIRM_PASSWORD, "n3w");
                PressButton(d, wxID_OK);
            } else {
                closed = CloseWhenDone<CSetPasswordDlg>(d);
            }
        };
        SendCommand(ID_CHANGE_PASSWORD);
        EXPECT_TRUE(closed);
        ASSERT_EQ(hook.seen.size(), 2u);
    }
    EXPECT_EQ(device.State().password, "n3w");
    // The document's copy has to follow the switch's new password, or it would keep one that the
    // switch no longer has.
    EXPECT_STREQ(Doc()->m_serverList[0].password, "n3w");
    EXPECT_EQ(Frame()->GetListView()->GetItemText(0, 3), "Unlocked");

    // Cancelled in the first dialog: nothing follows.
    DialogRecorder cancel;
    cancel.onShow = [](wxDialog* d) { CancelDialog(d); };
    SendCommand(ID_CHANGE_PASSWORD);
    EXPECT_EQ(cancel.seen.size(), 1u);
}

TEST_F(EmulatedCommands, SetEotFlagPresetFromTheSettingsFile)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    SelectRows({0});
    const std::string settings = SettingsFilePath();
    // Without a settings file the first round shows the built-in preset, 40. The second round
    // writes the file first and must show its 12.
    std::remove(settings.c_str());
    for (const char* preset : {"40", "12"}) {
        if (std::string(preset) == "12")
            WriteText(settings, "[factory]\r\nEOTTime=12\r\n");
        DialogRecorder hook;
        hook.messageAnswer = wxID_NO;
        std::string shown;
        hook.onShow = [&](wxDialog* d) {
            if (dynamic_cast<CSetEOTFlagDlg*>(d)) {
                shown = static_cast<wxTextCtrl*>(d->FindWindow(CSetEOTFlagDlg::IDC_BURN_HOURS))->GetValue().ToStdString();
                // Only the second round alters the dialog. The first accepts 40 as shown, which
                // leads to the pair {256, 40}; the second clears the box and types 30, which leads
                // to {7, 30}.
                if (shown == "12") {
                    auto* box = static_cast<wxCheckBox*>(d->FindWindow(CSetEOTFlagDlg::IDC_EOT_FLAG));
                    box->SetValue(false);
                    SetText(d, CSetEOTFlagDlg::IDC_BURN_HOURS, "30");
                }
                PressButton(d, wxID_OK);
            } else {
                CloseWhenDone<CSetFlagProcessDlg>(d);
            }
        };
        SendCommand(ID_SET_EOT_FLAG);
        EXPECT_EQ(shown, preset);
        EXPECT_EQ(Texts(hook).back(), "Do you want to refresh the Video or Lanterra Server information ?");
    }
    // The user's choice is not written back.
    EXPECT_EQ(ReadText(settings), "[factory]\r\nEOTTime=12\r\n");
    // Removed again so that the 12 does not become the preset in a later test.
    std::remove(settings.c_str());
    using Flags = std::vector<std::pair<uint32_t, uint32_t>>;
    // The switch lists what it received in order of arrival, so this checks both rounds, their
    // order and that nothing else was sent.
    EXPECT_EQ(device.State().flags, (Flags{{256, 40}, {7, 30}}));
}

TEST_F(EmulatedCommands, ImportOfAnExportedFileAfterTheReview)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    TempFolder folder;
    ExportTheListedSwitch("127.0.0.2", folder.File("kv.ini"));
    // Taken after the export, so that the check below counts only what the import commits.
    int commits = device.State().commits;
    // The chooser is still the one installed by the export helper, whose own answer has been used
    // up.
    FakeFiles::answers = {folder.File("kv.ini")};
    DialogRecorder hook;
    bool importMode = false;
    hook.onShow = [&](wxDialog* d) {
        // The import reuses the Modify IP dialog for its review. The flag is copied while the
        // dialog is open and checked after the command has returned.
        if (auto* netconf = dynamic_cast<CNetconfDlg*>(d))
            importMode = netconf->m_importMode;
        PressButton(d, wxID_OK);
    };
    SendCommand(ID_IMPORT_CONFIG);
    EXPECT_TRUE(importMode);
    std::vector<std::string> texts = Texts(hook);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("CNetconfDlg"), std::string::npos);
    EXPECT_EQ(texts[1], "Import process is done!");
    EXPECT_EQ(device.State().commits, commits + 1);
    EXPECT_EQ(Frame()->GetListView()->GetItemText(0, 1), "127.0.0.2");  // the list keeps the old settings
}

TEST_F(EmulatedCommands, UnlockKeepsThePasswordUntilTheNextSearch)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    // Changes the running switch, so a login now needs this password, while the list still knows
    // the switch only as locked.
    device.Configure([](emu::TcpDeviceState& s) { s.password = "secret"; });
    ServerInfo locked = Listed("127.0.0.2", 2);
    locked.flags = kServerFlagLocked;
    SearchFor({locked});
    SelectRows({0});
    EXPECT_EQ(Frame()->GetListView()->GetItemText(0, 3), "Locked");
    DialogRecorder hook;
    bool closed = false;
    // The first dialog asks for the password, and what follows it is the dialog that does the
    // unlocking; its button is pressed once it reads "Close".
    hook.onShow = [&](wxDialog* d) {
        if (dynamic_cast<CInputPassDlg*>(d)) {
            SetText(d, CInputPassDlg::IDC_PASSWORD, "secret");
            PressButton(d, wxID_OK);
        } else {
            closed = CloseWhenDone<CUnlockDlg>(d);
        }
    };
    SendCommand(ID_UNLOCK);
    EXPECT_TRUE(closed);
    EXPECT_STREQ(Doc()->m_serverList[0].password, "secret");
    EXPECT_EQ(Frame()->GetListView()->GetItemText(0, 3), "Unlocked");
}

// An import that cannot reach the switch, log in or read its record says so,
// with the export's text, rather than ending without a word.
TEST_F(EmulatedCommands, ImportOfASwitchThatCannotBeReachedSaysSo)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    TempFolder folder;
    // The file must be exported while the switch still answers, before the first fault is set.
    ExportTheListedSwitch("127.0.0.2", folder.File("kv.ini"));
    // The stopped case has to stay last, because the loop does not start the device again. A new
    // fault replaces the one before it, and the last case sets an empty one, so there only the
    // missing listener counts.
    const struct {
        const char* name;
        emu::TcpFaultSpec fault;
        bool stopped;
    } cases[] = {
        {"the record never comes", {emu::TcpFault::Silence, 0x08}, false},
        {"the login is refused", {emu::TcpFault::WrongStatus, 0x00, 0}, false},
        {"nothing listens any more", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.SetFault(c.fault);
        if (c.stopped)
            device.Stop();
        FakeFiles::answers = {folder.File("kv.ini")};
        DialogRecorder hook;
        hook.onShow = [](wxDialog* d) { PressButton(d, wxID_OK); };
        SendCommand(ID_IMPORT_CONFIG);
        std::vector<std::string> texts = Texts(hook);
        // The review still comes first in all three cases; the failure shows only after it was
        // accepted.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NE(texts[0].find("CNetconfDlg"), std::string::npos);
        EXPECT_EQ(texts[1], "Your IP address is not accessable for this Lanterra Server.");
        EXPECT_TRUE(hook.seen[1].style & wxICON_INFORMATION);
    }
    // The switch's state can still be read after Stop. Zero covers the export as well as the three
    // imports.
    EXPECT_EQ(device.State().commits, 0);
}

namespace {
// A Yes/No box left with Escape or the window manager's close answers No: the
// question's action never runs (real keys and a real close request).
using QuestionBoxes = EmulatedCommands;
const BoxDismissal kDismissals[] = {BoxDismissal::EscapeKey, BoxDismissal::WindowManagerClose};
}  // namespace

TEST_F(QuestionBoxes, ModifyIpQuestionLeftWritesNothing)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    SelectRows({0});
    for (BoxDismissal how : kDismissals) {
        SCOPED_TRACE(DismissalName(how));
        DialogRecorder hook;
        hook.onShow = [](wxDialog* d) { ReviewWithNewAddress(d, 0x7F000009); };  // 127.0.0.9
        // Boxes go to this handler instead of being answered by messageAnswer, so the box is
        // really on screen when it is dismissed.
        hook.onBox = [how](wxDialog* box) {
            if (how == BoxDismissal::EscapeKey)
                SaveScreenshot(box, "modify-ip-question.png");
            DismissBox(box, how);
        };
        SendCommand(ID_MODIFY_IP);
        std::vector<std::string> texts = Texts(hook);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NE(texts[0].find("CNetconfDlg"), std::string::npos);
        EXPECT_EQ(texts[1], ConfigText::kModifyIpQuestion);
    }
    // Each run read the record, and nothing was written after it.
    EXPECT_EQ(device.Connections().size(), 2u);
    EXPECT_EQ(device.State().commits, 0);
    EXPECT_TRUE(device.State().addressSettings.empty());
    EXPECT_EQ(Frame()->GetListView()->GetItemText(0, 1), "127.0.0.2");
}

TEST_F(QuestionBoxes, RefreshQuestionLeftStartsNoSearch)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    TempFolder folder;
    WriteText(folder.File("fw.rom"), std::string(2000, 'f'));
    // Added after the search, so the list has one row. A refresh started by mistake would list
    // two, and the count of 1 checked in the loop would fail.
    FakeNetwork::devices.push_back(Listed("127.0.0.3", 3));  // what a refresh would list
    for (BoxDismissal how : kDismissals) {
        SCOPED_TRACE(DismissalName(how));
        SelectRows({0});
        FakeFiles::Install();
        FakeFiles::answers = {folder.File("fw.rom")};
        DialogRecorder hook;
        // Closes the upload dialog only after its work ended, as the refresh question comes after
        // it.
        hook.onShow = [](wxDialog* d) { CloseWhenDone<CUpgradeFirmDlg>(d); };
        hook.onBox = [how](wxDialog* box) { DismissBox(box, how); };
        SendCommand(ID_UPGRADE);
        // A refresh's search is posted to the list view: a call posted there
        // after it runs after it.
        bool after = false;
        CallInTurn(Frame()->GetListView(), [&after] { after = true; });
        // Once this flag is set, a search posted earlier would have had its turn, so the checks
        // below cannot pass merely by being too early.
        EXPECT_TRUE(Pump(10000, [&after] { return after; }));
        std::vector<std::string> texts = Texts(hook);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NE(texts[0].find("CUpgradeFirmDlg"), std::string::npos);
        EXPECT_EQ(texts[1], kRefreshQuestion);
        EXPECT_EQ(Frame()->GetListView()->GetItemCount(), 1);
    }
    // One image a round: leaving the question stops only the refresh, not the upload before it.
    EXPECT_EQ(device.State().images.size(), 2u);
}

TEST_F(QuestionBoxes, ReplaceQuestionLeftKeepsTheFile)
{
    emu::TcpDevice& device = Start("127.0.0.2");
    SearchFor({Listed("127.0.0.2", 2)});
    SelectRows({0});
    TempFolder folder;
    // The text is not a valid export, so any overwriting would show in the comparison at the end.
    WriteText(folder.File("kv.ini"), "kept\r\n");
    for (BoxDismissal how : kDismissals) {
        SCOPED_TRACE(DismissalName(how));
        FakeFiles::Install();
        FakeFiles::answers = {folder.File("kv")};  // gains ".ini", which exists; then Cancel
        DialogRecorder hook;
        hook.onBox = [how](wxDialog* box) { DismissBox(box, how); };
        SendCommand(ID_EXPORT_CONFIG);
        EXPECT_EQ(Texts(hook), std::vector<std::string>{folder.File("kv.ini") +
                                                        " already exists.\nDo you want to replace it?"});
        // The first request is answered with the name, the second finds the answers used up and
        // counts as Cancel, which ends the command.
        EXPECT_EQ(FakeFiles::asked.size(), 2u);  // the file dialog again, as after No
    }
    EXPECT_EQ(ReadText(folder.File("kv.ini")), "kept\r\n");
    // The switch is not contacted until a file name is settled, so leaving the question in both
    // rounds leaves no connection at all.
    EXPECT_TRUE(device.Connections().empty());
}
