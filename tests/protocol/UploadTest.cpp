#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "ProtocolFixture.h"
#include "device/ImageUpload.h"
#include "device/UpgradeJob.h"
#include "platform/Trace.h"
#include "support/DeviceNetwork.h"
#include "support/OtherUser.h"

using emu::TcpFault;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint8_t kFinal = 0xFF;  // the emulator's name for the final upload reply

class ImageFiles {
public:
    ImageFiles()
    {
        char name[] = "/tmp/orv-upload-XXXXXX";
        dir_ = mkdtemp(name);
    }
    ~ImageFiles() { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

Bytes RandomBytes(size_t n, unsigned seed = 7)
{
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(gen());
    return b;
}

uint32_t WordSum(const Bytes& b)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= b.size(); i += 4)
        sum += uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 |
               uint32_t(b[i + 3]) << 24;
    return sum;
}

}  // namespace

TEST(UploadSum, SumDwordsWrapsAndReadsLittleEndian)
{
    const Bytes a = {1, 0, 0, 0, 0, 1, 0, 0};
    const Bytes b = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0};
    EXPECT_EQ(SumDwords(a.data(), 8), 0x101u);
    EXPECT_EQ(SumDwords(b.data(), 8), 1u);
    EXPECT_EQ(SumDwords(b.data(), 0), 0u);
}

TEST_F(ProtocolTest, UploadStatusMapping)
{
    struct StatusCase {
        int kind;
        emu::TcpFaultSpec fault;
        int expected;
        int stateAfter;  // 1: ended before the image was all sent
        uint8_t finalStatus = 1;
    };
    const StatusCase cases[] = {
        {13, {}, 0, 2},
        {37, {}, 0, 2},
        {39, {}, 0, 2},
        {42, {}, 0, 2},
        // final reply
        {13, {TcpFault::FinalStatus, 0, 0xF9}, -14, 2},
        {13, {TcpFault::FinalStatus, 0, 0xFA}, -13, 2},
        {37, {TcpFault::FinalStatus, 0, 0xFC}, -10, 2},
        {39, {TcpFault::FinalStatus, 0, 0xFD}, -4, 2},
        {42, {TcpFault::FinalStatus, 0, 0xFE}, -1, 2},
        {13, {TcpFault::FinalStatus, 0, 0x00}, -6, 2},
        {13, {TcpFault::FinalStatus, 0, 0x02}, -6, 2},
        {13, {TcpFault::FinalStatus, 0, 0xFB}, -6, 2},
        {13, {TcpFault::WrongOpcode, kFinal}, -6, 2},
        {13, {TcpFault::ShortReply, kFinal, 1}, 0, 2},
        {13, {TcpFault::FinalClose}, 0, 2},
        {13, {TcpFault::FinalSilence}, 0, 2},
        // the final reply in two segments: the status within the same wait
        {13, {TcpFault::SplitReply, kFinal, 1, 100}, 0, 2},
        {13, {TcpFault::SplitReply, kFinal, 1, 100}, -14, 2, 0xF9},
        {42, {TcpFault::SplitReply, kFinal, 1, 100}, -13, 2, 0xFA},
        // go-ahead
        {13, {TcpFault::WrongStatus, 13, 0xFC}, -10, 1},
        {13, {TcpFault::WrongStatus, 13, 0xF9}, -14, 1},
        {13, {TcpFault::WrongStatus, 13, 1}, -6, 1},
        {37, {TcpFault::WrongStatus, 37, 0}, -13, 1},
        {39, {TcpFault::WrongStatus, 39, 0xFC}, -13, 1},
        {42, {TcpFault::WrongStatus, 42, 2}, -13, 1},
        {13, {TcpFault::WrongOpcode, 13}, -6, 1},
        {13, {TcpFault::ShortReply, 13, 1}, -6, 1},
        {13, {TcpFault::Silence, 13}, -4, 1},
        // in two segments: the second within the same wait
        {13, {TcpFault::SplitReply, 13, 1, 100}, 0, 2},
        {37, {TcpFault::SplitReply, 37, 1, 100}, 0, 2},
        {13, {TcpFault::SplitReply, 13, 1, 1500}, -6, 1},
        // the device goes away while the image is sent
        {13, {TcpFault::ResetMidUpload, 0, 100000}, -3, 1},
        {13, {TcpFault::StallUpload, 0, 0}, -4, 1},
    };
    ImageFiles files;
    std::string small = files.Write("small.rom", RandomBytes(3000));
    std::string large = files.Write("large.rom", RandomBytes(32 << 20));
    for (const StatusCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " fault " + std::to_string(int(c.fault.kind)) +
                     " value " + std::to_string(c.fault.value) + " final status " +
                     std::to_string(c.finalStatus));
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([&](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.keepImages = false;
            s.imageFinalStatus = c.finalStatus;
        });
        StartDevice(c.fault);
        ConnectAndLogin();
        UpgradeJob job;
        job.kind = c.kind;
        bool bulky = c.fault.kind == TcpFault::ResetMidUpload || c.fault.kind == TcpFault::StallUpload;
        job.filePath = bulky ? large.c_str() : small.c_str();
        EXPECT_EQ(UploadFile(socket_, &job), c.expected);
        EXPECT_EQ(job.state.load(), c.stateAfter);
        if (c.stateAfter == 2) {
            EXPECT_EQ(job.progress.load(), 0);
        }
        CloseSocket(socket_);
        device_->Stop();
    }
}

