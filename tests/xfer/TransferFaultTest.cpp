// Devices that fail part-way through an export, import or Modify IP: a failure
// is never reported as success, never replaces the earlier file, and a device
// that trickles falls below the transfer pace, while a healthy device behind a
// slow link takes as long as its transfer needs.
#include "XferFixture.h"
#include "config/ConfigConverterTable.h"
#include "device/ConfigOperations.h"
#include "device/DeviceCommands.h"
#include "device/VideoConfigTransfer.h"
#include "kv4120/KV4120TestSupport.h"
#include "orv570/Orv570TestSupport.h"

using emu::HttpFault;
using emu::TcpFault;

namespace {

constexpr uint16_t kKV4120 = 0x4B08;
constexpr uint32_t kKV4120v141 = 0x01040100;
constexpr uint16_t kOrv350 = 0x3C08;
constexpr uint32_t kOrv350v111 = 0x01010100;
constexpr uint16_t kOrv570 = 0x0570;
constexpr uint32_t kOrv570v1 = 0x01000000;
constexpr uint16_t kKamio = 0x1280;

const char* const kSmtpPassword = "smtp-secret-17chr";
const std::string kEarlier = "[earlier export]\r\n" + std::string(4000, 'e');

std::vector<uint8_t> RecordFor(uint16_t model, uint32_t firmware)
{
    if (model == kOrv570)
        return orv570test::ValidRecord();
    const ConfigConverterEntry* row = FindConfigConverter(model, firmware);
    EXPECT_NE(row, nullptr);
    if (!row)
        return {};
    // The example values are the KV4120's items; other rows take the pattern.
    return model == kKV4120 ? ExampleRecord(*row) : PatternRecord(*row);
}

}  // namespace

// The SMTP password travels apart from the record (message 0x18). An export
// that cannot read it, or cannot trust what it read, fails and keeps the
// earlier file: a file with the password empty would erase the device's on import.
TEST_F(XferTest, ExportNeedsAVerifiedSmtpPassword)
{
    const struct {
        const char* name;
        uint16_t model;
        uint32_t firmware;
        emu::TcpFaultSpec fault;
        int expected;
    } cases[] = {
        {"ORV-350: healthy", kOrv350, kOrv350v111, {}, 0},
        {"ORV-350: silent", kOrv350, kOrv350v111, {TcpFault::Silence, 0x18}, -1},
        {"ORV-350: closed", kOrv350, kOrv350v111, {TcpFault::Close, 0x18}, -1},
        {"ORV-350: reset", kOrv350, kOrv350v111, {TcpFault::Reset, 0x18}, -1},
        {"ORV-350: cut short", kOrv350, kOrv350v111, {TcpFault::ShortReply, 0x18, 20}, -1},
        {"ORV-350: a text byte garbled", kOrv350, kOrv350v111, {TcpFault::Garble, 0x18, 8}, -1},
        {"ORV-350: a shorter length field", kOrv350, kOrv350v111, {TcpFault::ProtectedLength, 0, 36}, -1},
        {"ORV-350: wrong length", kOrv350, kOrv350v111, {TcpFault::ProtectedLength, 0, 23}, -1},
        {"ORV-350: stalls", kOrv350, kOrv350v111, {TcpFault::SplitReply, 0x18, 10, 1500}, -1},
        {"ORV-570: healthy", kOrv570, kOrv570v1, {}, 0},
        {"ORV-570: stray bytes after the port masks", kOrv570, kOrv570v1, {TcpFault::Trailing, 0x1E, 2}, 0},
        {"ORV-570: silent", kOrv570, kOrv570v1, {TcpFault::Silence, 0x18}, -1},
        {"ORV-570: reset", kOrv570, kOrv570v1, {TcpFault::Reset, 0x18}, -1},
        {"ORV-570: the digest garbled", kOrv570, kOrv570v1, {TcpFault::Garble, 0x18, 43}, -1},
        {"ORV-570: a shorter length field", kOrv570, kOrv570v1, {TcpFault::ProtectedLength, 0, 36}, -1},
    };
    std::string path = Path("smtp.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        std::vector<uint8_t> record = RecordFor(c.model, c.firmware);
        tcp_->Configure([&](emu::TcpDeviceState& s) {
            s.password = "secret-570";
            s.record = record;
            s.protectedText = kSmtpPassword;
            s.portMaskExport = 0x03FFFFFF;
            s.portMaskImport = 0x03FFFFFF;
        });
        StartTcp(c.fault);
        WriteFile(path, kEarlier, 0640);
        ServerInfo server = Listed(c.model, c.firmware);
        std::strcpy(server.password, "secret-570");
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ExportConfig(&server, path.c_str()), c.expected);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        std::string file = ReadFile(path);
        if (c.expected == 0) {
            EXPECT_STREQ(server.protectedText, kSmtpPassword);
            EXPECT_NE(file.find(std::string("\t") + kSmtpPassword + "\r\n"), std::string::npos);
        } else {
            EXPECT_EQ(file, kEarlier);
            EXPECT_EQ(Mode(path), 0640u);
            EXPECT_STREQ(server.protectedText, "");
        }
        EXPECT_TRUE(messages_.empty());
    }
}

