// The device commands' own steps with stand-in device calls: the job commands'
// access check, the web console's address, the import file's checks, the
// failure texts and the routes around the exchanges.
#include <arpa/inet.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "CommandsSupport.h"
#include "app/CommandIds.h"
#include "app/ConvertRecordDlg.h"
#include "app/MainFrm.h"
#include "app/orvListView.h"
#include "app/orvcfguiDoc.h"
#include "device/ConfigImportError.h"
#include "device/VideoConfigTransfer.h"
#include "dialogs/LoginIDPwd.h"
#include "tests/support/EditedFile.h"

namespace {
std::vector<std::string> urls;
int deviceCalls = 0;
int httpExports = 0;
std::string lastUser;

// Every configuration call of the device layer stands in and counts, from zero
// (the binary may run all its tests in one process).
void StandInConfigCalls()
{
    urls.clear();
    deviceCalls = 0;
    httpExports = 0;
    lastUser.clear();
    DeviceAccess& d = Devices();
    d.readServerConfig = [](ServerInfo*, void*) { ++deviceCalls; return -1; };
    d.exportConfig = [](ServerInfo*, const char*) { ++deviceCalls; return -1; };
    d.exportConfigHttp = [](const ServerInfo*, const char*) { ++deviceCalls; return -2; };
    d.importConfig = [](ServerInfo*, ServerInfo*, const char*) { ++deviceCalls; return 0; };
    d.importConfigHttp = [](const ServerInfo*, const char*) { ++deviceCalls; return 0; };
    d.modifyServerAddress = [](ServerInfo*, ServerInfo*, void*) { ++deviceCalls; return 0; };
    d.openUrl = [](const char* url) {
        urls.push_back(url);
        return true;
    };
}

ServerInfo WithFlags(ServerInfo s, uint8_t flags)
{
    s.flags = flags;
    return s;
}

const char kLocked[] = "00:40:8C:00:00:02 is password protected.\n Please select \"unlock\" function to get the rights.";
}  // namespace

TEST(StandInCommands, AccessCheckRefusesTheWholeJobCommand)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.1", 0x01), WithFlags(FakeDevice("ORV-350", "10.99.0.2", 0x02), 0x01),
               FakeDevice("KV4120", "10.99.0.3", 0x03)});
    StandInConfigCalls();
    FakeFiles::Install();
    SelectRows({0, 1, 2});
    struct Case {
        int command;
        const char* text;
    } cases[] = {
        {ID_SET_DEFAULT, kLocked}, {ID_CLEAR_PLUS30, kLocked}, {ID_UPGRADE, kLocked}, {ID_BIOS, kLocked},
        {ID_FB_BIN, kLocked},      {ID_PLUS30, kLocked},       {ID_SET_EOT_FLAG, kLocked},
    };
    for (const Case& c : cases) {
        DialogRecorder hook;
        SendCommand(c.command);
        ASSERT_EQ(hook.seen.size(), 1u) << c.command;  // no grid (switches only), no file, no job dialog
        EXPECT_EQ(hook.seen[0].kind, "message");
        EXPECT_EQ(hook.seen[0].text, c.text);
        EXPECT_TRUE(hook.seen[0].style & wxICON_STOP);
    }
    EXPECT_TRUE(FakeFiles::asked.empty());

    // A device that refuses this host is named as not accessible, even if locked too.
    Doc()->m_serverList[1].flags = 0x03;
    DialogRecorder hook;
    SendCommand(ID_SET_DEFAULT);
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].text, "00:40:8C:00:00:02 is not accessable!");
    EXPECT_EQ(deviceCalls, 0);
}

