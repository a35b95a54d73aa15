// Image upload throughput against emulated switches in a device namespace
// joined to the test's own namespace by veth. The headline is the ratio to a
// plain TCP copy of the same bytes over the same link in the same 1 KiB
// sends the upload makes (the emulator counting a raw stream); a copy in
// 64 KiB sends stands beside it as the link's limit. The devices run in a
// process of their own, so the uploader never competes with them for one
// process's threads and allocator.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "device/Connection.h"
#include "device/ImageUpload.h"
#include "emulator/TcpDevice.h"
#include "platform/SocketWait.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

constexpr size_t kImageBytes = 32u << 20;
constexpr int kMaxDevices = 16;
constexpr size_t kPiece = 1024;  // the upload's piece: one send each
constexpr size_t kLinkChunk = 64 << 10;
constexpr int kRounds = 5;

std::string MakeImage()
{
    std::string path = "/tmp/orv-upload-bench-" + std::to_string(getpid()) + ".rom";
    std::vector<char> bytes(kImageBytes);
    std::mt19937 gen(1);
    for (auto& b : bytes)
        b = char(gen());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

// Device side of the link; the host end is 10.60.0.1.
std::string Address(int i) { return "10.60.0." + std::to_string(10 + i); }

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool WriteWhole(int fd, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t sent = write(fd, p, n);
        if (sent <= 0)
            return false;
        p += sent;
        n -= size_t(sent);
    }
    return true;
}