// A device that sends its reply a few bytes at a time, each piece well within
// the wait for one receive, or reads a file as slowly, falls below the
// transfer pace: the operation fails within two windows and an earlier file
// stays as it was.
TEST_F(XferTest, TricklingDevicesFallBelowThePace)
{
    Limits().lowSpeedWindowMs = 600;
    Limits().lowSpeedBytesPerSecond = 64 << 10;  // faster than every trickle below
    enum Operation { Exporting, Importing, ReadForModifyIp, InfoText, HttpExport };
    const struct {
        const char* name;
        Operation operation;
        uint16_t model;
        uint32_t firmware;
        uint32_t kind;
        emu::TcpFaultSpec tcpFault;
        HttpFault httpFault;
    } cases[] = {
        {"switch export, record", Exporting, kKV4120, kKV4120v141, kServerKindSwitch,
         {TcpFault::SplitReply, 0x08, 16, 100}, {}},
        {"ORV-570 export, SMTP password", Exporting, kOrv570, kOrv570v1, kServerKindSwitch,
         {TcpFault::SplitReply, 0x18, 2, 100}, {}},
        {"video server export, 0x20 text", Exporting, kKamio, 0x01000000, kServerKindVideoServer,
         {TcpFault::SplitReply, 0x20, 16, 100}, {}},
        {"switch import, record", Importing, kKV4120, kKV4120v141, kServerKindSwitch,
         {TcpFault::SplitReply, 0x08, 16, 100}, {}},
        {"video server import, 0x1F file", Importing, kKamio, 0x01000000, kServerKindVideoServer,
         {TcpFault::TrickleRead, 0, 1024, 50}, {}},
        {"Modify IP, record", ReadForModifyIp, kKV4120, kKV4120v141, kServerKindSwitch,
         {TcpFault::SplitReply, 0x08, 16, 100}, {}},
        {"information text", InfoText, kKamio, 0, kServerKindVideoServer,
         {TcpFault::SplitReply, 0x21, 16, 100}, {}},
        {"HTTP export", HttpExport, kKamio, 0, kServerKindVideoServer, {}, HttpFault::Trickle},
    };
    const std::string bigFile(4 << 20, 'c');  // what a trickling reader cannot take in time
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        std::vector<uint8_t> record = c.model == kKamio ? std::vector<uint8_t>{} : RecordFor(c.model, c.firmware);
        tcp_->Configure([&](emu::TcpDeviceState& s) {
            s.record = record;
            s.protectedText = kSmtpPassword;
            s.configText = std::string(1000, 't');
            s.infoText = std::string(1000, 'i');
        });
        http_->Configure([&](emu::HttpDeviceState& s) {
            s.configFile = std::string(3000, 'h');
            s.tricklePiece = 64;
            s.trickleGapMs = 50;
        });
        StartTcp(c.tcpFault);
        StartHttp(c.httpFault);
        std::string path = Path("trickle.ini");
        const bool exporting = c.operation == Exporting || c.operation == HttpExport;
        if (exporting)
            WriteFile(path, kEarlier);
        else if (c.operation == Importing && c.kind == kServerKindSwitch)
            WriteFile(path, Export(*FindConfigConverter(c.model, c.firmware),
                                   ExampleServer(c.model, "secret"), record));
        else
            WriteFile(path, bigFile);
        ServerInfo server = Listed(c.model, c.firmware, c.kind);
        ServerInfo edited = server;
        std::vector<uint8_t> buffer(kConfigRecordBytes);
        auto start = std::chrono::steady_clock::now();
        int result = 0;
        switch (c.operation) {
        case Exporting: result = ExportConfig(&server, path.c_str()); break;
        case Importing: result = ImportConfig(&server, &edited, path.c_str()); break;
        case ReadForModifyIp: result = ReadServerConfig(&server, buffer.data()); break;
        case InfoText: result = FetchServerInfoText(&server); break;
        case HttpExport: result = ExportConfigHttp(&server, path.c_str()); break;
        }
        int took = ElapsedMs(start);
        EXPECT_NE(result, 0);
        EXPECT_GE(took, int(Limits().lowSpeedWindowMs) - 50);
        // By the pace, long before the longer trickles would end; a short one
        // that ran to its end would have succeeded.
        EXPECT_LT(took, kCeilingMs);
        if (exporting) {
            EXPECT_EQ(ReadFile(path), kEarlier);
        }
        tcp_->Stop();
        http_->Stop();
    }
}


