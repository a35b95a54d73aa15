// Export, import and Modify IP against the emulated device: file contents and
// modes, the order and bytes of the exchanges, refusals before any exchange,
// and failures that end in time.
#include <sys/resource.h>

#include <csignal>

#include "XferFixture.h"
#include "config/ConfigStream.h"
#include "config/ConfigConverterTable.h"
#include "device/ConfigImportError.h"
#include "device/ConfigOperations.h"
#include "device/Connection.h"
#include "device/VideoConfigTransfer.h"
#include "platform/SocketWait.h"
#include "support/OtherUser.h"
#include "kv4120/KV4120TestSupport.h"
#include "orv570/Orv570TestSupport.h"
#include "tests/support/EditedFile.h"

using emu::TcpFault;
using namespace std::string_literals;
using Bytes = std::vector<uint8_t>;
using Ops = std::vector<std::vector<uint8_t>>;

namespace {

constexpr uint16_t kKV4120 = 0x4B08;
constexpr uint32_t kKV4120v141 = 0x01040100;
constexpr uint16_t kOrv350 = 0x3C08;
constexpr uint16_t kOrv570 = 0x0570;
constexpr uint16_t kKamio80 = 0x1280;
constexpr uint8_t kFinalReply = 0xFF;  // the emulator's name for the final upload reply

const ConfigConverterEntry& Row(uint16_t model, uint32_t firmware)
{
    const ConfigConverterEntry* row = FindConfigConverter(model, firmware);
    EXPECT_NE(row, nullptr);
    return *row;
}

bool OnlyCrLf(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return text.find("\r\n") != std::string::npos;
}

Bytes Le32Bytes(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes NetBytes(uint32_t v)
{
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// The reviewed address settings of the Modify IP dialog.
void Review(ServerInfo& s)
{
    s.ipAddress = Ip("172.16.5.9");
    s.netmask = Ip("255.255.0.0");
    s.gateway = Ip("172.16.0.1");
    s.dns1 = Ip("172.16.0.53");
    s.dns2 = Ip("172.16.0.54");
    s.addressMode = kAddressDhcp;
}

}  // namespace

TEST_F(XferTest, ExportKV4120WritesTheConvertersFilePrivately)
{
    const ConfigConverterEntry& row = Row(kKV4120, kKV4120v141);
    Record record = ExampleRecord(row);
    tcp_->Configure([&](emu::TcpDeviceState& s) {
        s.record = record;
        s.protectedText = "smtp secret";
    });
    StartTcp();
    std::string path = Path("kv.ini");
    WriteFile(path, std::string(50000, 'x'), 0664);  // an older, longer, readable file
    ServerInfo server = Listed(kKV4120, kKV4120v141);

    ASSERT_EQ(ExportConfig(&server, path.c_str()), 0);

    EXPECT_STREQ(server.protectedText, "smtp secret");
    std::string file = ReadFile(path);
    EXPECT_EQ(file, Export(row, server, record));  // the converter's text, nothing else
    EXPECT_TRUE(OnlyCrLf(file));
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Opcodes(), (Ops{{0x14, 0x00, 0x08, 0x18}}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(XferTest, ExportAndImportRefusedBeforeAnyExchange)
{
    const struct {
        const char* name;
        uint16_t model;
        uint32_t firmware;
    } cases[] = {
        {"KV4120 below every row", kKV4120, 0x00090000},
        {"ORV-350 below every row", kOrv350, 0x00080000},
        {"ORV-570 below its row", kOrv570, 0x00000050},
        {"unknown family", 0x7777, 0x01000000},
    };
    StartTcp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        ServerInfo server = Listed(c.model, c.firmware);
        std::string out = Path("refused.ini");
        EXPECT_EQ(ExportConfig(&server, out.c_str()), -1);
        EXPECT_FALSE(Exists(out));

        std::string in = Path("import.ini");
        WriteFile(in, "[Lanterra Server Configuration File]\n");
        ServerInfo edited = server;
        EXPECT_EQ(ImportConfig(&server, &edited, in.c_str()), -1);
        EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"Import Process Fail.", MessageIcon::None}}));
    }
    EXPECT_TRUE(tcp_->Connections().empty());
}

