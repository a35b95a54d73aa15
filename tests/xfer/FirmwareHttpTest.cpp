// A video server's firmware upgrade over HTTP, the upgrade dialog's worker
// without the dialog: the device may answer long after the whole image, while
// it writes its flash; a device that stops taking the image still fails at the
// stall limit, and a cancel ends the wait at once.
#include <sys/stat.h>

#include <thread>

#include "XferFixture.h"
#include "device/UpgradeJob.h"
#include "dialogs/UpgradeHttp.h"
#include "support/OtherUser.h"

using emu::HttpFault;

namespace {

// A video-server job of the listed device for the image at path.
void PrepareJob(UpgradeJob& job, const ServerInfo& server, const std::string& path)
{
    job.server = server;
    job.kind = kUpgradeVideoServer;
    job.filePath = path.c_str();
}

}  // namespace

TEST_F(XferTest, VideoFirmwareUpgradeWaitsForTheFlashWrite)
{
    Limits().httpLowSpeedMs = 500;
    // libcurl's own speed check averages over five seconds: the late answer
    // comes well after that.
    const struct {
        const char* name;
        HttpFault fault;
        int replyDelayMs;
        uint32_t replyWaitMs;
        size_t imageBytes;
        int state;
        int error;
        int atLeastMs;
        int belowMs;
    } cases[] = {
        {"answers long after the image", HttpFault::AnswerLate, 8000, 12000, 200000, kUpgradeDone, 0,
         8000, 12000},
        {"never answers", HttpFault::Silence, 0, 2000, 200000, kUpgradeFailed, kUpgradeErrNetwork,
         2000, kCeilingMs},
        // The stall ends these, far before the wait for the reply would.
        {"stops taking the image", HttpFault::StopReading, 0, 60000, 32 << 20, kUpgradeFailed,
         kUpgradeErrNetwork, 500, kCeilingMs},
        // Smaller than the socket buffers: libcurl has handed it all to the
        // kernel, and only the socket's own count shows what the device never took.
        {"stops taking an image of 256 KiB", HttpFault::StopReading, 0, 60000, 256 << 10,
         kUpgradeFailed, kUpgradeErrNetwork, 500, kCeilingMs},
        {"stops taking an image of 1 MiB", HttpFault::StopReading, 0, 60000, 1 << 20,
         kUpgradeFailed, kUpgradeErrNetwork, 500, kCeilingMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Limits().httpFirmwareReplyMs = c.replyWaitMs;
        NewDevice();
        http_->Configure([&](emu::HttpDeviceState& s) {
            s.uploadReply = "<html>Firmware upload OK</html>";
            s.replyDelayMs = c.replyDelayMs;
        });
        StartHttp(c.fault);
        std::string path = Path("fw.rom");
        WriteFile(path, std::string(c.imageBytes, 'f'));
        UpgradeJob job;
        PrepareJob(job, Listed(0x1280, 0, kServerKindVideoServer), path);
        auto start = std::chrono::steady_clock::now();
        UploadFirmwareHttpThread(&job);
        int took = ElapsedMs(start);
        EXPECT_EQ(job.state.load(), c.state);
        EXPECT_EQ(job.error.load(), c.error);
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LT(took, c.belowMs);
        http_->Stop();
    }
}

TEST_F(XferTest, VideoFirmwareUpgradeCancelledWhileTheDeviceWrites)
{
    Limits().httpFirmwareReplyMs = 30000;
    Limits().httpLowSpeedMs = 30000;
    const struct {
        const char* name;
        HttpFault fault;
        size_t imageBytes;
    } cases[] = {
        {"writing its flash", HttpFault::Silence, 100000},
        {"reading the image in a trickle", HttpFault::TrickleRead, 8 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        StartHttp(c.fault);
        std::string path = Path("fw.rom");
        WriteFile(path, std::string(c.imageBytes, 'f'));
        UpgradeJob job;
        PrepareJob(job, Listed(0x1280, 0, kServerKindVideoServer), path);
        std::atomic<bool> ended{false};
        std::thread worker([&] {
            UploadFirmwareHttpThread(&job);
            ended = true;
        });
        // Silent: the device has the whole image once it logs the request.
        // Trickling: it is reading the image once it has the connection.
        while (c.fault == HttpFault::Silence ? http_->Requests().empty() : http_->Active() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto start = std::chrono::steady_clock::now();
        CancelUpgradeJob(&job);
        while (!ended.load() && ElapsedMs(start) < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int took = ElapsedMs(start);
        worker.join();
        EXPECT_LT(took, 5000);  // the device would hold it for 30 s
        EXPECT_EQ(job.state.load(), kUpgradeFailed);
        EXPECT_EQ(job.error.load(), kUpgradeErrNetwork);
        http_->Stop();
    }
}

// What the device answers decides, and only its page within the bound is a
// success; a refusal that comes before the image was read, and breaks the
// send, still names itself.
TEST_F(XferTest, VideoFirmwareUpgradeVerdicts)
{
    const struct {
        const char* name;
        HttpFault fault;
        std::string page;
        const char* password;
        size_t imageBytes;
        int state;
        int error;
        const char* text;  // in the job's row
    } cases[] = {
        {"the device's page", HttpFault::None, "<html>Firmware upload OK</html>", "web pw", 3000,
         kUpgradeDone, 0, nullptr},
        {"status 200 without a page", HttpFault::None, "", "web pw", 3000, kUpgradeFailed,
         kUpgradeErrFormatOrMemory, "Upgrade Failure"},
        {"a page beyond the bound", HttpFault::None, std::string(1 << 20, 'p'), "web pw", 3000,
         kUpgradeFailed, kUpgradeErrFormatOrMemory, "Upgrade Failure"},
        {"File size mismatch", HttpFault::None, "<html>File size mismatch</html>", "web pw", 3000,
         kUpgradeFailed, kUpgradeErrVersionMismatch, "Firmware Version Mismatch"},
        {"wrong credentials", HttpFault::None, "", "wrong", 3000, kUpgradeFailed,
         kUpgradeErrUnauthorized, "Unauthorized Username & Password"},
        {"refused before the image was read, then reset", HttpFault::RefuseUnread, "", "web pw",
         8 << 20, kUpgradeFailed, kUpgradeErrUnauthorized, "Unauthorized Username & Password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDevice();
        http_->Configure([&](emu::HttpDeviceState& s) { s.uploadReply = c.page; });
        StartHttp(c.fault);
        std::string path = Path("fw.rom");
        WriteFile(path, std::string(c.imageBytes, 'f'));
        UpgradeJob job;
        PrepareJob(job, Listed(0x1280, 0, kServerKindVideoServer), path);
        std::strcpy(job.server.webPassword, c.password);
        UploadFirmwareHttpThread(&job);
        EXPECT_EQ(job.state.load(), c.state);
        EXPECT_EQ(job.error.load(), c.error);
        if (c.text) {
            EXPECT_STREQ(VideoServerUpgradeErrorText(job.error.load()), c.text);
        }
        http_->Stop();
    }
}

// Only a regular file within the bound is an image: a pipe (which would hold
// the worker in its open for good), a device, a folder or a missing or
// oversized file fails the job at once, and the device is never asked; an
// empty part would have let the device's page call it done.
TEST_F(XferTest, VideoFirmwareImageThatCannotBeReadSendsNothing)
{
    Limits().videoFirmwareImageBytes = 1000;
    http_->Configure([](emu::HttpDeviceState& s) { s.uploadReply = "<html>Firmware upload OK</html>"; });
    StartHttp();
    const std::string fifo = Path("pipe.rom"), large = Path("large.rom"), fits = Path("fits.rom");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    WriteFile(large, std::string(1001, 'f'));
    WriteFile(fits, std::string(1000, 'f'));
    for (const std::string& path : {fifo, std::string("/dev/zero"), large, Path("missing.rom"), folder_}) {
        SCOPED_TRACE(path);
        UpgradeJob job;
        PrepareJob(job, Listed(0x1280, 0, kServerKindVideoServer), path);
        EXPECT_TRUE(otheruser::ReturnsWithoutAWriter(fifo, [&] { UploadFirmwareHttpThread(&job); }));
        EXPECT_EQ(job.state.load(), kUpgradeFailed);
        EXPECT_STREQ(VideoServerUpgradeErrorText(job.error.load()), "Upgrade Failure");
    }
    EXPECT_TRUE(http_->Requests().empty());
    // At the bound it is sent whole.
    UpgradeJob job;
    PrepareJob(job, Listed(0x1280, 0, kServerKindVideoServer), fits);
    UploadFirmwareHttpThread(&job);
    EXPECT_EQ(job.state.load(), kUpgradeDone);
    auto requests = http_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, std::string(1000, 'f'));
}
