#include "device/Discovery.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>

#include "device/ModelCodes.h"
#include "platform/ByteReader.h"
#include "platform/MessageSink.h"
#include "platform/NetTables.h"
#include "platform/ProtocolLimits.h"
#include "platform/SocketWait.h"
#include "platform/TickCount.h"

namespace {

constexpr uint8_t kOpSearchI = 0x49;
constexpr uint8_t kOpSearchH = 0x48;
constexpr uint8_t kSearchReplyOp = 0xC9;

struct RequestIdState {
    bool seeded = false;
    uint32_t state = 0;
};
thread_local RequestIdState t_ids;

void WriteHeader(uint8_t* request, uint8_t opcode, size_t length, uint16_t id)
{
    ByteWriter out(request, 6);
    out.u8(opcode);
    out.u8(0);
    out.be16(uint16_t(length));
    out.le16(id);
}

struct SearchSocket {
    int fd = -1;
    uint32_t address = 0;  // the row's address, network order
    uint32_t ifindex = 0;
};

// Bound to 0.0.0.0 so that replies sent by limited broadcast (devices with a
// foreign address cannot answer otherwise) reach it; the row's interface and
// source address go with every send instead.
int OpenSearchSocket()
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    if (int bytes = int(Limits().searchReceiveBytes))
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
    return fd;
}

void SendFromRow(const SearchSocket& s, const uint8_t* data, size_t length)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kDevicePort);
    to.sin_addr.s_addr = INADDR_BROADCAST;
    iovec iov{const_cast<uint8_t*>(data), length};
    alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr msg{};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = int(s.ifindex);
    info.ipi_spec_dst.s_addr = s.address;
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    ssize_t n;
    do
        n = sendmsg(s.fd, &msg, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
}

bool StopSeen(SearchContext* context)
{
    std::lock_guard<std::mutex> hold(context->lock);
    return context->stop != 0;
}

// One datagram from one socket. Longer ones than a long reply are dropped whole.
void ReceiveOne(SearchContext* context, const std::vector<IpAddrRow>& table, const SearchSocket& s,
                uint16_t id)
{
    uint8_t buffer[kSearchReplyLong];
    sockaddr_in from{};
    iovec iov{buffer, sizeof buffer};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    ssize_t n;
    do
        n = recvmsg(s.fd, &msg, MSG_TRUNC | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return;
    ServerInfo server;
    if (JudgeSearchReply(buffer, size_t(n), id, s.address, from.sin_addr.s_addr,
                         context->filter.sin_addr.s_addr, &server) != SearchVerdict::Accepted)
        return;
    server.localAddress = LocalAddressFor(table, s.ifindex, s.address, server.ipAddress);
    server.localInterface = s.ifindex;
    std::lock_guard<std::mutex> hold(context->lock);
    if (AddFoundServer(&context->found, &server))
        context->countdown = Limits().searchCountdownMs;
}

}  // namespace

void SeedRequestIds(uint32_t seed)
{
    t_ids.state = seed;
    t_ids.seeded = true;
}

uint16_t DrawRequestId()
{
    if (!t_ids.seeded)
        SeedRequestIds(uint32_t(std::time(nullptr)) ^
                       uint32_t(std::hash<std::thread::id>()(std::this_thread::get_id())));
    t_ids.state = t_ids.state * 214013u + 2531011u;
    return uint16_t((t_ids.state >> 16) & 0x7FFF);
}

int AddFoundServer(std::vector<ServerInfo>* found, const ServerInfo* server)
{
    for (const ServerInfo& known : *found)
        if (std::memcmp(known.mac, server->mac, sizeof known.mac) == 0)
            return 0;
    found->push_back(*server);
    return 1;
}

uint32_t LocalAddressFor(const std::vector<IpAddrRow>& table, uint32_t ifindex, uint32_t heardOn,
                         uint32_t deviceAddress)
{
    auto holds = [deviceAddress](const IpAddrRow& row) {
        return (row.address & row.netmask) == (deviceAddress & row.netmask);
    };
    for (const IpAddrRow& row : table)
        if (row.address == heardOn && row.ifindex == ifindex && holds(row))
            return heardOn;
    for (const IpAddrRow& row : table)
        if (row.ifindex == ifindex && row.address != 0 && holds(row))
            return row.address;
    return heardOn;
}