TEST(StandInCommands, ImageCommandsAskForTheirFileAfterTheCheck)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.1", 0x01), FakeDevice("KV4120", "10.99.0.3", 0x03)});
    FakeFiles::Install();
    SelectRows({0, 1});
    for (int command : {ID_UPGRADE, ID_BIOS, ID_FB_BIN, ID_PLUS30}) {
        DialogRecorder hook;
        SendCommand(command);  // the stand-in chooser cancels: no job, no question
        EXPECT_TRUE(hook.seen.empty()) << command;
    }
    ASSERT_EQ(FakeFiles::asked.size(), 4u);
    EXPECT_EQ(FakeFiles::asked[0].defaultExtension, "rom");
    EXPECT_EQ(FakeFiles::asked[2].defaultExtension, "bin");
    EXPECT_EQ(FakeFiles::asked[3].filter, "Plus30 files (*.p30)|*.p30|All files (*.*)|*");
    EXPECT_FALSE(FakeFiles::asked[3].save);
}

// A listed device at an address no device can have: each command on it, and a
// video server's selection action, says so and asks nothing of any device.
TEST(StandInCommands, CommandsOnAnUnusableAddressSayItIsNotUsable)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20), FakeDevice("ORV-350", "0.0.0.0", 0x21),
               FakeDevice("Kamio VS-100", "255.255.255.255", 0x22, kServerKindVideoServer)});
    StandInConfigCalls();
    FakeFiles::Install();
    Devices().fetchServerInfoText = [](ServerInfo*) { ++deviceCalls; return 0; };
    const size_t entries = FakeNetwork::netEntriesSet.size();
    const std::string notUsable[] = {"00:40:8C:00:00:21 has the IP address 0.0.0.0, which is not usable.",
                                     "00:40:8C:00:00:22 has the IP address 255.255.255.255, which is not usable."};
    const int commands[] = {ID_UPGRADE,       ID_BIOS,          ID_FB_BIN,          ID_PLUS30,
                            ID_SET_EOT_FLAG,  ID_SET_DEFAULT,   ID_CLEAR_PLUS30,    ID_MODIFY_IP,
                            ID_EXPORT_CONFIG, ID_IMPORT_CONFIG, ID_CHANGE_PASSWORD, ID_UNLOCK,
                            ID_WEB_CONSOLE};
    for (int row : {1, 2}) {
        for (int command : commands) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", command " << command);
            // The job commands refuse the whole selection for it.
            SelectRows(ActsOnSelection(command) ? std::vector<int>{0, row} : std::vector<int>{row});
            DialogRecorder hook;
            SendCommand(command);
            ASSERT_EQ(hook.seen.size(), 1u);
            EXPECT_EQ(hook.seen[0].text, notUsable[row - 1]);
            EXPECT_TRUE(hook.seen[0].style & wxICON_STOP);
        }
    }
    SelectRows({2});
    DialogRecorder hook;
    Frame()->GetListView()->OnSelectDevice();
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].text, notUsable[1]);
    EXPECT_EQ(deviceCalls, 0);
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(FakeFiles::asked.empty());
    EXPECT_EQ(FakeNetwork::netEntriesSet.size(), entries);
}

TEST(StandInCommands, WebConsoleOpensTheDevicesPage)
{
    ServerInfo video = FakeDevice("Kamio VS-100", "10.99.0.5", 0x05, kServerKindVideoServer);
    video.webPort = 8080;
    ServerInfo sw = FakeDevice("ORV-350", "10.99.0.20", 0x20);
    sw.webPort = 8080;
    SearchFor({sw, video});
    StandInConfigCalls();
    size_t entries = FakeNetwork::netEntriesSet.size();
    SelectRows({0});
    SendCommand(ID_WEB_CONSOLE);
    SelectRows({1});
    SendCommand(ID_WEB_CONSOLE);
    EXPECT_EQ(urls, (std::vector<std::string>{"http://10.99.0.20", "http://10.99.0.5:8080"}));
    EXPECT_EQ(FakeNetwork::netEntriesSet.size(), entries);  // no route for the browser
}

