#include "device/GetInfo.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "device/Discovery.h"
#include "device/ModelCodes.h"
#include "platform/ByteReader.h"
#include "platform/MessageSink.h"
#include "platform/NetTables.h"
#include "platform/PeerAddress.h"
#include "platform/ProtocolLimits.h"
#include "platform/SocketWait.h"

namespace {

constexpr uint8_t kOpGetInfo = 0x01;
constexpr uint8_t kOpGetInfoReply = 0x81;
constexpr uint8_t kOpQuery = 0x4A;
constexpr uint8_t kOpQueryReply = 0xCA;
constexpr uint32_t kLoopback = 0x0100007F;
constexpr int kAttempts = 3;

void BuildRequest(uint8_t request[6], uint8_t opcode, uint16_t id)
{
    ByteWriter out(request, 6);
    out.u8(opcode);
    out.u8(0);
    out.be16(6);
    out.le16(id);
}

sockaddr_in DeviceAddress(uint32_t ip)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kDevicePort);
    to.sin_addr.s_addr = ip;
    return to;
}

ssize_t SendTo(int fd, const void* data, size_t length, const sockaddr_in& to)
{
    ssize_t n;
    do
        n = sendto(fd, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to);
    while (n < 0 && errno == EINTR);
    return n;
}

// Real length (MSG_TRUNC): a datagram longer than the buffer is reported as such.
ssize_t ReceiveWhole(int fd, void* buffer, size_t size, sockaddr_in* from)
{
    socklen_t fromLength = sizeof *from;
    ssize_t n;
    do
        n = recvfrom(fd, buffer, size, MSG_TRUNC | MSG_DONTWAIT,
                     reinterpret_cast<sockaddr*>(from), &fromLength);
    while (n < 0 && errno == EINTR);
    return n;
}

// Copies up to n characters of a fixed wire field, stopping at its first NUL.
void CopyText(ByteReader& in, char* out, size_t n)
{
    std::vector<char> field(n);
    in.bytes(field.data(), n);
    std::memset(out, 0, n);
    for (size_t k = 0; k < n && field[k]; ++k)
        out[k] = field[k];
}

}  // namespace

bool JudgeGetInfoReply(const uint8_t* data, size_t length, uint16_t id, ServerInfo* server)
{
    bool video = server->kind == kServerKindVideoServer;
    bool form = (video && (length == kGetInfoLocation || length == kGetInfoVideo)) ||
                (IsOrv570Model(server->modelCode) && length == kGetInfoModules) ||
                length == kGetInfoCommon;
    if (!form)
        return false;
    ByteReader in(data, length);
    if (!in.expect(kOpGetInfoReply) || in.u8() != 0 || !in.skip(2) || in.le16() != id)
        return false;

    ServerInfo s = *server;
    in.skip(16);
    s.firmwareVersion = in.le32();
    s.flags = in.u8();
    in.skip(1);
    in.bytes(s.serverName, 30);  // as it came; byte 31 stays NUL
    in.skip(20);
    s.netmask = in.net32();
    s.gateway = in.net32();
    if (length == kGetInfoVideo || length == kGetInfoLocation) {
        s.dns1 = in.net32();
        s.dns2 = in.net32();
        s.addressMode = in.le32();
        if (length == kGetInfoLocation)
            in.bytes(s.location, 80);
    } else if (length == kGetInfoModules) {
        in.skip(4);
        in.bytes(s.moduleType, 8);
        for (int i = 0; i < 8; ++i)
            CopyText(in, s.moduleName[i], 16);
        for (int i = 0; i < 8; ++i)
            CopyText(in, s.moduleText[i], 120);
    }
    if (!in.ok())
        return false;
    *server = s;
    return true;
}

int GetServerInfo(ServerInfo* server)
{
    // Sent to such an address, the request would be answered by this host itself.
    if (!IsUsablePeerAddress(server->ipAddress))
        return -1;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    uint16_t id = DrawRequestId();
    uint8_t request[6];
    BuildRequest(request, kOpGetInfo, id);
    const sockaddr_in to = DeviceAddress(server->ipAddress);
    std::vector<uint8_t> reply(kGetInfoModules);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (fd < 0)
            continue;  // no socket: every attempt goes unanswered
        SendTo(fd, request, sizeof request, to);
        if (WaitReadable(fd, Limits().getInfoAttemptMs) != WaitResult::Ready)
            continue;
        sockaddr_in from{};
        ssize_t n = ReceiveWhole(fd, reply.data(), reply.size(), &from);
        if (n < 0 || size_t(n) > reply.size())
            continue;
        if (JudgeGetInfoReply(reply.data(), size_t(n), id, server)) {
            CloseSocket(fd);
            return 0;
        }
    }
    CloseSocket(fd);
    return -1;
}

int Getinfo(ServerInfo* server)
{
    std::vector<IpAddrRow> table = GetIpAddrTable();
    if (table.empty()) {
        ShowMessageBox("Getinfo table not found.", MessageIcon::Error);
        return -1;
    }
    std::vector<int> sockets;
    for (const IpAddrRow& row : table) {
        if (row.address == kLoopback)
            continue;
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        // Port 0: the kernel hands out the first free port of the range.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = row.address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            CloseSocket(fd);
            continue;
        }
        sockets.push_back(fd);
    }
    auto closeAll = [&] {
        for (int& fd : sockets)
            CloseSocket(fd);
    };

    uint8_t request[6];
    BuildRequest(request, kOpQuery, DrawRequestId());
    const sockaddr_in to = DeviceAddress(server->ipAddress);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::vector<pollfd> fds;
        for (int fd : sockets) {
            SendTo(fd, request, sizeof request, to);
            fds.push_back(pollfd{fd, POLLIN, 0});
        }
        int ready;
        do
            ready = poll(fds.empty() ? nullptr : fds.data(), fds.size(),
                         int(Limits().getInfoAttemptMs));
        while (ready < 0 && errno == EINTR);
        if (ready <= 0)
            continue;
        for (const pollfd& p : fds) {
            if (!(p.revents & (POLLIN | POLLERR)))
                continue;
            uint8_t reply[kQueryReply];
            sockaddr_in from{};
            ssize_t n = ReceiveWhole(p.fd, reply, sizeof reply, &from);
            if (n != ssize_t(kQueryReply) || reply[0] != kOpQueryReply ||
                from.sin_addr.s_addr != server->ipAddress)
                continue;
            ByteReader in(reply, sizeof reply);
            in.skip(18);
            for (uint32_t& value : server->queryValues)
                value = in.net32();  // copied as they are
            closeAll();
            return 0;
        }
    }
    closeAll();
    return -1;
}