bool ReadWhole(int fd, void* data, size_t n)
{
    char* p = static_cast<char*>(data);
    while (n > 0) {
        ssize_t got = read(fd, p, n);
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

// The emulated switches in a child process inside the device namespace,
// driven over a socket pair: open n devices, close them and report what each
// counted, quit. Forked before the bench starts a thread, so the child
// inherits no lock another thread held.
class DeviceProcess {
public:
    struct Command {
        char op;  // 'O' open, 'C' close, 'Q' quit
        int count;
        bool raw;
    };

    bool Start(int namespaceFd)
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            close(pair[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            _exit(setns(namespaceFd, CLONE_NEWNET) == 0 ? Serve(pair[1]) : 2);
        }
        close(pair[1]);
        fd_ = pair[0];
        return true;
    }
    ~DeviceProcess()
    {
        if (pid_ > 0) {
            Command quit{'Q', 0, false};
            WriteWhole(fd_, &quit, sizeof quit);
            close(fd_);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts n devices (plain byte sinks when raw) and waits until they listen.
    bool Open(int n, bool raw)
    {
        Command request{'O', n, raw};
        bool ok = false;
        return WriteWhole(fd_, &request, sizeof request) && ReadWhole(fd_, &ok, sizeof ok) && ok;
    }
    // Waits until every connection ended, stops the devices and gives the
    // image bytes each received.
    std::vector<uint64_t> Close(int n)
    {
        Command request{'C', n, false};
        std::vector<uint64_t> counts(static_cast<size_t>(n));
        if (!WriteWhole(fd_, &request, sizeof request) ||
            !ReadWhole(fd_, counts.data(), counts.size() * sizeof counts[0]))
            counts.clear();
        return counts;
    }

private:
    static int Serve(int fd)
    {
        std::vector<std::unique_ptr<emu::TcpDevice>> devices;
        bool raw = false;
        Command c{};
        while (ReadWhole(fd, &c, sizeof c) && c.op != 'Q') {
            if (c.op == 'O') {
                raw = c.raw;
                bool ok = true;
                for (int i = 0; i < c.count; ++i) {
                    devices.push_back(std::make_unique<emu::TcpDevice>(Address(i)));
                    devices.back()->Configure([&](emu::TcpDeviceState& s) {
                        s.password = "pw";
                        s.keepImages = false;
                        s.rawSink = raw;
                    });
                    ok = devices.back()->Start() && ok;
                }
                if (!WriteWhole(fd, &ok, sizeof ok))
                    break;
            } else {
                std::vector<uint64_t> counts;
                for (auto& d : devices) {
                    d->WaitIdle(5000);
                    auto state = d->State();
                    counts.push_back(raw ? state.rawBytes
                                         : state.images.empty() ? 0 : state.images[0].received);
                    d->Stop();
                }
                devices.clear();
                if (!WriteWhole(fd, counts.data(), counts.size() * sizeof counts[0]))
                    break;
            }
        }
        return 0;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
};

// Connect, log in and upload; true on success.
bool Upload(uint32_t address, const std::string& path)
{
    int s = -1;
    if (ConnectServer(address, &s) != 0)
        return false;
    bool ok = LoginServer(s, "admin", "pw") == 0;
    if (ok) {
        UpgradeJob job;
        job.kind = kUpgradeFirmware;
        job.filePath = path.c_str();
        ok = UploadFile(s, &job) == 0;
    }
    CloseSocket(s);
    return ok;
}

// The same bytes as one plain stream in sends of chunk bytes.
bool RawCopy(uint32_t address, const std::string& path, size_t chunk)
{
    int s = -1;
    if (ConnectServer(address, &s) != 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(chunk);
    bool ok = true;
    while (ok && in.read(buffer.data(), std::streamsize(buffer.size())), in.gcount() > 0) {
        size_t n = size_t(in.gcount()), at = 0;
        while (ok && at < n) {
            ssize_t sent = SendNoSignal(s, buffer.data() + at, n - at);
            ok = sent > 0;
            at += size_t(sent > 0 ? sent : 0);
        }
    }
    shutdown(s, SHUT_WR);
    char sink;
    RecvOnce(s, &sink, 1);  // returns at the emulator's close: all bytes were counted
    CloseSocket(s);
    return ok;
}

// Runs the transfer to n devices at once (one thread each); MiB/s over all
// bytes. chunk 0: the upload; else a plain copy in sends of chunk bytes.
double Transfer(DeviceProcess& devices, int n, size_t chunk, const std::string& path)
{
    const bool raw = chunk != 0;
    EXPECT_TRUE(devices.Open(n, raw));
    std::atomic<int> failures{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int i = 0; i < n; ++i) {
        uint32_t address = Ipv4(Address(i).c_str());
        workers.emplace_back([&, address] {
            if (!(raw ? RawCopy(address, path, chunk) : Upload(address, path)))
                ++failures;
        });
    }
    for (auto& w : workers)
        w.join();
    double seconds = Seconds(start);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(devices.Close(n), std::vector<uint64_t>(size_t(n), kImageBytes));
    return double(kImageBytes) * n / (1024.0 * 1024.0) / seconds;
}

}  // namespace

TEST(UploadBench, ThirtyTwoMebibytesToOneAndSixteenSwitches)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.60.0.1/24", "d1", "10.60.0.2/24", 0, why));
    for (int i = 0; i < kMaxDevices; ++i) {
        std::string why;
        ASSERT_TRUE(ns.Ip({"addr", "add", Address(i) + "/24", "dev", "d1"}, &why)) << why;
    }
    DeviceProcess devices;
    ASSERT_TRUE(devices.Start(ns.fd()));
    std::string path = MakeImage();
    for (int n : {1, kMaxDevices}) {
        // The best of interleaved rounds: other load on the machine slows a
        // round, never speeds one up.
        double upload = 0, raw1k = 0, raw64k = 0;
        for (int round = 0; round < kRounds; ++round) {
            upload = std::max(upload, Transfer(devices, n, 0, path));
            raw1k = std::max(raw1k, Transfer(devices, n, kPiece, path));
            raw64k = std::max(raw64k, Transfer(devices, n, kLinkChunk, path));
        }
        std::printf("%2d device(s), 32 MiB each, veth, devices in their own process, best of %d: "
                    "upload %.1f MiB/s, "
                    "plain TCP copy in the same 1 KiB sends %.1f MiB/s, ratio %.2f "
                    "(link limit, 64 KiB sends: %.1f MiB/s)\n",
                    n, kRounds, upload, raw1k, upload / raw1k, raw64k);
        RecordProperty("upload_mib_s_" + std::to_string(n), std::to_string(upload));
        RecordProperty("raw_1k_mib_s_" + std::to_string(n), std::to_string(raw1k));
        RecordProperty("raw_64k_mib_s_" + std::to_string(n), std::to_string(raw64k));
        RecordProperty("ratio_" + std::to_string(n), std::to_string(upload / raw1k));
    }
    std::filesystem::remove(path);
}