// The file dialogs open in the home folder, then where the last file was
// chosen in this run; never in the folder the program was started from.
TEST(StandInCommands, FileDialogsOpenAtHomeThenInTheLastFolder)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20)});
    StandInConfigCalls();
    TempFolder folder;
    const std::string home(wxGetHomeDir().fn_str());
    ASSERT_NE(home, std::string(wxGetCwd().fn_str()));
    {
        // The real dialog, cancelled by the recorder.
        DialogRecorder hook;
        SendCommand(ID_EXPORT_CONFIG);
        ASSERT_EQ(hook.seen.size(), 1u);
        EXPECT_EQ(hook.seen[0].kind, "file");
        EXPECT_EQ(hook.seen[0].folder, home);
    }
    FakeFiles::Install();
    FakeFiles::answers = {"", folder.File("out.ini"), ""};
    DialogRecorder hook;
    for (int i = 0; i < 3; ++i)
        SendCommand(i == 1 ? ID_EXPORT_CONFIG : ID_IMPORT_CONFIG);
    ASSERT_EQ(FakeFiles::asked.size(), 3u);
    EXPECT_EQ(FakeFiles::folders[0], home);         // a cancel notes nothing
    EXPECT_EQ(FakeFiles::folders[1], home);
    EXPECT_EQ(FakeFiles::folders[2], folder.path);  // where the export went
    // The document's Save As opens there too.
    DialogRecorder save;
    SendCommand(ID_FILE_SAVE);
    ASSERT_EQ(save.seen.size(), 1u);
    EXPECT_EQ(save.seen[0].title, "Save As");
    EXPECT_EQ(save.seen[0].folder, folder.path);
    // A folder removed since it was last used: the next dialog opens at home.
    TempFolder gone;
    FakeFiles::answers = {gone.File("out.ini"), ""};
    FakeFiles::folders.clear();
    SendCommand(ID_EXPORT_CONFIG);
    std::filesystem::remove_all(gone.path);
    SendCommand(ID_IMPORT_CONFIG);
    ASSERT_EQ(FakeFiles::folders.size(), 2u);
    EXPECT_EQ(FakeFiles::folders[1], home);
}

// Without a browser the toolkit only names a leftover system error; the
// command says what is missing and where the page is.
TEST(StandInCommands, WebConsoleWithoutABrowserNamesTheAddress)
{
    ServerInfo sw = FakeDevice("ORV-350", "10.99.0.20", 0x20);
    SearchFor({sw});
    Devices().openUrl = DefaultDeviceAccess().openUrl;
    // A desktop that knows no browser, whatever this machine has. Not
    // XDG_DATA_DIRS: the toolkit took the data folders as the window started,
    // and its file-type database, read on first use, would stay empty for
    // every later test in this process (no icon of a file dialog would load).
    TempFolder empty;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "PATH"})
        setenv(name, empty.path.c_str(), 1);
    unsetenv("BROWSER");
    DialogRecorder hook;
    hook.onShow = [](wxDialog* d) { d->EndModal(wxID_OK); };  // the toolkit's log dialog
    SelectRows({0});
    SendCommand(ID_WEB_CONSOLE);
    // The toolkit shows what it logged in a box or dialog of its own at idle
    // time, which a loop that only yields never reaches: flushed here.
    Settle();
    wxLog::FlushActive();
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].text, "No web browser is set up on this computer.\nOpen http://10.99.0.20 in a web browser.");
    EXPECT_TRUE(hook.seen[0].style & wxICON_WARNING);
}

