// Image upload throughput against emulated switches in a device namespace
// joined to the test's own namespace by veth, beside a plain TCP copy of the
// same bytes over the same link (the emulator counting a raw stream).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Runs the transfer to n devices at once (one thread each); MB/s over all bytes.
// The devices listen inside ns, so every byte crosses the veth pair.
double Transfer(DeviceNamespace& ns, int n, bool raw, const std::string& path,
                size_t chunk = 1 << 16)
{
    std::vector<std::unique_ptr<emu::TcpDevice>> devices;
    for (int i = 0; i < n; ++i) {
        devices.push_back(std::make_unique<emu::TcpDevice>(Address(i)));
        devices.back()->Configure([&](emu::TcpDeviceState& s) {
            s.password = "pw";
            s.keepImages = false;
            s.rawSink = raw;
        });
    }
    EXPECT_TRUE(ns.RunInside([&] {
        for (auto& d : devices) {
            std::string why;
            EXPECT_TRUE(d->Start(&why)) << why;
        }
    }));
    std::atomic<int> failures{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int i = 0; i < n; ++i) {
        uint32_t address = devices[size_t(i)]->Address();
        workers.emplace_back([&, address] {
            if (!(raw ? RawCopy(address, path, chunk) : Upload(address, path)))
                ++failures;
        });
    }
    for (auto& w : workers)
        w.join();
    double seconds = Seconds(start);
    EXPECT_EQ(failures.load(), 0);
    for (auto& d : devices) {
        d->WaitIdle(5000);
        auto state = d->State();
        if (raw)
            EXPECT_EQ(state.rawBytes, kImageBytes);
        else
            EXPECT_EQ(state.images.at(0).received, kImageBytes);
        d->Stop();
    }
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
    std::string path = MakeImage();
    for (int n : {1, kMaxDevices}) {
        double upload = Transfer(ns, n, false, path);
        double raw = Transfer(ns, n, true, path);
        double raw1k = Transfer(ns, n, true, path, 1024);
        std::printf("%2d device(s), 32 MiB each, veth: upload %.1f MiB/s, plain TCP copy %.1f MiB/s "
                    "(64 KiB sends; %.1f MiB/s in 1 KiB sends), ratio %.2f\n",
                    n, upload, raw, raw1k, upload / raw);
        RecordProperty("upload_mib_s_" + std::to_string(n), std::to_string(upload));
        RecordProperty("raw_mib_s_" + std::to_string(n), std::to_string(raw));
    }
    std::filesystem::remove(path);
}