TEST_F(XferTest, ImportOfAnOversizedOrSpecialFileIsAFormatErrorBeforeAnyExchange)
{
    StartTcp();
    std::string large = Path("large.ini");
    WriteFile(large, "[Lanterra Server Configuration File]\n" +
                         std::string(size_t(kConfigImportMaxBytes), '#'));
    for (const std::string& path : {large, folder_}) {
        SCOPED_TRACE(path);
        messages_.clear();
        ServerInfo server = Listed(kKV4120, 0x02000600);
        ServerInfo edited = server;
        EXPECT_EQ(ImportConfig(&server, &edited, path.c_str()), -1);
        EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"File format error.", MessageIcon::None}}));
    }
    EXPECT_TRUE(tcp_->Connections().empty());
}

TEST_F(XferTest, ExportFailuresLeaveNoFile)
{
    const ConfigConverterEntry& row = Row(kKV4120, kKV4120v141);
    const struct {
        const char* name;
        emu::TcpFaultSpec fault;
        const char* password;
        std::string path;  // empty: the default
    } cases[] = {
        {"device refuses the connection", {TcpFault::Refuse}, "secret", ""},
        {"wrong password", {}, "wrong", ""},
        {"record never comes", {TcpFault::Silence, 0x08}, "secret", ""},
        {"record cut short", {TcpFault::RecordLength, 0, 100}, "secret", ""},
        {"folder missing", {}, "secret", "/nonexistent-folder/kv.ini"},
        {"a device as the target", {}, "secret", "/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure([&](emu::TcpDeviceState& s) { s.record = ExampleRecord(row); });
        StartTcp(c.fault);
        std::string path = c.path.empty() ? Path("failed.ini") : c.path;
        ServerInfo server = Listed(kKV4120, kKV4120v141);
        std::strcpy(server.password, c.password);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ExportConfig(&server, path.c_str()), c.path.empty() ? -1 : kExportFileFailed);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        if (c.path.empty()) {
            EXPECT_FALSE(Exists(path));
        }
    }
    EXPECT_TRUE(Exists("/dev/full"));  // a failed export removes only its own regular file
}

// Every export writes beside its target and replaces it only when whole: a
// failed one, whether the device or the disk fails, leaves the earlier file as
// it was and nothing else behind.
TEST_F(XferTest, FailedExportsKeepTheEarlierFile)
{
    enum Route { Switch, VideoCommand, VideoHttp };
    const ConfigConverterEntry& row = Row(kKV4120, kKV4120v141);
    const struct {
        const char* name;
        Route route;
        emu::TcpFaultSpec tcpFault;
        emu::HttpFault httpFault;
        bool diskFull;
    } cases[] = {
        {"switch: the record never comes", Switch, {TcpFault::Silence, 0x08}, {}, false},
        {"switch: the file cannot grow", Switch, {}, {}, true},
        {"video server, 0x20: the text is cut short", VideoCommand, {TcpFault::ShortReply, 0x20, 6}, {}, false},
        {"video server, 0x20: the file cannot grow", VideoCommand, {}, {}, true},
        {"video server, HTTP: the head is cut off", VideoHttp, {}, emu::HttpFault::CutHead, false},
        {"video server, HTTP: the file cannot grow", VideoHttp, {}, {}, true},
    };
    const std::string earlier = "[earlier export]\r\n" + std::string(5000, 'e');
    std::string path = Path("earlier.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure([&](emu::TcpDeviceState& s) {
            s.record = ExampleRecord(row);
            s.configText = std::string(3000, 't');
        });
        http_->Configure([&](emu::HttpDeviceState& s) { s.configFile = std::string(3000, 'h'); });
        StartTcp(c.tcpFault);
        StartHttp(c.httpFault);
        WriteFile(path, earlier, 0640);
        ServerInfo server = c.route == Switch ? Listed(kKV4120, kKV4120v141)
                                              : Listed(0x1280, 0x01000000, kServerKindVideoServer);
        // A full disk, for this process only: writes past 1 KiB fail with EFBIG.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        if (c.diskFull) {
            rlimit small = saved;
            small.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        int result = c.route == VideoHttp ? ExportConfigHttp(&server, path.c_str())
                                          : ExportConfig(&server, path.c_str());
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldSignal);
        EXPECT_EQ(result, c.diskFull ? kExportFileFailed : -1);
        EXPECT_EQ(ReadFile(path), earlier);
        EXPECT_EQ(Mode(path), 0640u);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"earlier.ini"});
    }
}