TEST(StandInCommands, ImportRefusesABadFileBeforeAnyExchange)
{
    SearchFor({FakeDevice("ORV-350-MM-SC", "10.99.0.20", 0x20)});
    StandInConfigCalls();
    FakeFiles::Install();
    TempFolder folder;
    WriteText(folder.File("header.ini"), "[Lanterra Server Config]\r\nModelName\tORV-350-MM-SC\r\n");
    WriteText(folder.File("model.ini"), "[Lanterra Server Configuration File]\r\nModelName\tKV4120\r\n");
    // Cut short before its end line, and saved as UTF-16: each says so.
    const std::string whole = "[Lanterra Server Configuration File]\r\nModelName\tORV-350-MM-SC\r\n"
                              "IPAddress\t10.99.0.21\r\n\r\n# ----------End of File----------\r\n";
    WriteText(folder.File("cut.ini"), edited::CutInHalf(whole));
    WriteText(folder.File("utf16.ini"), edited::AsUtf16(whole));
    FakeFiles::answers = {folder.File("header.ini"), folder.File("model.ini"), folder.File("missing.ini"),
                          folder.File("cut.ini"), folder.File("utf16.ini")};
    size_t entries = FakeNetwork::netEntriesSet.size();
    DialogRecorder hook;
    SelectRows({0});
    for (int i = 0; i < 5; ++i)
        SendCommand(ID_IMPORT_CONFIG);
    ASSERT_EQ(hook.seen.size(), 5u);
    EXPECT_EQ(hook.seen[0].text, "File format error.");
    EXPECT_EQ(hook.seen[1].text, "Model type mismatch !");
    EXPECT_EQ(hook.seen[2].text, "File format error.");
    EXPECT_EQ(hook.seen[3].text, ConfigImportErrorMessage(kImportErrFileCut));
    EXPECT_EQ(hook.seen[4].text, ConfigImportErrorMessage(kImportErrNotPlainText));
    for (const SeenDialog& d : hook.seen)
        EXPECT_TRUE(d.style & wxICON_STOP);
    ASSERT_EQ(FakeFiles::asked.size(), 5u);
    EXPECT_FALSE(FakeFiles::asked[0].save);
    EXPECT_EQ(FakeFiles::asked[0].filter, "ini files (*.ini)|*.ini|All files (*.*)|*");
    EXPECT_EQ(FakeNetwork::netEntriesSet.size(), entries);
    EXPECT_EQ(deviceCalls, 0);
}

TEST(StandInCommands, FailuresShowTheirTextAndRemoveTheRoute)
{
    ServerInfo video = FakeDevice("Kamio VS-100", "10.99.0.5", 0x05, kServerKindVideoServer);
    video.modelCode = 0x1280;
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20), video});
    StandInConfigCalls();
    FakeFiles::Install();
    TempFolder folder;
    const uint32_t sw = inet_addr("10.99.0.20"), vs = inet_addr("10.99.0.5");

    struct Case {
        int command;
        int row;
        std::vector<std::string> texts;
        uint32_t routeRemoved;
    } cases[] = {
        {ID_MODIFY_IP, 0, {"Your IP address is not accessable for this Lanterra Server."}, sw},
        {ID_EXPORT_CONFIG, 0, {"Your IP address is not accessable for this Lanterra Server."}, sw},
        // Refused web credentials: the text, then the login dialog, cancelled.
        {ID_EXPORT_CONFIG, 1, {"Error Username or Password. "}, vs},
    };
    for (const Case& c : cases) {
        FakeFiles::answers = {folder.File("out.ini")};
        FakeNetwork::netEntriesSet.clear();
        FakeNetwork::netEntriesDeleted.clear();
        FakeNetwork::routesDeleted.clear();
        DialogRecorder hook;
        hook.onShow = [](wxDialog* d) { CancelDialog(d); };  // the login: cancelled
        SelectRows({c.row});
        SendCommand(c.command);
        std::vector<std::string> texts;
        for (const SeenDialog& d : hook.seen)
            if (d.kind == "message")
                texts.push_back(d.text);
        EXPECT_EQ(texts, c.texts) << c.command;
        EXPECT_EQ(FakeNetwork::netEntriesSet, std::vector<uint32_t>{c.routeRemoved});
        EXPECT_EQ(FakeNetwork::netEntriesDeleted, std::vector<uint32_t>{c.routeRemoved});
        EXPECT_EQ(FakeNetwork::routesDeleted, std::vector<uint32_t>{c.routeRemoved});
    }
    EXPECT_EQ(deviceCalls, 3);
}