void BuildSearchRequests(const std::vector<ServerInfo>& found, uint16_t id, SearchRequests* out)
{
    ByteWriter i(out->i + 6, sizeof out->i - 6);
    ByteWriter h(out->h + 6, sizeof out->h - 6);
    size_t ni = 0, nh = 0;
    for (const ServerInfo& s : found) {
        if (IsKV4120Model(s.modelCode)) {
            if (ni == kSearchListMax)
                continue;
            // The two bytes of each as the device sent them (little-endian).
            i.le16(s.modelCode);
            i.le16(s.serialNumber);
            ++ni;
        } else {
            if (nh == kSearchListMax)
                continue;
            h.bytes(s.mac, 6);
            ++nh;
        }
    }
    out->iLength = 6 + i.written();
    out->hLength = 6 + h.written();
    WriteHeader(out->i, kOpSearchI, out->iLength, id);
    WriteHeader(out->h, kOpSearchH, out->hLength, id);
}

SearchVerdict JudgeSearchReply(const uint8_t* data, size_t length, uint16_t id,
                               uint32_t interfaceAddress, uint32_t sender, uint32_t filter,
                               ServerInfo* out)
{
    if (filter != INADDR_BROADCAST && filter != sender)
        return SearchVerdict::Filtered;
    if (length != kSearchReplyShort && length != kSearchReplyLong)
        return SearchVerdict::BadLength;
    ByteReader in(data, length);
    if (!in.expect(kSearchReplyOp))
        return SearchVerdict::BadOpcode;
    in.skip(3);
    if (in.le16() != id)
        return SearchVerdict::BadId;
    ServerInfo s;
    s.webPort = uint16_t(in.be32());
    s.modelCode = in.le16();
    s.serialNumber = in.le16();
    if (in.net32() != interfaceAddress)
        return SearchVerdict::BadInterface;
    in.bytes(s.mac, 6);
    s.localAddress = interfaceAddress;
    s.ipAddress = sender;
    if (length == kSearchReplyShort) {
        const char* name = ModelNameFromCode(s.modelCode);
        if (!name)
            return SearchVerdict::UnknownModel;
        std::strncpy(s.modelName, name, sizeof s.modelName - 1);
        s.kind = kServerKindSwitch;
    } else {
        in.bytes(s.modelName, 40);
        s.kind = kServerKindVideoServer;
    }
    if (!in.ok())
        return SearchVerdict::BadLength;
    *out = s;
    return SearchVerdict::Accepted;
}

int broadcast_search(SearchContext* context)
{
    std::vector<IpAddrRow> table = GetIpAddrTable();
    if (table.empty()) {
        ShowMessageBox("broadcast_search table not found.", MessageIcon::Error);
        return 0;
    }
    std::vector<SearchSocket> sockets;
    for (const IpAddrRow& row : table) {
        // A device is reached through a neighbour entry: only interfaces that do ARP hear one.
        if (!row.arp || row.address == 0)
            continue;
        SearchSocket s;
        s.fd = OpenSearchSocket();
        s.address = row.address;
        s.ifindex = row.ifindex;
        if (s.fd >= 0)
            sockets.push_back(s);
    }
    SeedRequestIds(uint32_t(std::time(nullptr)));
    const uint16_t id = DrawRequestId();
    const ProtocolLimits& limits = Limits();

    SearchRequests requests;
    const size_t count = sockets.size();
    std::vector<pollfd> fds(count);
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(context->lock);
            BuildSearchRequests(context->found, id, &requests);
        }
        for (const SearchSocket& s : sockets) {
            SendFromRow(s, requests.i, requests.iLength);
            SendFromRow(s, requests.h, requests.hLength);
        }
        uint32_t start = GetTickCount32();
        for (;;) {
            // Checked before the time test too, so that no setting of the
            // limits can make a cycle that never looks at the flag.
            if (StopSeen(context)) {
                for (SearchSocket& s : sockets)
                    CloseSocket(s.fd);
                return 0;
            }
            uint32_t elapsed = TicksSince(start);
            if (elapsed >= limits.searchListenMs)
                break;
            uint32_t left = limits.searchListenMs - elapsed;
            uint32_t wait = left <= limits.searchWaitSliceMs ? left : limits.searchWaitSliceMs;
            // Every socket the search sends on is listened to, however many the host has.
            for (size_t k = 0; k < count; ++k)
                fds[k] = pollfd{sockets[k].fd, POLLIN, 0};
            int ready = poll(count ? fds.data() : nullptr, count, int(wait));
            if (ready < 0) {
                // Interrupted: the loop measures the time left. Anything else
                // must not turn into a spin.
                if (errno != EINTR)
                    usleep(wait * 1000);
                continue;
            }
            for (size_t k = 0; ready > 0 && k < count; ++k)
                if (fds[k].revents & (POLLIN | POLLERR))
                    ReceiveOne(context, table, sockets[k], id);
        }
    }
}