// A successful export replaces the file a link names; the link stays a link.
TEST_F(XferTest, ExportThroughALinkReplacesTheLinkedFile)
{
    const ConfigConverterEntry& row = Row(kKV4120, kKV4120v141);
    tcp_->Configure([&](emu::TcpDeviceState& s) { s.record = ExampleRecord(row); });
    StartTcp();
    std::string target = Path("target.ini"), link = Path("link.ini");
    WriteFile(target, "old", 0644);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ServerInfo server = Listed(kKV4120, kKV4120v141);
    ASSERT_EQ(ExportConfig(&server, link.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target), Export(row, server, ExampleRecord(row)));
    EXPECT_EQ(Mode(target), 0600u);
}

// Two users on one host: a link another user planted in a sticky shared
// folder is not followed into the victim's files; the victim's own link is.
TEST_F(XferTest, ExportsFollowALinkOnlyWhereTheKernelWould)
{
    using namespace otheruser;
    if (!Available())
        GTEST_SKIP() << "acting as two users needs root";
    const ConfigConverterEntry& row = Row(kKV4120, kKV4120v141);
    tcp_->Configure([&](emu::TcpDeviceState& s) { s.record = ExampleRecord(row); });
    http_->Configure([&](emu::HttpDeviceState& s) { s.configFile = "ssh-ed25519 AAAA the device's body\n"; });
    StartTcp();
    StartHttp();
    const std::string home = Path("home"), keys = Path("home/authorized_keys"), shared = Path("shared");
    const std::string kKeys = "ssh-ed25519 AAAA the victim's own key\n";
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    MakeFolder(home, 0700, kVictim);
    MakeFolder(shared, 01777, 0);
    const struct {
        const char* name;
        bool http;
        uid_t linkOwner;
        int result;
    } cases[] = {
        {"HTTP export, another user's link", true, kAttacker, kExportFileFailed},
        {"switch export, another user's link", false, kAttacker, kExportFileFailed},
        {"HTTP export, the user's own link", true, kVictim, 0},
        {"switch export, the folder owner's link", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile(keys, kKeys, 0600, kVictim);
        const std::string link = shared + "/export.ini";
        PlantLink(link, keys, c.linkOwner);
        ServerInfo server = c.http ? Listed(kKamio80, 0, kServerKindVideoServer) : Listed(kKV4120, kKV4120v141);
        int result = 0;
        RunAs(kVictim, [&] {
            result = c.http ? ExportConfigHttp(&server, link.c_str()) : ExportConfig(&server, link.c_str());
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ReadFile(keys) == kKeys, c.result != 0);  // written only through a link it may follow
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), {}), 1);
        std::filesystem::remove(link);
    }
}

