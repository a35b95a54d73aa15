// One search against 250 devices that all answer in the same cycle: how long
// until the last is listed, and what receive buffer the search sockets need.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "device/Discovery.h"
#include "emulator/UdpEmulator.h"
#include "net/NetTestSupport.h"
#include "platform/ProtocolLimits.h"
#include "platform/TickCount.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

constexpr int kDevices = 250;

// Udp RcvbufErrors of the calling thread's namespace.
long ReceiveBufferErrors()
{
    std::ifstream snmp("/proc/net/snmp");
    std::string names, values, line;
    while (std::getline(snmp, line)) {
        if (line.rfind("Udp:", 0) != 0)
            continue;
        if (names.empty())
            names = line;
        else
            values = line;
    }
    std::istringstream n(names), v(values);
    std::string name, value;
    while (n >> name && v >> value)
        if (name == "RcvbufErrors")
            return std::stol(value);
    return -1;
}

long ReadNumber(const char* path)
{
    std::ifstream in(path);
    long v = 0;
    in >> v;
    return v;
}

struct SearchRun {
    size_t listed = 0;
    uint32_t lastListedMs = 0;  // from the first request on the wire
    size_t requestsHeard = 0;   // when the last one was listed (2 = still the first cycle)
    long drops = 0;
};

SearchRun SearchOnce(UdpEmulator& emu)
{
    size_t heardBefore = emu.Received().size();
    long dropsBefore = ReceiveBufferErrors();
    SearchContext context;
    context.filter.sin_addr.s_addr = 0xFFFFFFFF;
    context.thread = std::thread(broadcast_search, &context);
    SearchRun run;
    uint32_t start = GetTickCount32();
    uint32_t doneAt = 0;
    while (TicksSince(start) < 2500) {
        {
            std::lock_guard<std::mutex> hold(context.lock);
            if (context.found.size() == size_t(kDevices)) {
                doneAt = GetTickCount32();
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.requestsHeard = emu.Received().size() - heardBefore;
    {
        std::lock_guard<std::mutex> hold(context.lock);
        context.stop = 1;
        run.listed = context.found.size();
    }
    context.thread.join();
    std::vector<EmuReceived> heard = emu.Received();
    if (doneAt && heard.size() > heardBefore)
        run.lastListedMs = doneAt - heard[heardBefore].atMs;
    run.drops = ReceiveBufferErrors() - dropsBefore;
    return run;
}

// The worst case: the whole burst queues before the reader runs (one busy CPU).
// A socket that does not read asks every device once and then counts what its
// queue kept.
size_t BurstKept(uint32_t askedBytes)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (askedBytes)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &askedBytes, sizeof askedBytes);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
    sockaddr_in device{};
    device.sin_family = AF_INET;
    device.sin_port = htons(21);
    device.sin_addr.s_addr = Ipv4("10.50.0.2");
    const uint8_t i[6] = {0x49, 0, 0, 6, 1, 0}, h[6] = {0x48, 0, 0, 6, 1, 0};
    sendto(fd, i, 6, 0, reinterpret_cast<sockaddr*>(&device), sizeof device);
    sendto(fd, h, 6, 0, reinterpret_cast<sockaddr*>(&device), sizeof device);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    size_t kept = 0;
    uint8_t buffer[128];
    while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0)
        ++kept;
    close(fd);
    return kept;
}

TEST(SearchBench, TwoHundredFiftyDevicesInOneCycle)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    Limits() = ProtocolLimits();
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.50.0.1/16", "d1", "10.50.0.2/16", 0, why));
    std::string why;
    // Every device its own address: one ip -batch run adds them all.
    auto address = [](int k) {
        return "10.50." + std::to_string(1 + k / 200) + "." + std::to_string(10 + k % 200);
    };
    char path[] = "/tmp/orv-bench-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string batch;
    for (int k = 0; k < kDevices; ++k)
        batch += "addr add " + address(k) + "/16 dev d1\n";
    ASSERT_EQ(write(fd, batch.data(), batch.size()), ssize_t(batch.size()));
    close(fd);
    bool added = ns.Ip({"-batch", path}, &why);
    unlink(path);
    ASSERT_TRUE(added) << why;

    UdpEmulator emu(ns.fd());
    for (int k = 0; k < kDevices; ++k) {
        EmuDevice d;
        d.ip = Ipv4(address(k).c_str());
        const uint8_t mac[6] = {0x02, 0x50, 0, 0, uint8_t(k >> 8), uint8_t(k)};
        std::copy(mac, mac + 6, d.mac);
        bool video = k % 2;
        d.modelCode = video ? 0x1280 : 0x4B08;
        d.serialNumber = uint16_t(k);
        d.longReply = video;
        d.answerI = !video;  // each answers once per cycle
        d.answerH = video;
        d.replyByBroadcast = true;
        emu.Add(d);
    }
    ASSERT_TRUE(emu.Start(&why)) << why;

    std::printf("rmem_default %ld, rmem_max %ld\n", ReadNumber("/proc/sys/net/core/rmem_default"),
                ReadNumber("/proc/sys/net/core/rmem_max"));
    std::printf("%-10s %-10s %-7s %-8s %-6s %-15s %s\n", "asked", "effective", "listed", "last ms",
                "drops", "requests heard", "burst kept unread");
    const uint32_t asked[] = {0, 65536, 131072, 196608, 262144};
    SearchRun chosen;
    long perDatagram = 0;
    for (uint32_t bytes : asked) {
        Limits().searchReceiveBytes = bytes;
        SearchRun run = SearchOnce(emu);
        long rmemMax = ReadNumber("/proc/sys/net/core/rmem_max");
        long effective = bytes ? 2 * std::min<long>(bytes, rmemMax)
                               : ReadNumber("/proc/sys/net/core/rmem_default");
        size_t kept = BurstKept(bytes);
        std::printf("%-10u %-10ld %-7zu %-8u %-6ld %-15zu %zu\n", bytes, effective, run.listed,
                    run.lastListedMs, run.drops, run.requestsHeard, kept);
        if (kept < size_t(kDevices) && kept > 0)
            perDatagram = effective / long(kept);
        if (bytes == ProtocolLimits().searchReceiveBytes) {
            chosen = run;
            EXPECT_EQ(kept, size_t(kDevices));
        }
    }
    if (perDatagram)
        std::printf("queue cost per reply about %ld bytes: %d replies need about %ld bytes\n",
                    perDatagram, kDevices, perDatagram * kDevices);
    EXPECT_EQ(chosen.listed, size_t(kDevices));
    EXPECT_EQ(chosen.requestsHeard, 2u);  // all in the first cycle
    EXPECT_EQ(chosen.drops, 0);
}

}  // namespace