// A device that stops reading part-way leaves the rest of the image in the
// socket buffers, so the upload reaches "all sent"; without a final reply that
// is no success, whether the wait runs out or the device closes first.
TEST_F(ProtocolTest, UploadWithoutFinalReplyNeedsEveryByteAcknowledged)
{
    Limits().uploadFinalMs = 600;
    const struct {
        const char* name;
        bool deviceCloses;  // after the client has sent all
    } cases[] = {
        {"the wait for the final reply runs out", false},
        {"the device closes before the final reply", true},
    };
    ImageFiles files;
    const size_t read = 64 << 10;
    std::string path = files.Write("fw.rom", RandomBytes(read + (16 << 10)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.deviceCloses)
            Limits().uploadFinalMs = 30000;
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.keepImages = false;
        });
        StartDevice({TcpFault::StallUpload, 0, int(read)});
        ConnectAndLogin();
        UpgradeJob job;
        job.kind = kUpgradeFirmware;
        job.filePath = path.c_str();
        std::atomic<int> result{1};
        std::thread uploader([&] { result = UploadFile(socket_, &job); });
        if (c.deviceCloses) {
            while (job.state.load() != kUpgradeSaving && result.load() == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            device_->Stop();
        }
        uploader.join();
        EXPECT_EQ(result.load(), kUpgradeErrTransmit);
        EXPECT_EQ(job.state.load(), kUpgradeSaving);  // every byte left the program
        EXPECT_EQ(device_->State().images.at(0).received, read);
        CloseSocket(socket_);
        device_->Stop();
    }
}

// A switch that has read the whole image may reset the connection before it
// answers (it restarts to write its flash). The acknowledgements of the last
// segments can die with the connection, yet every byte was sent: a success.
// Behind a veth link, and repeated, so that the race between those
// acknowledgements and the reset is met.
TEST_F(ProtocolTest, UploadTakenWholeThenResetSucceeds)
{
    constexpr int kRuns = 50;
    constexpr size_t kImage = 8 << 20;
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("up1", "10.61.0.1/24", "up2", "10.61.0.2/24", 0, why));
    ImageFiles files;
    std::string path = files.Write("fw.rom", RandomBytes(kImage));
    std::map<int, int> results;
    int raced = 0;  // runs that ended with bytes unacknowledged although the device had them
    for (int run = 0; run < kRuns; ++run) {
        device_ = std::make_unique<emu::TcpDevice>("10.61.0.2");
        device_->Configure([](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.keepImages = false;
        });
        device_->SetFault({TcpFault::ResetAfterImage});
        bool started = false;
        ASSERT_TRUE(ns.RunInside([&] { started = device_->Start(); }));
        ASSERT_TRUE(started);
        ConnectAndLogin();
        UpgradeJob job;
        job.kind = kUpgradeFirmware;
        job.filePath = path.c_str();
        ++results[UploadFile(socket_, &job)];
        if (UnacknowledgedBytes(socket_) > 0)
            ++raced;
        device_->WaitIdle(2000);
        EXPECT_EQ(device_->State().images.at(0).received, kImage);
        CloseSocket(socket_);
        device_->Stop();
    }
    std::string counts;
    for (auto [result, n] : results)
        counts += " " + std::to_string(n) + " x " + std::to_string(result);
    std::printf("%d runs:%s; the reset left bytes unacknowledged in %d\n", kRuns, counts.c_str(), raced);
    RecordProperty("raced", raced);
    EXPECT_EQ(results[0], kRuns);
}