TEST_F(XferTest, ImportKV4120WritesBackTheReviewedSettings)
{
    const ConfigConverterEntry& row = Row(kKV4120, kKV4120v141);
    Record onDevice = ExampleRecord(row);
    tcp_->Configure([&](emu::TcpDeviceState& s) {
        s.record = onDevice;
        s.protectedText = "old text";
    });
    StartTcp();
    // The file comes from another switch: other values and another password.
    std::string file = Export(row, ExampleServer(kKV4120, "fresh pw"), ExampleRecord(row, 1));
    std::string path = Path("import.ini");
    WriteFile(path, file);
    ServerInfo logged = Listed(kKV4120, kKV4120v141);
    ServerInfo edited = logged;
    Review(edited);

    // What the device must end with: the file read into its record, then the
    // reviewed address items over whatever the file said.
    ServerInfo expectedEdited = edited;
    Record expected = onDevice;
    ConfigStream in(file);
    ChangedGroupMask mask;
    ASSERT_EQ(row.ImportText(expectedEdited, expected.data(), in, mask), 0u);
    Set32(row, expected, ITEM_ETH_FLAG_DHCP, kAddressDhcp);
    Set32(row, expected, ITEM_ETH_IPADDR, edited.ipAddress);
    Set32(row, expected, ITEM_ETH_IPMASK, edited.netmask);
    Set32(row, expected, ITEM_ETH_GATEWAY, edited.gateway);
    Set32(row, expected, ITEM_ETH_DNSSIP, edited.dns1);
    ASSERT_STREQ(expectedEdited.password, "fresh pw");

    ASSERT_EQ(ImportConfig(&logged, &edited, path.c_str()), 0);

    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Opcodes(), (Ops{{0x14, 0x00, 0x08, 0x09, 0x15, 0x17, 0x0C}}));
    auto requests = tcp_->Connections()[0].requests;
    Bytes write = {0x09, uint8_t(expected.size() >> 8), uint8_t(expected.size())};
    write.insert(write.end(), expected.begin(), expected.end());
    EXPECT_EQ(requests[3].bytes, write);
    EXPECT_EQ(Get32(row, Record(requests[3].bytes.begin() + 3, requests[3].bytes.end()), ITEM_ETH_IPADDR),
              Ip("172.16.5.9"));
    emu::TcpDeviceState state = tcp_->State();
    EXPECT_EQ(state.record, expected);
    EXPECT_EQ(state.password, "fresh pw");
    EXPECT_EQ(state.protectedText, GetText(row, expected, ITEM_ETH_WARN_SMTP_PASSWD));
    EXPECT_EQ(state.badDigests, 0);
    EXPECT_EQ(state.commits, 1);
    EXPECT_STREQ(edited.password, "secret");  // the copy ends with the logged-in password
}

// A search lists an ORV-570 without its port masks (only an export fetches
// them), and the converter reads a clear bit as a port the device lacks. The
// import of the device's own file from a fresh listing fetches them first,
// keeps the trunk groups, and fails without writing when they cannot be read.
TEST_F(XferTest, Orv570ImportFromAFreshListingKeepsTheTrunkGroups)
{
    constexpr uint32_t kFirmware = 0x01000000;
    std::vector<uint8_t> onDevice = orv570test::ValidRecord();
    for (int port : {12, 13})
        orv570test::Set(onDevice, ITEM_570_TRUNK_GROUP, uint8_t(2), port);
    auto trunkGroups = [](const std::vector<uint8_t>& r) {
        std::vector<int> groups;
        for (int i = 0; i < 26; ++i) {
            uint8_t g = 0;
            GetConfigItem570At(ITEM_570_TRUNK_GROUP, i, r.data(), &g);
            groups.push_back(g);
        }
        return groups;
    };
    const std::vector<int> expected = trunkGroups(onDevice);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), 0), 22);
    // SNMPv3 with authentication wants an admin password of 8 or more.
    const char* password = "secret-570";
    auto device = [&](emu::TcpDeviceState& s) {
        s.password = password;
        s.record = onDevice;
        s.protectedText = "smtp-secret";
        s.portMaskExport = 0x3FFFFFFF;
        s.portMaskImport = 0x03FFFFFF;
    };
    tcp_->Configure(device);
    StartTcp();
    std::string path = Path("orv570.ini");
    ServerInfo listed = Listed(kOrv570, kFirmware);
    std::strcpy(listed.password, password);
    ASSERT_EQ(ExportConfig(&listed, path.c_str()), 0);
    ASSERT_NE(ReadFile(path).find("Port_4-1_TrunkGroup\t\t2"), std::string::npos);

    const struct {
        const char* name;
        emu::TcpFaultSpec fault;
        int result;
        std::vector<uint8_t> opcodes;
    } cases[] = {
        {"masks read", {}, 0, {0x14, 0x00, 0x08, 0x1E, 0x09, 0x15, 0x17, 0x0C}},
        {"masks never come", {TcpFault::Silence, 0x1E}, kImportNotReached, {0x14, 0x00, 0x08, 0x1E}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure(device);
        StartTcp(c.fault);
        messages_.clear();
        ServerInfo fresh = Listed(kOrv570, kFirmware);  // masks 0, as a search lists it
        std::strcpy(fresh.password, password);
        ServerInfo edited = fresh;
        EXPECT_EQ(ImportConfig(&fresh, &edited, path.c_str()), c.result);
        EXPECT_TRUE(messages_.empty());
        Ops ops = Opcodes();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0], c.opcodes);
        emu::TcpDeviceState state = tcp_->State();
        EXPECT_EQ(state.commits, c.result == 0 ? 1 : 0);
        EXPECT_EQ(trunkGroups(state.record), expected);
        if (c.result == 0) {
            EXPECT_EQ(edited.portMaskImport, 0x03FFFFFFu);
        }
    }
}