// A file this computer cannot write is named with its reason, before the
// device is asked for anything; one that failed only as it was written (the
// device layer's kExportFileFailed) is named too, never the device.
TEST(StandInCommands, ExportThatCannotWriteItsFileSaysWhy)
{
    SearchFor({FakeDevice("ORV-350", "10.99.0.20", 0x20)});
    StandInConfigCalls();
    Devices().exportConfig = [](ServerInfo*, const char*) {
        ++deviceCalls;
        return kExportFileFailed;
    };
    FakeFiles::Install();
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.File("locked").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.File("dir.ini").c_str(), 0755), 0);
    const std::string tooLong = folder.File(std::string(252, 'n') + ".ini");
    const struct {
        std::string path;
        bool asOtherUser;  // root may write any folder
        const char* reason;
        int deviceCalls;
    } cases[] = {
        {folder.File("locked/out.ini"), true, "Permission denied", 0},
        {tooLong, false, "File name too long", 0},
        {folder.File("dir.ini"), false, "Is a directory", 0},
        {folder.File("late.ini"), false, "it could not be written in full", 1},
    };
    SelectRows({0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        deviceCalls = 0;
        FakeNetwork::netEntriesSet.clear();
        FakeNetwork::netEntriesDeleted.clear();
        FakeFiles::answers = {c.path};
        DialogRecorder hook;
        // The effective user of the window's thread only; the saved one brings root back.
        if (c.asOtherUser) {
            ASSERT_EQ(syscall(SYS_setresuid, -1, 65534, -1), 0);
        }
        SendCommand(ID_EXPORT_CONFIG);
        if (c.asOtherUser) {
            ASSERT_EQ(syscall(SYS_setresuid, -1, 0, -1), 0);
        }
        ASSERT_EQ(hook.seen.size(), 1u);
        EXPECT_EQ(hook.seen[0].text, "The file " + c.path + " could not be written: " + c.reason + ".");
        EXPECT_TRUE(hook.seen[0].style & wxICON_STOP);
        EXPECT_EQ(deviceCalls, c.deviceCalls);
        EXPECT_EQ(FakeNetwork::netEntriesSet.size(), size_t(c.deviceCalls));  // a route only for the exchange
        EXPECT_EQ(FakeNetwork::netEntriesDeleted, FakeNetwork::netEntriesSet);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 2);  // nothing left behind
    deviceCalls = 0;
}

TEST(StandInCommands, ConvertFilesRunsTheConversionDialog)
{
    DialogRecorder hook;
    hook.onShow = [](wxDialog* d) { d->EndModal(wxID_CANCEL); };
    SendCommand(ID_CONVERT_FILES);
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].title, "Convert PES To AVI");
    EXPECT_NE(hook.seen[0].kind.find("CConvertRecordDlg"), std::string::npos);
}

namespace {
void PressOkWithLogin(wxDialog* d, const char* user, const char* password)
{
    static_cast<wxTextCtrl*>(d->FindWindow(CLoginIDPwdDlg::IDC_USERNAME))->ChangeValue(user);
    static_cast<wxTextCtrl*>(d->FindWindow(CLoginIDPwdDlg::IDC_PASSWORD))->ChangeValue(password);
    PressButton(d, wxID_OK);
}
}  // namespace

TEST(StandInCommands, VideoExportAsksForCredentialsUntilTheyPass)
{
    ServerInfo video = FakeDevice("Kamio VS-100", "10.99.0.5", 0x05, kServerKindVideoServer);
    video.modelCode = 0x1288;
    SearchFor({video});
    StandInConfigCalls();
    // Refused twice, then accepted with what the second login gave.
    Devices().exportConfigHttp = [](const ServerInfo* s, const char*) {
        lastUser = s->webUser;
        return ++httpExports < 3 ? -2 : 0;
    };
    FakeFiles::Install();
    TempFolder folder;
    FakeFiles::answers = {folder.File("a.ini"), folder.File("b.ini"), folder.File("c.ini")};
    {
        DialogRecorder hook;
        int logins = 0;
        hook.onShow = [&](wxDialog* d) { PressOkWithLogin(d, ++logins == 1 ? "first" : "admin", "pw"); };
        SelectRows({0});
        SendCommand(ID_EXPORT_CONFIG);

        std::vector<std::string> texts;
        for (const SeenDialog& d : hook.seen)
            texts.push_back(d.kind == "message" ? d.text : "login");
        EXPECT_EQ(texts, (std::vector<std::string>{"Error Username or Password. ", "login", "Error Username or Password. ",
                                                   "login", "Kamio Export Parameters to file OK."}));
        EXPECT_EQ(FakeFiles::asked.size(), 3u);  // the file dialog again after each login
        EXPECT_EQ(lastUser, "admin");
        EXPECT_STREQ(Doc()->m_serverList[0].webUser, "admin");  // kept for the next export
        // Each run removed its own entry.
        EXPECT_EQ(FakeNetwork::netEntriesDeleted.size(), FakeNetwork::netEntriesSet.size());
    }  // one recorder at a time: each one runs its onShow

    // Cancel at the login ends with the route removed and no further message.
    httpExports = 0;
    FakeFiles::answers = {folder.File("d.ini")};
    DialogRecorder cancel;
    cancel.onShow = [](wxDialog* d) { CancelDialog(d); };
    SendCommand(ID_EXPORT_CONFIG);
    ASSERT_EQ(cancel.seen.size(), 2u);
    EXPECT_EQ(cancel.seen[0].text, "Error Username or Password. ");
}

