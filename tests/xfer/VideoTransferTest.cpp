// The video server's configuration over HTTP against the emulator's web
// interface: the GET with Basic credentials, the hand-written multipart POST
// byte for byte, the verdict texts, and devices that refuse or stall.
#include <cerrno>

#include "XferFixture.h"
#include "device/ConfigOperations.h"
#include "device/VideoConfigTransfer.h"
#include "platform/Trace.h"
#include "support/OtherUser.h"

using emu::HttpFault;
using namespace std::string_literals;

namespace {

constexpr uint16_t kKamio80 = 0x1280;
constexpr uint16_t kKamio88 = 0x1288;

const std::string kBoundary = std::string(29, '-') + "7d7271f202c6";
const std::string kPartHead =
    "Content-Disposition: form-data; name=\"uploadfile\"; Content-Type: application/octet-stream\r\n\r\n";

}  // namespace

TEST_F(XferTest, HttpExportFetchesTheFileWithBasicCredentials)
{
    const std::string served = "[video]\nbitrate=2048\n\0tail\r\n"s;
    http_->Configure([&](emu::HttpDeviceState& s) { s.configFile = served; });
    StartHttp();
    std::string path = Path("kamio.ini");
    WriteFile(path, std::string(5000, 'o'), 0644);
    ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
    // A proxy would never reach the device and would see the credentials.
    setenv("http_proxy", "http://127.0.0.9:3128", 1);
    int result = ExportConfigHttp(&server, path.c_str());
    unsetenv("http_proxy");
    ASSERT_EQ(result, 0);

    EXPECT_EQ(ReadFile(path), served);  // as the device sent it, line ends untouched
    EXPECT_EQ(Mode(path), 0600u);
    http_->WaitIdle(2000);
    auto requests = http_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/ulvo-cgi/sys_config.ini");
    EXPECT_EQ(requests[0].version, "HTTP/1.0");
    EXPECT_TRUE(requests[0].authorized);
    EXPECT_NE(requests[0].head.find("\r\nUser-Agent: RTSP URL\r\n"), std::string::npos);
}

TEST_F(XferTest, HttpExportFailures)
{
    const struct {
        const char* name;
        HttpFault fault;
        const char* password;
        int unauthorizedStatus;
        int configStatus;
        int expected;
    } cases[] = {
        {"wrong password, 401 page", HttpFault::None, "wrong", 401, 200, -2},
        {"wrong password, page with status 200", HttpFault::None, "wrong", 200, 200, -2},
        {"error status", HttpFault::None, "web pw", 401, 404, -1},
        {"nothing listens", HttpFault::Refuse, "web pw", 401, 200, -1},
        {"never answers", HttpFault::Silence, "web pw", 401, 200, -1},
        {"body cut off", HttpFault::CutBody, "web pw", 401, 200, -1},
        {"head cut off", HttpFault::CutHead, "web pw", 401, 200, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        http_->Configure([&](emu::HttpDeviceState& s) {
            s.configFile = "a=1\n";
            s.unauthorizedStatus = c.unauthorizedStatus;
            s.configStatus = c.configStatus;
        });
        StartHttp(c.fault);
        ServerInfo server = Listed(kKamio88, 0, kServerKindVideoServer);
        std::strcpy(server.webPassword, c.password);
        std::string path = Path("failed.ini");
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ExportConfigHttp(&server, path.c_str()), c.expected);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        EXPECT_FALSE(Exists(path));
    }
}

// A device's configuration is never empty and never beyond the 800000-byte
// bound: either reply is no backup, fails, and leaves the earlier file.
TEST_F(XferTest, HttpExportTakesOnlyAWholeReplyWithinTheBound)
{
    const struct {
        const char* name;
        size_t bytes;
        int expected;
    } cases[] = {
        {"one byte", 1, 0},
        {"exactly the bound", 800000, 0},
        {"empty", 0, -1},
        {"one byte beyond the bound", 800001, -1},
        {"far beyond the bound", 16 << 20, -1},
    };
    const std::string earlier = "[earlier]\r\n" + std::string(2000, 'e');
    std::string path = Path("bound.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string served(c.bytes, '\0');
        for (size_t i = 0; i < served.size(); ++i)
            served[i] = char('a' + i % 26);
        NewDevice();
        http_->Configure([&](emu::HttpDeviceState& s) { s.configFile = served; });
        StartHttp();
        WriteFile(path, earlier, 0640);
        ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
        EXPECT_EQ(ExportConfigHttp(&server, path.c_str()), c.expected);
        EXPECT_EQ(ReadFile(path), c.expected == 0 ? served : earlier);
        EXPECT_EQ(Mode(path), c.expected == 0 ? 0600u : 0640u);
    }
}