// A file cut short (here the ORV-570's own export, whose lists a cut file
// used to erase) reaches no device; a value the file cannot hold is refused
// after the device's record was read, with the key and line to look at; in
// neither case is anything written or committed.
TEST_F(XferTest, ImportOfACutOrRefusedFileChangesNothingOnTheDevice)
{
    constexpr uint32_t kFirmware570 = 0x01000000;
    const char* password = "secret-570";
    const std::vector<uint8_t> record570 = orv570test::ValidRecord();
    const ConfigConverterEntry& kv = Row(kKV4120, kKV4120v141);
    const Record recordKv = ExampleRecord(kv);
    const std::string kvFile = Export(kv, ExampleServer(kKV4120, "secret"), ExampleRecord(kv, 1));
    const size_t mirrorLine = edited::LineOf(kvFile, "MirrorPort");
    ASSERT_NE(mirrorLine, 0u);
    const std::string mirrorText = std::string(ConfigImportErrorMessage(kImportErrMirror)) +
                                   "\n\nCheck the value of MirrorPort in line " + std::to_string(mirrorLine) +
                                   " of the file.";
    const struct {
        const char* name;
        bool orv570;
        std::string message;
        Ops opcodes;
    } cases[] = {
        {"ORV-570 export cut in half", true, ConfigImportErrorMessage(kImportErrFileCut), {}},
        {"KV4120 mirror port 70000", false, mirrorText, {{0x14, 0x00, 0x08}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure([&](emu::TcpDeviceState& s) {
            if (c.orv570) {
                s.password = password;
                s.record = record570;
                s.portMaskExport = 0x3FFFFFFF;
                s.portMaskImport = 0x03FFFFFF;
            } else {
                s.record = recordKv;
            }
            s.protectedText = "smtp-secret";
        });
        StartTcp();
        ServerInfo logged = c.orv570 ? Listed(kOrv570, kFirmware570) : Listed(kKV4120, kKV4120v141);
        if (c.orv570)
            std::strcpy(logged.password, password);
        std::string path = Path("import.ini");
        if (c.orv570) {
            ASSERT_EQ(ExportConfig(&logged, path.c_str()), 0);
            WriteFile(path, edited::CutInHalf(ReadFile(path)));
            ASSERT_EQ(Opcodes().size(), 1u);  // the export's own connection
        } else {
            WriteFile(path, edited::ReplaceLine(kvFile, "MirrorPort", "MirrorPort\t70000").text);
        }
        const size_t exchanges = tcp_->Connections().size();
        const emu::TcpDeviceState before = tcp_->State();
        messages_.clear();
        ServerInfo edited = logged;
        Review(edited);

        EXPECT_EQ(ImportConfig(&logged, &edited, path.c_str()), -1);

        EXPECT_EQ(messages_, (std::vector<ShownMessage>{{c.message, MessageIcon::Error}}));
        Ops ops = Opcodes();
        EXPECT_EQ(Ops(ops.begin() + long(exchanges), ops.end()), c.opcodes);
        emu::TcpDeviceState state = tcp_->State();
        EXPECT_EQ(state.commits, 0);
        EXPECT_EQ(state.record, before.record);
        EXPECT_EQ(state.password, before.password);
    }
}

TEST_F(XferTest, ImportFailuresShowTheirMessage)
{
    const ConfigConverterEntry& row = Row(kKV4120, kKV4120v141);
    // A device that cannot be reached or read shows nothing here: the caller
    // says so with the export's text.
    const struct {
        const char* name;
        emu::TcpFaultSpec fault;
        const char* message;  // nullptr: none
        std::vector<uint8_t> opcodes;  // what the device received
        int result = -1;
    } cases[] = {
        {"password step refused", {TcpFault::WrongStatus, 0x15, 0}, "Import Process Fail.",
         {0x14, 0x00, 0x08, 0x09, 0x15}},
        {"protected text refused", {TcpFault::WrongStatus, 0x17, 0}, "Import Process Fail.",
         {0x14, 0x00, 0x08, 0x09, 0x15, 0x17}},
        {"commit never answered", {TcpFault::Silence, 0x0C}, "Import Process Fail.",
         {0x14, 0x00, 0x08, 0x09, 0x15, 0x17, 0x0C}},
        {"record write refused", {TcpFault::WrongStatus, 0x09, 0}, "Import Process Fail.",
         {0x14, 0x00, 0x08, 0x09}},
        {"record read fails", {TcpFault::Silence, 0x08}, nullptr, {0x14, 0x00, 0x08}, kImportNotReached},
        {"login refused", {TcpFault::WrongStatus, 0x00, 0}, nullptr, {0x14, 0x00}, kImportNotReached},
        {"device refuses the connection", {TcpFault::Refuse}, nullptr, {}, kImportNotReached},
    };
    std::string path = Path("import.ini");
    WriteFile(path, Export(row, ExampleServer(kKV4120, "secret"), ExampleRecord(row, 1)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure([&](emu::TcpDeviceState& s) { s.record = ExampleRecord(row); });
        StartTcp(c.fault);
        messages_.clear();
        ServerInfo logged = Listed(kKV4120, kKV4120v141);
        ServerInfo edited = logged;
        Review(edited);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ImportConfig(&logged, &edited, path.c_str()), c.result);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        if (c.message)
            EXPECT_EQ(messages_, (std::vector<ShownMessage>{{c.message, MessageIcon::None}}));
        else
            EXPECT_TRUE(messages_.empty());
        Ops ops = Opcodes();
        EXPECT_EQ(ops.empty() ? std::vector<uint8_t>{} : ops[0], c.opcodes);
    }
}

TEST_F(XferTest, ImportOfAVideoServerUsesMessage0x1F)
{
    const std::string file = "[camera]\nname=gate\n\0binary\r\n"s;
    const struct {
        const char* name;
        emu::TcpFaultSpec fault;
        uint8_t status;
        const char* function;
        int expected;
        const char* message;
    } cases[] = {
        {"stored", {}, 0, "", 0, nullptr},
        {"invalid setting named", {}, 0xFD, "SNMP", -2,
         "The SNMP function of the Configuration File has invaild settings !"},
        {"thirty-character name", {}, 0xFD, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", -2,
         "The ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 function of the Configuration File has invaild settings !"},
        {"name with line breaks", {}, 0xFD, "SNMP\n\nImport OK\r", -2,
         "The SNMP\\n\\nImport OK\\r function of the Configuration File has invaild settings !"},
        {"other failure", {}, 0x05, "", -1, "Import Process Fail."},
        // the final reply in segments: read whole within its wait
        {"stored, the reply in pieces", {TcpFault::SplitReply, kFinalReply, 8, 50}, 0, "", 0, nullptr},
        {"invalid setting named, the reply in pieces", {TcpFault::SplitReply, kFinalReply, 8, 50}, 0xFD, "SMTP", -2,
         "The SMTP function of the Configuration File has invaild settings !"},
        {"go-ahead refused", {TcpFault::WrongStatus, 0x1F, 1}, 0, "", -1, "Import Process Fail."},
        {"no final reply", {TcpFault::FinalSilence}, 0, "", -1, "Import Process Fail."},
        {"closed before the final reply", {TcpFault::FinalClose}, 0, "", -1, "Import Process Fail."},
    };
    std::string path = Path("camera.cfg");
    WriteFile(path, file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure([&](emu::TcpDeviceState& s) {
            s.configUploadStatus = c.status;
            s.configUploadFunction = c.function;
        });
        StartTcp(c.fault);
        messages_.clear();
        ServerInfo logged = Listed(0x1234, 0x01000000, kServerKindVideoServer);
        ServerInfo edited = logged;
        Review(edited);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ImportConfig(&logged, &edited, path.c_str()), c.expected);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        if (c.message)
            EXPECT_EQ(messages_, (std::vector<ShownMessage>{{c.message, MessageIcon::None}}));
        else
            EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(Opcodes(), (Ops{{0x14, 0x00, 0x1F}}));
        if (c.fault.kind != TcpFault::None)
            continue;
        auto uploads = tcp_->State().configUploads;
        ASSERT_EQ(uploads.size(), 1u);
        Bytes header = {0x1F};
        for (const Bytes& part : {Le32Bytes(uint32_t(file.size())), NetBytes(edited.ipAddress),
                                  NetBytes(edited.netmask), NetBytes(edited.gateway),
                                  NetBytes(edited.dns1), NetBytes(edited.dns2), Le32Bytes(1)})
            header.insert(header.end(), part.begin(), part.end());
        EXPECT_EQ(uploads[0].header, header);
        EXPECT_EQ(uploads[0].file, Bytes(file.begin(), file.end()));
    }
}

TEST_F(XferTest, ModifyIpOfASwitchWritesTheRecordBackAndCommits)
{
    const struct {
        const char* name;
        uint16_t model;
        uint32_t firmware;
    } cases[] = {
        {"KV4120 1.4.1", kKV4120, kKV4120v141},
        {"ORV-350 1.1.1", kOrv350, 0x01010100},
        {"ORV-570", kOrv570, 0x01000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConfigConverterEntry& row = Row(c.model, c.firmware);
        Record onDevice = PatternRecord(row);
        Set32(row, onDevice, ITEM_ETH_DNSSIP, Ip("10.9.9.1"));
        Set32(row, onDevice, ITEM_ETH_DNSSIP1, Ip("10.9.9.2"));
        // Static on the device, so the change to DHCP shows.
        if (c.model == kKV4120)
            Set32(row, onDevice, ITEM_ETH_FLAG_DHCP, kAddressStatic);
        else
            onDevice[24] &= 0xFC;
        NewDevice();
        tcp_->Configure([&](emu::TcpDeviceState& s) {
            s.record = onDevice;
            s.protectedText = "kept";
        });
        StartTcp();
        ServerInfo logged = Listed(c.model, c.firmware);
        std::vector<uint8_t> buffer(kConfigRecordBytes);
        ASSERT_EQ(ReadServerConfig(&logged, buffer.data()), 0);
        EXPECT_EQ(logged.dns1, Ip("10.9.9.1"));
        EXPECT_EQ(logged.dns2, c.model == kKV4120 ? 0u : Ip("10.9.9.2"));
        ServerInfo edited = logged;
        Review(edited);
        ASSERT_EQ(ModifyServerAddress(&logged, &edited, buffer.data()), 0);

        EXPECT_EQ(Opcodes(), (Ops{{0x14, 0x00, 0x08}, {0x14, 0x00, 0x09, 0x15, 0x17, 0x0C}}));
        emu::TcpDeviceState state = tcp_->State();
        ASSERT_EQ(state.record.size(), onDevice.size());
        if (c.model == kKV4120) {
            EXPECT_EQ(Get32(row, state.record, ITEM_ETH_IPADDR), Ip("172.16.5.9"));
            EXPECT_EQ(Get32(row, state.record, ITEM_ETH_FLAG_DHCP), uint32_t(kAddressDhcp));
        } else {
            // IP, netmask and gateway at bytes 12, 16, 20, both DNS at 28 and 32,
            // the address mode in bits 0 and 1 of the word at 24.
            EXPECT_EQ(Bytes(state.record.begin() + 12, state.record.begin() + 16), NetBytes(Ip("172.16.5.9")));
            EXPECT_EQ(Bytes(state.record.begin() + 20, state.record.begin() + 24), NetBytes(Ip("172.16.0.1")));
            EXPECT_EQ(Bytes(state.record.begin() + 32, state.record.begin() + 36), NetBytes(Ip("172.16.0.54")));
            EXPECT_EQ(state.record[24] & 3, 1);
        }
        EXPECT_EQ(state.password, "secret");
        EXPECT_EQ(state.protectedText, GetText(row, state.record, ITEM_ETH_WARN_SMTP_PASSWD));
        EXPECT_EQ(state.badDigests, 0);
        EXPECT_EQ(state.commits, 1);
        EXPECT_STREQ(edited.password, "secret");
    }
}

TEST_F(XferTest, ModifyIpOfAVideoServerSends0x22AndNoCommit)
{
    StartTcp();
    ServerInfo logged = Listed(0x1280, 0x01000000, kServerKindVideoServer);
    std::vector<uint8_t> buffer(kConfigRecordBytes, 0xAB);
    ASSERT_EQ(ReadServerConfig(&logged, buffer.data()), 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(kConfigRecordBytes, 0xAB));
    ServerInfo edited = logged;
    Review(edited);
    ASSERT_EQ(ModifyServerAddress(&logged, &edited, buffer.data()), 0);
    EXPECT_EQ(Opcodes(), (Ops{{0x14, 0x00}, {0x14, 0x00, 0x22}}));
    Bytes settings;
    for (const Bytes& part : {NetBytes(edited.ipAddress), NetBytes(edited.netmask), NetBytes(edited.gateway),
                              NetBytes(edited.dns1), NetBytes(edited.dns2), Le32Bytes(1)})
        settings.insert(settings.end(), part.begin(), part.end());
    EXPECT_EQ(tcp_->State().addressSettings, settings);
    EXPECT_EQ(tcp_->State().commits, 0);
}

TEST_F(XferTest, ModifyIpOfASwitchNoRowServesSendsNothingAndFails)
{
    StartTcp();
    ServerInfo logged = Listed(kKV4120, 0x00090000);
    logged.dns1 = Ip("1.2.3.4");
    std::vector<uint8_t> buffer(kConfigRecordBytes);
    ASSERT_EQ(ReadServerConfig(&logged, buffer.data()), 0);
    EXPECT_EQ(logged.dns1, Ip("1.2.3.4"));
    ServerInfo edited = logged;
    Review(edited);
    EXPECT_EQ(ModifyServerAddress(&logged, &edited, buffer.data()), -1);
    EXPECT_EQ(Opcodes(), (Ops{{0x14, 0x00}, {0x14, 0x00}}));
}

TEST_F(XferTest, PortMasks)
{
    const struct {
        const char* name;
        emu::TcpFaultSpec fault;
        int expected;
    } cases[] = {
        {"whole", {}, 0},
        {"wrong opcode", {TcpFault::WrongOpcode, 0x1E}, -1},
        {"short", {TcpFault::ShortReply, 0x1E, 9}, -1},
        {"silent", {TcpFault::Silence, 0x1E}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure([](emu::TcpDeviceState& s) {
            s.portMaskExport = 0x03FFFFFF;
            s.portMaskImport = 0x80000001;
        });
        StartTcp(c.fault);
        int socket = -1;
        ASSERT_EQ(ConnectServer(tcp_->Address(), &socket), 0);
        ASSERT_EQ(LoginServer(socket, "admin", "secret"), 0);
        unsigned exportMask = 7, importMask = 7;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(GetPortMasks(socket, &exportMask, &importMask), c.expected);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        EXPECT_EQ(exportMask, c.expected == 0 ? 0x03FFFFFFu : 7u);
        EXPECT_EQ(importMask, c.expected == 0 ? 0x80000001u : 7u);
        CloseSocket(socket);
    }
}

TEST_F(XferTest, ExportOfAVideoServerOverTheCommandProtocol)
{
    const struct {
        const char* name;
        std::string text;
        emu::TcpFaultSpec fault;
        const char* expectedFile;  // nullptr: fails, no file
    } cases[] = {
        {"lines", "a=1\nb=2\n\nlast", {}, "a=1\r\nb=2\r\n\r\nlast"},
        {"empty text", "", {}, nullptr},
        {"silent", "a=1\n", {TcpFault::Silence, 0x20}, nullptr},
        {"cut short", "a=1\nb=2\n", {TcpFault::ShortReply, 0x20, 6}, nullptr},
        {"wrong opcode", "a=1\n", {TcpFault::WrongOpcode, 0x20}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        tcp_->Configure([&](emu::TcpDeviceState& s) { s.configText = c.text; });
        StartTcp(c.fault);
        ServerInfo server = Listed(0x1234, 0x01000000, kServerKindVideoServer);
        std::string path = Path("video.ini");
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ExportConfig(&server, path.c_str()), c.expectedFile ? 0 : -1);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        EXPECT_EQ(Exists(path), c.expectedFile != nullptr);
        if (c.expectedFile) {
            EXPECT_EQ(ReadFile(path), c.expectedFile);
            EXPECT_EQ(Mode(path), 0600u);
        }
        EXPECT_EQ(Opcodes(), (Ops{{0x14, 0x00, 0x20}}));
        std::remove(path.c_str());
    }
}
