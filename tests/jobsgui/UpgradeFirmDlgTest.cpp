// "Upgrade Firmware" with switch jobs over the command protocol and video
// server jobs over HTTP in one dialog, against the emulated devices.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "JobsGuiFixture.h"
#include "dialogs/UpgradeFirm.h"
#include "support/OtherUser.h"

namespace {

constexpr int kList = CUpgradeFirmDlg::IDC_LIST;

class UpgradeFirmDlgTest : public JobsGuiTest {
protected:
    void SetUp() override
    {
        JobsGuiTest::SetUp();
        if (IsSkipped())
            return;
        char folder[] = "/tmp/jobsgui-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        image_.resize(3000);
        for (size_t i = 0; i < image_.size(); ++i)
            image_[i] = char((i * 7 + 3) & 0xFF);
        path_ = folder_ + "/fw.rom";
        std::ofstream(path_, std::ios::binary).write(image_.data(), std::streamsize(image_.size()));
    }
    void TearDown() override
    {
        JobsGuiTest::TearDown();
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }
    std::string folder_, path_, image_;
};

TEST_F(UpgradeFirmDlgTest, SwitchAndVideoServerJobs)
{
    emu::TcpDevice& sw = Tcp(2);
    Tcp(3);
    emu::HttpDevice& vs = Http(4);
    emu::HttpDevice& mismatch = Http(6);
    mismatch.Configure([](emu::HttpDeviceState& s) { s.uploadReply = "Error: File size mismatch"; });
    Http(5);

    CUpgradeFirmDlg dlg(Frame());
    dlg.AddServer(Device(2, 0x41));
    dlg.AddServer(Device(3, 0x42, "wrong"));
    dlg.AddServer(Device(4, 0x43));
    ServerInfo badWeb = Device(5, 0x44);
    std::strcpy(badWeb.webPassword, "guess");
    dlg.AddServer(badWeb);
    dlg.AddServer(Device(6, 0x45));
    dlg.AddServer(Device(7, 0x46));  // nothing listens there
    {
        std::string transient = path_;  // the dialog keeps its own copy
        for (int i = 0; i < 6; ++i)
            dlg.SetJob(i, i < 2 ? kUpgradeFirmware : kUpgradeVideoServer, transient.c_str());
    }
    // Every row tells its device and its outcome whole.
    Rows seen = RunToEnd(dlg, kList, 6000, "upgrade-dialog.png");
    EXPECT_TRUE(seen.finished);
    EXPECT_EQ(dlg.GetTitle(), "Upgrade Firmware");
    EXPECT_EQ(seen.buttonAtStart, "Cancel");
    EXPECT_EQ(seen.first, std::vector<std::string>(6, "Wait.."));
    EXPECT_EQ(seen.macs[0], "00:1B:2C:3D:4E:41");
    EXPECT_EQ(seen.last, (std::vector<std::string>{"Done", "Transmit fail",
                                                   "Transmit Completed, Wait for Rebooting...",
                                                   "Unauthorized Username & Password",
                                                   "Firmware Version Mismatch",
                                                   "Network connection fail"}));
    // The switch got the image whole, with the firmware opcode.
    auto images = sw.State().images;
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].opcode, 0x0D);
    EXPECT_EQ(std::string(images[0].bytes.begin(), images[0].bytes.end()), image_);
    // The video server got the form: the base name only, the bytes unchanged.
    auto requests = vs.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/ulvo-cgi/UploadFirmwareFile.cgi");
    EXPECT_EQ(requests[0].version, "HTTP/1.0");
    EXPECT_TRUE(requests[0].authorized);
    EXPECT_TRUE(requests[0].formOk);
    EXPECT_EQ(requests[0].partHead,
              "Content-Disposition: form-data; name=\"uploadfile\"; filename=\"fw.rom\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n");
    EXPECT_EQ(requests[0].file, image_);
    EXPECT_NE(requests[0].head.find("multipart/form-data; boundary=-----------------------------7d7271f202c6"),
              std::string::npos);
}

