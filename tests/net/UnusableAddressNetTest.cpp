// Replies that name an address no device can have: 0.0.0.0 (a device that lost
// its address, or a forgery), this host's own address, a loopback address. The
// kernel hands the last two to the search only with accept_local, which the
// test sets, so that nothing rests on the kernel dropping them.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "NetTestSupport.h"
#include "device/Connection.h"
#include "device/DeviceCommands.h"
#include "device/GetInfo.h"
#include "device/IpHelper.h"
#include "device/VideoConfigTransfer.h"
#include "emulator/UdpEmulator.h"
#include "platform/NetTables.h"
#include "platform/PeerAddress.h"
#include "platform/ProtocolLimits.h"
#include "platform/SocketWait.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

constexpr uint16_t kWebPort = 8080;

// A socket of this host on port, bound to every address: what an exchange
// that reached this host itself would meet.
int LocalListener(int type, uint16_t port)
{
    int fd = socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
        (type == SOCK_STREAM && listen(fd, 16) != 0)) {
        CloseSocket(fd);
        return -1;
    }
    return fd;
}

// Whether anything reached the listener (a connection in its queue, a datagram).
bool Reached(int fd)
{
    int type = 0;
    socklen_t size = sizeof type;
    getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size);
    if (type == SOCK_STREAM) {
        int peer = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        CloseSocket(peer);
        return peer >= 0;
    }
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) >= 0;
}

TEST(UnusableAddresses, ListedButNeverAskedAnything)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    AllowLoopbackPeers(false);  // no device of this test sits on loopback
    UseShortSearchCycles();
    // Should an exchange start after all, it fails soon.
    Limits().connectMs = Limits().replyMs = Limits().lowSpeedWindowMs = 500;
    Limits().httpConnectMs = Limits().httpLowSpeedMs = Limits().httpPostReplyTotalMs = 500;
    Limits().httpPostConnectPeriodMs = Limits().httpPostHeadPeriodMs = Limits().httpPostDataPeriodMs = 100;
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.1.0.1/24", "d1", "10.1.0.2/24", 0, why));
    for (const char* key : {"net/ipv4/conf/all/accept_local", "net/ipv4/conf/h1/accept_local"}) {
        FILE* f = std::fopen((std::string("/proc/sys/") + key).c_str(), "w");
        ASSERT_NE(f, nullptr) << key;
        std::fputs("1\n", f);
        std::fclose(f);
    }
    const char* claimed[] = {"0.0.0.0", "10.1.0.1", "127.0.0.5"};
    UdpEmulator emu(ns.fd());
    uint8_t last = 0x60;
    for (const char* ip : claimed) {
        EmuDevice d;
        d.ip = Ipv4("10.1.0.2");
        const uint8_t mac[6] = {0x02, 0, 0, 0, 0, last++};
        std::memcpy(d.mac, mac, 6);
        d.modelCode = 0x1280;
        d.longReply = true;
        std::strcpy(d.modelName, "Kamio VS-100");
        d.webPort = kWebPort;
        d.craftedReply = true;
        d.claimedIp = Ipv4(ip);
        emu.Add(d);
    }
    std::string why;
    ASSERT_TRUE(emu.Start(&why)) << why;

    SearchContext context;
    context.filter.sin_family = AF_INET;
    context.filter.sin_addr.s_addr = 0xFFFFFFFF;
    RunSearch(&context, std::size(claimed), 3000);
    ASSERT_EQ(context.found.size(), std::size(claimed));

    const int listeners[] = {LocalListener(SOCK_STREAM, 21), LocalListener(SOCK_STREAM, kWebPort),
                             LocalListener(SOCK_DGRAM, 21)};
    for (int fd : listeners)
        ASSERT_GE(fd, 0) << std::strerror(errno);
    char file[] = "/tmp/orv-unusable-XXXXXX";
    int written = mkstemp(file);
    ASSERT_GE(written, 0);
    ASSERT_EQ(write(written, "[System]\r\n", 10), 10);
    close(written);
    Recorder recorder;
    for (ServerInfo s : context.found) {
        SCOPED_TRACE(Dotted(s.ipAddress));
        EXPECT_FALSE(IsUsablePeerAddress(s.ipAddress));
        // What the search dialog and every command do first: nothing is set.
        DoSetIpNetEntry(s.localAddress, s.localInterface, s.mac, s.ipAddress);
        DoSetIpForwardEntry(s.localAddress, s.localInterface, s.ipAddress);
        EXPECT_EQ(HasIpNetEntry(s.ipAddress), 0);
        for (const IpForwardRow& r : GetIpForwardTable())
            EXPECT_FALSE(r.destination == s.ipAddress && r.toolsOwn);
        EXPECT_EQ(GetServerInfo(&s), -1);
        int fd = -1;
        EXPECT_EQ(ConnectServer(s.ipAddress, &fd), -1);
        CloseSocket(fd);
        EXPECT_EQ(FetchServerInfoText(&s), -1);
        std::strcpy(s.webUser, "admin");
        std::strcpy(s.webPassword, "web secret");
        std::string exported = std::string(file) + ".export";
        EXPECT_EQ(ExportConfigHttp(&s, exported.c_str()), -1);
        EXPECT_NE(access(exported.c_str(), F_OK), 0);
        EXPECT_GT(ImportConfigHttp(&s, file), 0);
    }
    unlink(file);
    for (int fd : listeners) {
        EXPECT_FALSE(Reached(fd));
        close(fd);
    }
    EXPECT_TRUE(recorder.Messages().empty());
}

}  // namespace