// A device that reports web port 0 serves on 80: export and import reach it there.
TEST_F(XferTest, HttpExchangesWithWebPortZeroUsePort80)
{
    http_ = std::make_unique<emu::HttpDevice>("127.0.0.2", 80);
    http_->Configure([](emu::HttpDeviceState& s) {
        s.user = "viewer";
        s.password = "web pw";
        s.configFile = "a=1\n";
    });
    StartHttp();
    ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
    server.webPort = 0;
    std::string path = Path("port80.ini");
    EXPECT_EQ(ExportConfigHttp(&server, path.c_str()), 0);
    EXPECT_EQ(ReadFile(path), "a=1\n");
    EXPECT_EQ(ImportConfigHttp(&server, path.c_str()), 0);
    http_->WaitIdle(2000);
    EXPECT_EQ(http_->Requests().size(), 2u);
}

TEST_F(XferTest, HttpImportPostsTheFormByteForByte)
{
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"text with binary bytes", "[cfg]\r\nname=gate\n\0\xff end"s},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        StartHttp();
        std::string path = Path("upload.ini");
        WriteFile(path, c.file);
        ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
        std::string traced;
        SetTraceSink([&](const std::string& line) { traced += line; });
        int result = ImportConfigHttp(&server, path.c_str());
        SetTraceSink({});
        ASSERT_EQ(result, 0);
        EXPECT_NE(traced.find("Return = "), std::string::npos);
        EXPECT_EQ(traced.find("web pw"), std::string::npos);
        EXPECT_EQ(traced.find("dmlld2VyOndlYiBwdw=="), std::string::npos);

        http_->WaitIdle(2000);
        auto requests = http_->Requests();
        ASSERT_EQ(requests.size(), 1u);
        std::string body = kBoundary + "\r\n" + kPartHead + c.file + kBoundary + "--\r\n\r\n";
        // base64("viewer:web pw")
        std::string head = "POST /ulvo-cgi/UploadConfigfile.cgi HTTP/1.1\r\n"
                           "HOST: 127.0.0.2\r\n"
                           "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n"
                           "Content-Length: " + std::to_string(body.size()) + "\r\n"
                           "Authorization: Basic dmlld2VyOndlYiBwdw==\r\n"
                           "User-Agent: HTTP\r\n\r\n";
        EXPECT_EQ(requests[0].head, head);
        EXPECT_EQ(requests[0].body, body);
        EXPECT_EQ(body.size(), kBoundary.size() + 2 + kPartHead.size() + c.file.size() + 47);
        EXPECT_TRUE(requests[0].formOk);
        EXPECT_EQ(requests[0].partHead, kPartHead);
        EXPECT_EQ(requests[0].file, c.file);
        EXPECT_TRUE(requests[0].authorized);
    }
}

TEST_F(XferTest, HttpImportVerdictByModelAndReply)
{
    const struct {
        const char* name;
        uint16_t model;
        const char* reply;
        const char* password;
        int expected;
    } cases[] = {
        {"0x88 Sueecess", kKamio88, "<html>Upload Sueecess</html>", "web pw", 0},
        {"0x88 wants its own text", kKamio88, "Config File Import Success", "web pw", -6},
        {"0x80 Config File Import Success", kKamio80, "Config File Import Success", "web pw", 0},
        {"0x80 wants its own text", kKamio80, "Sueecess", "web pw", -7},
        {"switch code with 0x88", 0x4B88, "Sueecess", "web pw", 0},
        {"any other code", 0x4B08, "Sueecess", "web pw", -7},
        {"0x80 wrong credentials", kKamio80, "Config File Import Success", "wrong", -7},
        {"0x88 wrong credentials", kKamio88, "Sueecess", "wrong", -6},
    };
    std::string path = Path("upload.ini");
    WriteFile(path, "a=1\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        http_->Configure([&](emu::HttpDeviceState& s) { s.uploadReply = c.reply; });
        StartHttp();
        ServerInfo server = Listed(c.model, 0, kServerKindVideoServer);
        std::strcpy(server.webPassword, c.password);
        EXPECT_EQ(ImportConfigHttp(&server, path.c_str()), c.expected);
    }
}