// An image that is no regular file fails every job at once, before its device
// is sent any of it: a pipe would hold each worker in its open for good (and
// Cancel would then wait for the switch's), a device would never end.
TEST_F(UpgradeFirmDlgTest, AnImageThatIsNoRegularFileFailsAtOnce)
{
    const std::string fifo = folder_ + "/pipe.rom";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    emu::TcpDevice& pipeSwitch = Tcp(2);
    emu::TcpDevice& zeroSwitch = Tcp(3);
    emu::HttpDevice& pipeServer = Http(4);
    emu::HttpDevice& zeroServer = Http(5);
    otheruser::PipeWatchdog watchdog(fifo);
    Rows seen;
    {
        CUpgradeFirmDlg dlg(Frame());
        for (int last = 2; last <= 5; ++last)
            dlg.AddServer(Device(last, uint8_t(0x60 + last)));
        dlg.SetJob(0, kUpgradeFirmware, fifo.c_str());
        dlg.SetJob(1, kUpgradeFirmware, "/dev/zero");
        dlg.SetJob(2, kUpgradeVideoServer, fifo.c_str());
        dlg.SetJob(3, kUpgradeVideoServer, "/dev/zero");
        seen = RunToEnd(dlg, kList, 6000, "upgrade-refused-image.png");
    }
    EXPECT_TRUE(seen.finished);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(seen.last, (std::vector<std::string>{"Transmit fail", "Transmit fail", "Upgrade Failure",
                                                   "Upgrade Failure"}));
    for (emu::TcpDevice* sw : {&pipeSwitch, &zeroSwitch}) {
        EXPECT_TRUE(sw->State().images.empty());
        auto connections = sw->Connections();
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_TRUE(connections[0].loggedIn);
        EXPECT_EQ(connections[0].requests.size(), 2u);  // the login only
    }
    EXPECT_TRUE(pipeServer.Requests().empty());
    EXPECT_TRUE(zeroServer.Requests().empty());
}

// Cancel while a switch waits for its final reply and a video server never
// answers, each of them waits that would last ten minutes: the dialog ends
// without waiting them out; the switch worker's socket is shut down and it
// fails, the HTTP worker notices the flag at its next progress call, both
// long before their waits are out, and no job outlives its worker.
TEST_F(UpgradeFirmDlgTest, CancelWhileWorkersAreBlocked)
{
    Limits().uploadFinalMs = 600000;
    Limits().httpLowSpeedMs = 600000;
    emu::TcpDevice& sw = Tcp(2, {emu::TcpFault::FinalSilence, 0x0D});
    emu::HttpDevice& vs = Http(4, emu::HttpFault::Silence);
    std::weak_ptr<CUpgradeFirmDlg::Task> switchTask, videoTask;
    std::string saving;
    {
        CUpgradeFirmDlg dlg(Frame());
        dlg.AddServer(Device(2, 0x51));
        dlg.AddServer(Device(4, 0x52));
        dlg.SetJob(0, kUpgradeFirmware, path_.c_str());
        dlg.SetJob(1, kUpgradeVideoServer, path_.c_str());
        switchTask = dlg.m_jobs[0];
        videoTask = dlg.m_jobs[1];
        {
            FreezeWatch watch(60);
            RunModal(dlg, [&](wxDialog* d) {
                EXPECT_TRUE(Pump(4000, [&] {
                    return !sw.State().images.empty() && !vs.Requests().empty() &&
                           Column(d, kList, 1)[0].rfind("Save Firmware", 0) == 0;
                }));
                saving = Column(d, kList, 1)[0];
                PressButton2(d);
            });
        }
        EXPECT_FALSE(dlg.m_jobs[0]->job.thread.joinable());  // joined, or let go by the dialog
        std::shared_ptr<CUpgradeFirmDlg::Task> job = dlg.m_jobs[0];
        // Well before the emulator's own idle limit (20 s) would end the connection.
        EXPECT_TRUE(Pump(10000, [&] { return job->job.state.load() == kUpgradeFailed; }));
    }
    EXPECT_EQ(saving.rfind("Save Firmware - ", 0), 0u) << saving;
    // A worker the dialog let go frees its job by itself when it ends.
    EXPECT_TRUE(Pump(10000, [&] { return switchTask.expired() && videoTask.expired(); }));
}

}  // namespace