// Behind a slow link every transfer of a record, a text or a file lasts several
// windows of the pace, and succeeds whole however long it takes.
TEST_F(XferTest, HealthyDevicesBehindASlowLinkTakeTheTimeTheyNeed)
{
    constexpr int kLinkKbit = 400;  // 50 KB/s
    enum Operation { Exporting, Importing, HttpExport, HttpImport };
    const struct {
        const char* name;
        Operation operation;
        uint16_t model;
        uint32_t kind;
        size_t bytes;
    } cases[] = {
        {"switch export, record and SMTP password", Exporting, kOrv570, kServerKindSwitch, 0},
        {"video server export, 0x20 text", Exporting, kKamio, kServerKindVideoServer, 65535},
        {"video server import, 0x1F file", Importing, kKamio, kServerKindVideoServer, 150000},
        {"HTTP export", HttpExport, kKamio, kServerKindVideoServer, 150000},
        {"HTTP import", HttpImport, kKamio, kServerKindVideoServer, 150000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDeviceBehindLink(kLinkKbit);
        // A twelfth of the link's rate, as the defaults hold for a 100 kbit/s link.
        Limits().lowSpeedWindowMs = 1000;
        Limits().lowSpeedBytesPerSecond = 4096;
        // The emulator answers as soon as it has the whole file: a wait for that
        // answer shrunk to the window's scale runs out only when it starts too early.
        Limits().videoUploadFinalMs = 1000;
        std::string data(c.bytes, '\0');
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = char('A' + i % 29);
        const std::vector<uint8_t> record = c.model == kOrv570 ? RecordFor(kOrv570, kOrv570v1) : std::vector<uint8_t>{};
        tcp_->Configure([&](emu::TcpDeviceState& s) {
            s.record = record;
            s.protectedText = kSmtpPassword;
            s.portMaskExport = 0x03FFFFFF;
            s.portMaskImport = 0x03FFFFFF;
            s.configText = data;
        });
        http_->Configure([&](emu::HttpDeviceState& s) { s.configFile = data; });
        StartBehindLink();
        ASSERT_FALSE(HasFatalFailure());
        std::string path = Path("slow.ini");
        if (c.operation == Exporting || c.operation == HttpExport)
            WriteFile(path, kEarlier);
        else
            WriteFile(path, data);
        ServerInfo server = Listed(c.model, c.model == kOrv570 ? kOrv570v1 : 0x01000000, c.kind);
        ServerInfo edited = server;
        int result = -100;
        switch (c.operation) {
        case Exporting: result = ExportConfig(&server, path.c_str()); break;
        case Importing: result = ImportConfig(&server, &edited, path.c_str()); break;
        case HttpExport: result = ExportConfigHttp(&server, path.c_str()); break;
        case HttpImport: result = ImportConfigHttp(&server, path.c_str()); break;
        }
        EXPECT_EQ(result, 0);
        switch (c.operation) {
        case Exporting:
            if (c.model == kOrv570)
                EXPECT_NE(ReadFile(path).find(kSmtpPassword), std::string::npos);
            else
                EXPECT_TRUE(ReadFile(path) == data);
            break;
        case HttpExport: EXPECT_TRUE(ReadFile(path) == data); break;
        case Importing: {
            auto uploads = tcp_->State().configUploads;
            EXPECT_EQ(uploads.size(), 1u);
            EXPECT_TRUE(!uploads.empty() && uploads[0].file == std::vector<uint8_t>(data.begin(), data.end()));
            break;
        }
        case HttpImport: {
            http_->WaitIdle(5000);
            auto requests = http_->Requests();
            EXPECT_EQ(requests.size(), 1u);
            EXPECT_TRUE(!requests.empty() && requests[0].file == data);
            break;
        }
        }
        tcp_->Stop();
        http_->Stop();
    }
}