TEST(StandInCommands, VideoImportAsksForCredentialsEveryTime)
{
    ServerInfo video = FakeDevice("Kamio VS-100", "10.99.0.5", 0x05, kServerKindVideoServer);
    video.modelCode = 0x1280;
    SearchFor({video});
    StandInConfigCalls();
    FakeFiles::Install();
    TempFolder folder;
    WriteText(folder.File("vs.ini"), "anything: the device reads it\n");
    size_t entries = FakeNetwork::netEntriesSet.size();
    SelectRows({0});
    {
        FakeFiles::answers = {folder.File("vs.ini")};
        DialogRecorder cancel;
        cancel.onShow = [](wxDialog* d) { CancelDialog(d); };
        SendCommand(ID_IMPORT_CONFIG);
        EXPECT_EQ(cancel.seen.size(), 1u);  // the login only
        EXPECT_EQ(deviceCalls, 0);
    }
    FakeFiles::answers = {folder.File("vs.ini")};
    DialogRecorder hook;
    hook.onShow = [](wxDialog* d) { PressOkWithLogin(d, "viewer", "web pw"); };
    SendCommand(ID_IMPORT_CONFIG);
    ASSERT_EQ(hook.seen.size(), 2u);
    EXPECT_EQ(hook.seen[1].text, "Kamio Config File Import Success");
    EXPECT_EQ(deviceCalls, 1);
    EXPECT_STREQ(Doc()->m_serverList[0].webPassword, "web pw");
    EXPECT_EQ(FakeNetwork::netEntriesSet.size(), entries);  // no route on this path
}

TEST(StandInCommands, UpgradeShowsTheLoginGridForVideoServersOnly)
{
    ServerInfo video = FakeDevice("Kamio VS-100", "10.99.0.5", 0x05, kServerKindVideoServer);
    video.modelCode = 0x1280;
    ServerInfo switch88 = FakeDevice("ORV-4B", "10.99.0.6", 0x06);
    switch88.modelCode = 0x4B88;  // counts as a video server by its code
    SearchFor({video, FakeDevice("ORV-350", "10.99.0.20", 0x20), switch88});
    FakeFiles::Install();
    struct Case {
        std::vector<int> rows;
        bool grid;
    } cases[] = {{{1}, false}, {{0, 1}, true}, {{1, 2}, true}};
    for (const Case& c : cases) {
        SelectRows(c.rows);
        DialogRecorder hook;
        hook.onShow = [](wxDialog* d) { CancelDialog(d); };
        SendCommand(ID_UPGRADE);
        if (c.grid) {
            ASSERT_EQ(hook.seen.size(), 1u);
            EXPECT_NE(hook.seen[0].kind.find("CMultipleLoginDlg"), std::string::npos);
        } else {
            EXPECT_TRUE(hook.seen.empty());
        }
    }
    // Cancel in the grid ends the command: only the switch-only run asked for a file.
    EXPECT_EQ(FakeFiles::asked.size(), 1u);
}
