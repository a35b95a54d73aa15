// A video server's firmware upgrade over HTTP, the upgrade dialog's worker
// without the dialog: the device may answer long after the whole image, while
// it writes its flash; a device that stops taking the image still fails at the
// stall limit, and a cancel ends the wait at once.
#include <thread>

#include "XferFixture.h"
#include "device/UpgradeJob.h"
#include "dialogs/UpgradeHttp.h"

using emu::HttpFault;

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
         2000, 5000},
        {"stops taking the image", HttpFault::StopReading, 0, 30000, 32 << 20, kUpgradeFailed,
         kUpgradeErrNetwork, 500, 3000},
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
        job.server = Listed(0x1280, 0, kServerKindVideoServer);
        job.kind = kUpgradeVideoServer;
        job.filePath = path.c_str();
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
    StartHttp(HttpFault::Silence);
    std::string path = Path("fw.rom");
    WriteFile(path, std::string(100000, 'f'));
    UpgradeJob job;
    job.server = Listed(0x1280, 0, kServerKindVideoServer);
    job.kind = kUpgradeVideoServer;
    job.filePath = path.c_str();
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        UploadFirmwareHttpThread(&job);
        ended = true;
    });
    // The device has the whole image once it logs the request.
    while (http_->Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto start = std::chrono::steady_clock::now();
    CancelUpgradeJob(&job);
    while (!ended.load() && ElapsedMs(start) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int took = ElapsedMs(start);
    worker.join();
    EXPECT_LT(took, 500);
    EXPECT_EQ(job.state.load(), kUpgradeFailed);
    EXPECT_EQ(job.error.load(), kUpgradeErrNetwork);
}