// A sequenced-packet pair keeps every send of the uploader as one record, so
// the header, each piece and the sum can be seen one by one.
TEST(UploadPieces, HeaderPiecesAndSum)
{
    struct PieceCase {
        int kind;
        size_t size;
        std::vector<size_t> pieces;
    };
    const PieceCase cases[] = {
        {42, 0, {}},
        {42, 1024, {1024}},
        {42, 1025, {1024, 1}},
        {13, 3000, {1024, 1024, 952}},
        {39, 2052, {1024, 1024, 4, 4}},  // the last 4 is the sum
        {39, 0, {4}},
    };
    ImageFiles files;
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.size));
        Bytes image = RandomBytes(c.size, unsigned(c.size));
        std::string path = files.Write("image", image);
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
        std::vector<Bytes> records;
        std::thread device([&] {
            Bytes header(16);
            ssize_t n = recv(pair[1], header.data(), header.size(), 0);
            header.resize(size_t(n > 0 ? n : 0));
            records.push_back(header);
            uint8_t go[2] = {uint8_t(c.kind), uint8_t(c.kind == 13 ? 0 : 1)};
            send(pair[1], go, 2, 0);
            size_t expected = c.size + (c.kind == 39 ? 4 : 0), got = 0;
            while (got < expected) {
                Bytes r(4096);
                n = recv(pair[1], r.data(), r.size(), 0);
                if (n <= 0)
                    break;
                r.resize(size_t(n));
                got += r.size();
                records.push_back(r);
            }
            uint8_t done[2] = {uint8_t(c.kind), 1};
            send(pair[1], done, 2, 0);
        });
        UpgradeJob job;
        job.kind = c.kind;
        job.filePath = path.c_str();
        EXPECT_EQ(UploadFile(pair[0], &job), 0);
        device.join();
        close(pair[0]);
        close(pair[1]);

        ASSERT_EQ(records.size(), 1 + c.pieces.size());
        Bytes header = {uint8_t(c.kind), uint8_t(c.size), uint8_t(c.size >> 8), 0, 0};
        EXPECT_EQ(records[0], header);
        Bytes sent;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(records[1 + i].size(), c.pieces[i]);
            sent.insert(sent.end(), records[1 + i].begin(), records[1 + i].end());
        }
        if (c.kind == 39) {
            uint32_t sum = WordSum(image);
            Bytes tail = {uint8_t(sum), uint8_t(sum >> 8), uint8_t(sum >> 16), uint8_t(sum >> 24)};
            EXPECT_EQ(Bytes(sent.end() - 4, sent.end()), tail);
            sent.resize(sent.size() - 4);
        }
        EXPECT_EQ(sent, image);
        EXPECT_EQ(job.state.load(), 2);
        EXPECT_EQ(job.progress.load(), 0);
    }
}

TEST_F(ProtocolTest, FbBinSumCheckedByTheDevice)
{
    ImageFiles files;
    Bytes image = RandomBytes(70000);
    StartDevice();
    ConnectAndLogin();
    UpgradeJob job;
    job.kind = kUpgradeFbBin;
    std::string path = files.Write("FB.bin", image);
    job.filePath = path.c_str();
    EXPECT_EQ(UploadFile(socket_, &job), 0);
    auto state = device_->State();
    ASSERT_EQ(state.images.size(), 1u);
    EXPECT_TRUE(state.images[0].sumChecked);
    EXPECT_EQ(state.images[0].bytes, image);
}

// Only a regular file whose length fits the header is an image: anything else
// fails at once, after the login and before the header. A pipe would hold the
// worker in its open for good (and a cancel never wakes an open).
TEST_F(ProtocolTest, BadImagesFailBeforeAnythingIsSent)
{
    ImageFiles files;
    const std::string fifo = files.Path("pipe.rom"), huge = files.Path("huge.rom");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    files.Write("huge.rom", {});
    ASSERT_EQ(truncate(huge.c_str(), off_t(UINT32_MAX) + 1), 0);  // sparse: no disk used
    struct BadCase {
        const char* name;
        int kind;
        std::string path;
        int expected;
    };
    const BadCase cases[] = {
        {"missing file", 13, files.Path("absent.rom"), -6},
        {"a folder", 13, files.Path(""), -6},
        {"a pipe", 13, fifo, -6},
        {"a device", 13, "/dev/zero", -6},
        {"beyond the header's 32-bit length", 13, huge, -6},
        {"FB.bin of 1025 bytes", 39, files.Write("odd.bin", RandomBytes(1025)), -10},
        {"FB.bin of 2 bytes", 39, files.Write("two.bin", RandomBytes(2)), -10},
        {"video-server kind", 38, files.Write("vs.rom", RandomBytes(16)), -6},
        {"unknown kind", 0x0C, files.Write("other.rom", RandomBytes(16)), -6},
    };
    StartDevice();
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectAndLogin();
        UpgradeJob job;
        job.kind = c.kind;
        job.filePath = c.path.c_str();
        int result = 1;
        EXPECT_TRUE(otheruser::ReturnsWithoutAWriter(fifo, [&] { result = UploadFile(socket_, &job); }));
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(Requests().size(), 2u);  // the login only
    }
}