// The result is the Part's errno; the trace line names which wait ran out.
TEST_F(XferTest, HttpImportThatCannotFinishEndsInTime)
{
    const struct {
        const char* name;
        HttpFault fault;
        size_t fileBytes;
        int expected;
        const char* traced;
    } cases[] = {
        {"nothing listens", HttpFault::Refuse, 10, ECONNREFUSED, "2_connecterror"},
        {"never answers, never closes", HttpFault::Silence, 10, ETIMEDOUT,
         "(SendData)Select TimeOut: the reply did not end within 800 ms"},
        {"stops reading the body", HttpFault::StopReading, 32 << 20, ETIMEDOUT,
         "(SendData)Select TimeOut: the body stalled, nothing moved in 4 periods"},
        {"answers and keeps the connection", HttpFault::KeepOpen, 10, 0,
         "(SendData)Select TimeOut: the reply did not end within 800 ms"},
    };
    Limits().videoConfigImportBytes = 64 << 20;  // a body larger than the socket buffers take
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        StartHttp(c.fault);
        std::string path = Path("upload.ini");
        WriteFile(path, std::string(c.fileBytes, 'z'));
        ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
        std::string traced;
        SetTraceSink([&](const std::string& line) { traced += line; });
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ImportConfigHttp(&server, path.c_str()), c.expected);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        SetTraceSink({});
        EXPECT_NE(traced.find(c.traced), std::string::npos) << traced;
        http_->Stop();
    }
}

// Behind a slow link the socket stays unwritable for stretches while the link
// drains what the kernel took: the body goes on while bytes move, and only
// periods in a row in which nothing moves are a stall.
TEST_F(XferTest, HttpImportOverASlowLinkSucceeds)
{
    NewDeviceBehindLink(2000);
    StartBehindLink();
    std::string file(500000, '\0');
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = char('a' + i % 23);
    std::string path = Path("large.ini");
    WriteFile(path, file);
    ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
    EXPECT_EQ(ImportConfigHttp(&server, path.c_str()), 0);
    http_->WaitIdle(5000);
    auto requests = http_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].formOk);
    EXPECT_TRUE(requests[0].file == file) << requests[0].file.size() << " bytes arrived";
}

TEST_F(XferTest, HttpImportOfAFileThatCannotBeReadSendsNothing)
{
    StartHttp();
    ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
    EXPECT_EQ(ImportConfigHttp(&server, Path("missing.ini").c_str()), -1);
    EXPECT_EQ(ImportConfigHttp(&server, folder_.c_str()), -1);
    EXPECT_TRUE(http_->Requests().empty());
}

// A pipe, a device or a file larger than any configuration is refused before
// anything is sent, over HTTP and over the command connection alike, at once.
TEST_F(XferTest, ImportOfASpecialOrOversizedFileSendsNothing)
{
    StartHttp();
    StartTcp();
    Limits().videoConfigImportBytes = 1000;
    const std::string fifo = Path("pipe.ini"), large = Path("large.ini"), fits = Path("fits.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    WriteFile(large, std::string(1001, 'z'));
    WriteFile(fits, std::string(1000, 'z'));
    for (const std::string& path : {fifo, std::string("/dev/zero"), large}) {
        SCOPED_TRACE(path);
        messages_.clear();
        ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
        int http = 0, command = 0;
        EXPECT_TRUE(otheruser::ReturnsWithoutAWriter(fifo, [&] {
            http = ImportConfigHttp(&server, path.c_str());
            ServerInfo edited = server;
            command = ImportConfig(&server, &edited, path.c_str());
        }));
        EXPECT_EQ(http, kVideoImportFileRefused);
        EXPECT_EQ(command, -1);
        EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"File format error.", MessageIcon::None}}));
    }
    EXPECT_TRUE(http_->Requests().empty());
    EXPECT_TRUE(tcp_->Connections().empty());
    // At the bound it is sent.
    http_->Configure([&](emu::HttpDeviceState& s) { s.uploadReply = "Config File Import Success"; });
    ServerInfo server = Listed(kKamio80, 0, kServerKindVideoServer);
    EXPECT_EQ(ImportConfigHttp(&server, fits.c_str()), 0);
}