TEST_F(ProtocolTest, SwitchUpgradeWorker)
{
    ImageFiles files;
    std::string path = files.Write("fw.rom", RandomBytes(5000));
    struct WorkerCase {
        const char* name;
        const char* password;
        bool listening;
        int state;
        int error;
    };
    const WorkerCase cases[] = {
        {"upgraded", "secret", true, kUpgradeDone, 0},
        {"login refused", "wrong", true, kUpgradeFailed, -6},
        {"connection refused", "secret", false, kUpgradeFailed, -6},
    };
    for (const WorkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) { s.password = "secret"; });
        StartDevice(c.listening ? emu::TcpFaultSpec{} : emu::TcpFaultSpec{TcpFault::Refuse});
        UpgradeJob job;
        job.server.ipAddress = device_->Address();
        std::strcpy(job.server.password, c.password);
        job.kind = kUpgradeFirmware;
        job.filePath = path.c_str();
        RunSwitchUpgrade(&job);
        EXPECT_EQ(job.state.load(), c.state);
        EXPECT_EQ(job.error.load(), c.error);
        EXPECT_EQ(job.socket.load(), -1);
        device_->Stop();
    }
}

// Out of file descriptors, a job fails as a dead device's does (-6), but the
// trace names the cause here: no socket could be made.
TEST_F(ProtocolTest, AJobThatCannotMakeASocketSaysSo)
{
    StartDevice();
    UpgradeJob job;
    job.server.ipAddress = device_->Address();
    std::strcpy(job.server.password, "secret");
    job.kind = kUpgradeFirmware;
    job.filePath = "/dev/null";
    std::string traced;
    SetTraceSink([&](const std::string& line) { traced += line; });
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    int next = ::dup(0);  // the lowest free number: with it as the limit, no descriptor is left
    ::close(next);
    rlimit none = saved;
    none.rlim_cur = rlim_t(next);
    ::setrlimit(RLIMIT_NOFILE, &none);
    RunSwitchUpgrade(&job);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    SetTraceSink({});
    EXPECT_EQ(job.state.load(), kUpgradeFailed);
    EXPECT_EQ(job.error.load(), kUpgradeErrTransmit);
    // The socket, or the host's address table read before it, could not be had.
    EXPECT_NE(traced.find("here: Too many open files"), std::string::npos) << traced;
    EXPECT_TRUE(device_->Connections().empty());
}

// Another thread cancels a worker that is blocked in a wait of a minute: the
// shutdown wakes it and it ends failed long before, having closed its own socket.
TEST_F(ProtocolTest, CancelWakesABlockedWorker)
{
    constexpr int kCeilingMs = 10000;  // however busy the machine, far below the waits
    Limits().replyMs = 60000;
    Limits().uploadPieceMs = 60000;
    Limits().uploadFinalMs = 60000;
    // What shows that the worker has reached its wait.
    enum Sign { Asked, Stopped, Sending, Saving };
    struct CancelCase {
        const char* name;
        emu::TcpFaultSpec fault;
        Sign sign;
    };
    const CancelCase cases[] = {
        {"waiting for the challenge", {TcpFault::Silence, 0x14}, Asked},
        {"waiting for the go-ahead", {TcpFault::Silence, 13}, Asked},
        {"sending to a device that stopped reading", {TcpFault::StallUpload, 0, 0}, Stopped},
        {"sending to a device that reads in a trickle", {TcpFault::TrickleRead, 0, 1024, 50}, Sending},
        {"waiting for the final reply", {TcpFault::FinalSilence}, Saving},
    };
    ImageFiles files;
    std::string path = files.Write("fw.rom", RandomBytes(32 << 20));
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.keepImages = false;
        });
        StartDevice(c.fault);
        UpgradeJob job;
        job.server.ipAddress = device_->Address();
        std::strcpy(job.server.password, "secret");
        job.kind = kUpgradeFirmware;
        job.filePath = path.c_str();
        job.state = kUpgradeTransmitting;
        std::atomic<bool> ended{false};
        std::thread worker([&] {
            RunSwitchUpgrade(&job);
            ended = true;
        });
        auto reached = [&] {
            switch (c.sign) {
            case Asked: {
                auto logs = device_->Connections();
                return !logs.empty() && !logs[0].requests.empty() && logs[0].requests.back().opcode == c.fault.opcode;
            }
            case Stopped: return !device_->State().images.empty();
            case Sending: return job.progress.load() > 0;
            case Saving: return job.state.load() == kUpgradeSaving;
            }
            return false;
        };
        auto since = std::chrono::steady_clock::now();
        while (!reached() && ElapsedMs(since) < kCeilingMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(reached());
        EXPECT_FALSE(ended.load());
        auto start = std::chrono::steady_clock::now();
        CancelUpgradeJob(&job);
        while (!ended.load() && ElapsedMs(start) < kCeilingMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int took = ElapsedMs(start);
        worker.join();
        EXPECT_LT(took, kCeilingMs);
        EXPECT_EQ(job.state.load(), kUpgradeFailed);
        EXPECT_EQ(job.error.load(), kUpgradeErrNetwork);
        EXPECT_EQ(job.socket.load(), -1);
        device_->Stop();
    }
}

TEST_F(ProtocolTest, CancelledBeforeTheConnectTouchesNoDevice)
{
    StartDevice();
    UpgradeJob job;
    job.server.ipAddress = device_->Address();
    job.kind = kUpgradeFirmware;
    CancelUpgradeJob(&job);
    RunSwitchUpgrade(&job);
    EXPECT_EQ(job.state.load(), kUpgradeFailed);
    EXPECT_EQ(job.error.load(), kUpgradeErrNetwork);
    EXPECT_EQ(job.socket.load(), -1);
    device_->Stop();
    EXPECT_TRUE(device_->Connections().empty());
}

// The canceller reads the socket slot and shuts the socket down under the lock
// the worker's close takes: while the worker closes (and the number is taken
// again by another connection), the cancel waits, then finds no socket.
TEST(UpgradeCancel, ShutdownNeverCrossesTheWorkersClose)
{
    auto shutDown = [](int peer) {
        pollfd p{peer, POLLIN, 0};
        return poll(&p, 1, 0) == 1;  // the peer reads the end of the stream
    };
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    UpgradeJob job;
    job.socket = pair[0];
    std::unique_lock<std::mutex> closing(job.socketLock);  // the worker is closing
    std::thread canceller([&] { CancelUpgradeJob(&job); });
    while (!job.cancel.load())
        std::this_thread::yield();
    // Time for a canceller that skips the lock to act; one that waits shows no sign of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(shutDown(pair[1]));
    job.socket = -1;
    close(pair[0]);
    close(pair[1]);
    int reused[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, reused), 0);
    EXPECT_EQ(reused[0], pair[0]);  // another connection holds the number now
    closing.unlock();
    canceller.join();
    EXPECT_FALSE(shutDown(reused[1]));
    close(reused[0]);
    close(reused[1]);
}

TEST(UpgradeTexts, BothTables)
{
    struct TextCase {
        int code;
        const char* switchText;
        const char* videoText;
    };
    const TextCase cases[] = {
        {-1, "Firmware format error/Out of memory", "Upgrade Failure"},
        {-3, "Network connection fail", "Network connection fail"},
        {-4, "Timeout", "Upgrade Failure"},
        {-6, "Transmit fail", "Upgrade Failure"},
        {-10, "Firmware format error", "Upgrade Failure"},
        {-12, "Fail", "Firmware Version Mismatch"},
        {-13, "Not support this model", "Upgrade Failure"},
        {-14, "Not admit downgrade firmware v1.0", "Upgrade Failure"},
        {-16, "Fail", "Unauthorized Username & Password"},
        {0, "Fail", "Upgrade Failure"},
        {-2, "Fail", "Upgrade Failure"},
    };
    for (const TextCase& c : cases) {
        EXPECT_STREQ(SwitchUpgradeErrorText(c.code), c.switchText) << c.code;
        EXPECT_STREQ(VideoServerUpgradeErrorText(c.code), c.videoText) << c.code;
    }
}
