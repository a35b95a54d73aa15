/*
 * Emulates the UDP side of the configured devices over one socket, from a single thread that Start
 * launches. Serve waits in poll, logs each datagram it reads and passes it to Handle, which builds
 * a reply for each matching device and sends it, crafts it on a raw packet socket, or queues it
 * for later. Once the thread runs, devices_ and pending_ are used without a lock, so devices must
 * be added before Start; just the log is guarded by logLock_, because tests read it meanwhile.
 * Stop wakes the thread, joins it and then closes the descriptors.
 */
#include "emulator/UdpEmulator.h"

#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

namespace {

constexpr uint16_t kPort = 21;

uint32_t NowMs()
{
    using namespace std::chrono;
    // Cutting to 32 bits makes the count wrap after about 49.7 days, so times are compared by the
    // sign of their difference, not with a plain less-than.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Field writers at fixed offsets, named after the byte order they put.
void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}
void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    // The low half goes first: 0x12345678 is stored as 78 56 34 12.
    PutLe16(b, at, uint16_t(v));
    PutLe16(b, at + 2, uint16_t(v >> 16));
}
void PutRaw(std::vector<uint8_t>& b, size_t at, const void* data, size_t n)
{
    // There is no bounds check: the caller must have sized b to at least at + n. Addresses held in
    // network order keep their dotted order this way.
    std::memcpy(&b[at], data, n);
}

// The search reply: 24 bytes, or 64 with the model name.
std::vector<uint8_t> SearchReply(const EmuDevice& d, const EmuReceived& req)
{
    std::vector<uint8_t> b(d.longReply ? 64 : 24, 0);
    b[0] = 0xC9;
    b[4] = req.bytes[4];  // the request id as it came
    b[5] = req.bytes[5];
    // Four bytes, high byte first: port 80 gives 00 00 00 50.
    PutBe32(b, 6, d.webPort);
    PutLe16(b, 10, d.modelCode);
    PutLe16(b, 12, d.serialNumber);
    PutRaw(b, 14, &req.from, 4);  // the interface that asked
    PutRaw(b, 18, d.mac, 6);
    if (d.longReply)
        PutRaw(b, 24, d.modelName, 40);
    if (d.searchFault == EmuFault::WrongInterface)
        b[17] ^= 0x01;
    return b;
}

std::vector<uint8_t> GetInfoReply(const EmuDevice& d, const EmuReceived& req)
{
    // The fields up to the gateway end at byte 86, so a smaller configured length is raised to 86
    // to keep the writes below inside the buffer.
    size_t length = std::max<size_t>(d.getInfoLength, 86);
    std::vector<uint8_t> b(length, 0);
    b[0] = 0x81;
    b[4] = req.bytes[4];
    b[5] = req.bytes[5];
    PutLe32(b, 22, d.firmwareVersion);
    b[26] = d.flags;
    PutRaw(b, 28, d.serverName, 30);
    PutRaw(b, 78, &d.netmask, 4);
    PutRaw(b, 82, &d.gateway, 4);
    // The length alone selects the layout after byte 86. With 98 the two DNS addresses and the
    // mode fill bytes 86 to 97; 178 adds 80 bytes of location. Lengths without a branch here leave
    // the tail zero.
    if (length == 98 || length == 178) {
        PutRaw(b, 86, &d.dns1, 4);
        PutRaw(b, 90, &d.dns2, 4);
        PutLe32(b, 94, d.addressMode);
        if (length == 178)
            PutRaw(b, 98, d.location, 80);
    } else if (length == 1186) {
        PutRaw(b, 90, d.moduleType, 8);
        // Eight names of 16 bytes run from 98 to 225 and eight texts of 120 bytes from 226 to
        // 1185, which ends exactly at the length of 1186.
        for (int i = 0; i < 8; ++i) {
            PutRaw(b, 98 + 16 * i, d.moduleName[i], 16);
            PutRaw(b, 226 + 120 * i, d.moduleText[i], 120);
        }
    }
    if (d.getInfoFault == EmuFault::WrongStatus)
        b[1] = 1;
    return b;
}

std::vector<uint8_t> QueryReply(const EmuDevice& d)
{
    // Unlike the other replies, this one carries no request id; the 12 value bytes end it at 30.
    std::vector<uint8_t> b(30, 0);
    b[0] = 0xCA;
    PutRaw(b, 18, d.queryValues, 12);
    return b;
}

}  // namespace

void UdpEmulator::Add(const EmuDevice& device)
{
    devices_.push_back(device);
}

bool UdpEmulator::Start(std::string* why)
{
    // The promise carries the setup result out of the thread: an empty string means the socket is
    // bound, so a client may send as soon as Start returns true.
    std::promise<std::string> ready;
    std::future<std::string> started = ready.get_future();
    thread_ = std::thread([this, &ready] {
        std::string error;
        // setns moves just the calling thread, which is why the socket is opened in here: it
        // belongs to the device namespace while the test's own thread stays where it was.
        if (netnsFd_ >= 0 && setns(netnsFd_, CLONE_NEWNET) != 0)
            error = std::string("setns: ") + std::strerror(errno);
        if (error.empty()) {
            fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            int on = 1;
            int bytes = 1 << 20;
            setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            setsockopt(fd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
            // The address stays zero (any), so one socket takes broadcasts as well as datagrams to
            // each device's address.
            sockaddr_in any{};
            any.sin_family = AF_INET;
            any.sin_port = htons(kPort);
            if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0)
                error = std::string("bind port 21: ") + std::strerror(errno);
            wake_ = eventfd(0, EFD_CLOEXEC);
        }
        ready.set_value(error);
        if (error.empty())
            Serve();
    });
    *why = started.get();
    // why must not be null, since it is written on success too. On failure the thread is joined
    // here, so a later Stop finds nothing to join.
    if (!why->empty()) {
        thread_.join();
        return false;
    }
    return true;
}

void UdpEmulator::Stop()
{
    // Makes a second call, such as the destructor's after an explicit Stop, do nothing.
    if (!thread_.joinable())
        return;
    if (wake_ >= 0) {
        // Any nonzero count makes the eventfd readable, which ends the poll in Serve at once
        // instead of after its timeout.
        uint64_t one = 1;
        ssize_t n = write(wake_, &one, sizeof one);
        (void)n;
    }
    // The join comes before the closes because Serve may still be using the descriptors.
    thread_.join();
    if (fd_ >= 0)
        close(fd_);
    if (wake_ >= 0)
        close(wake_);
    if (packet_ >= 0)
        close(packet_);
    fd_ = wake_ = packet_ = -1;
}

std::vector<EmuReceived> UdpEmulator::Received() const
{
    std::lock_guard<std::mutex> hold(logLock_);
    return log_;
}

size_t UdpEmulator::Count(uint8_t opcode) const
{
    std::lock_guard<std::mutex> hold(logLock_);
    return size_t(std::count_if(log_.begin(), log_.end(), [&](const EmuReceived& r) {
        // An empty UDP datagram is logged as well, so the size is tested before the first byte is
        // read.
        return !r.bytes.empty() && r.bytes[0] == opcode;
    }));
}

void UdpEmulator::Serve()
{
    for (;;) {
        int timeout = 100;
        uint32_t now = NowMs();
        // The wait is at most 100 ms and shorter if a delayed reply is due sooner. Unsigned
        // subtraction survives the wrap: due at 5 with now at 0xFFFFFFF0 gives 21 ms.
        for (const Pending& p : pending_)
            timeout = std::min(timeout, int(int32_t(p.dueMs - now) < 0 ? 0 : p.dueMs - now));
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        int n = poll(fds, 2, timeout);
        if (n < 0 && errno != EINTR)
            return;
        if (n > 0 && (fds[1].revents & POLLIN))
            return;
        if (n > 0 && (fds[0].revents & POLLIN)) {
            uint8_t buffer[2048];
            sockaddr_in from{};
            alignas(cmsghdr) uint8_t control[256];
            iovec iov{buffer, sizeof buffer};
            msghdr msg{};
            msg.msg_name = &from;
            msg.msg_namelen = sizeof from;
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            // MSG_DONTWAIT keeps the thread from blocking if the datagram poll announced is gone
            // by now.
            ssize_t got = recvmsg(fd_, &msg, MSG_DONTWAIT);
            if (got >= 0) {
                EmuReceived r;
                r.from = from.sin_addr.s_addr;
                r.fromPort = ntohs(from.sin_port);
                r.atMs = NowMs();
                r.bytes.assign(buffer, buffer + got);
                // The header destination and the arrival interface come only from this control
                // message, which IP_PKTINFO was switched on for; Handle matches devices by both.
                for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                        in_pktinfo info;
                        std::memcpy(&info, CMSG_DATA(c), sizeof info);
                        r.to = info.ipi_addr.s_addr;
                        r.ifindex = info.ipi_ifindex;
                    }
                }
                {
                    std::lock_guard<std::mutex> hold(logLock_);
                    // Logged before it is handled, so a test that has seen the reply also finds
                    // the request in the log.
                    log_.push_back(r);
                }
                Handle(r);
            }
        }
        now = NowMs();
        // k stays put after an erase, because the next entry has moved into its place.
        for (size_t k = 0; k < pending_.size();) {
            if (int32_t(pending_[k].dueMs - now) <= 0) {
                Send(pending_[k]);
                pending_.erase(pending_.begin() + long(k));
            } else {
                ++k;
            }
        }
    }
}

void UdpEmulator::Handle(const EmuReceived& req)
{
    // The reply builders copy the request id from bytes 4 and 5, so anything shorter is logged but
    // not answered.
    if (req.bytes.size() < 6)
        return;
    uint8_t op = req.bytes[0];
    // Every device is tried, so one search can draw several replies.
    for (const EmuDevice& d : devices_) {
        std::vector<uint8_t> reply;
        EmuFault fault = EmuFault::None;
        bool broadcast = false;
        if (op == 'I' || op == 'H') {
            // An ifindex of 0 lets a device answer on any interface.
            if ((d.ifindex != 0 && d.ifindex != req.ifindex) || (op == 'I' && !d.answerI) ||
                (op == 'H' && !d.answerH))
                continue;
            reply = SearchReply(d, req);
            // Crafted replies go out directly and skip the fault switch below.
            if (d.craftedReply) {
                SendCrafted(d, req, reply);
                continue;
            }
            fault = d.searchFault;
            broadcast = d.replyByBroadcast;
        } else if (op == 0x01 && req.to == d.ip) {
            reply = GetInfoReply(d, req);
            fault = d.getInfoFault;
        } else if (op == 0x4A && req.to == d.ip) {
            reply = QueryReply(d);
            fault = d.queryFault;
        } else {
            continue;
        }
        // The broadcast address is all ones, so it reads the same in either byte order and needs
        // no conversion.
        Pending p{NowMs(), {}, broadcast ? INADDR_BROADCAST : req.from, req.fromPort, d.ip,
                  req.ifindex};
        switch (fault) {
        case EmuFault::Silence:
            continue;
        case EmuFault::WrongOpcode:
            reply[0] ^= 0x01;
            break;
        case EmuFault::WrongId:
            reply[4] ^= 0x01;
            break;
        case EmuFault::WrongLength:
            reply.pop_back();
            break;
        case EmuFault::Oversize:
            // At least one byte longer than the correct reply, even when oversizeLength is
            // smaller: a 24-byte reply with oversizeLength 10 becomes 25.
            reply.resize(std::max(d.oversizeLength, reply.size() + 1), 0);
            break;
        case EmuFault::Delay:
            p.dueMs += d.delayMs;
            break;
        // The remaining faults were already put into the bytes by the reply builders, or there is
        // none.
        default:
            break;
        }
        p.bytes = std::move(reply);
        if (fault == EmuFault::Delay)
            pending_.push_back(std::move(p));
        else
            Send(p);
    }
}

void UdpEmulator::Send(const Pending& p)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(p.port);
    to.sin_addr.s_addr = p.to;
    iovec iov{const_cast<uint8_t*>(p.bytes.data()), p.bytes.size()};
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
    info.ipi_ifindex = p.ifindex;  // out of the interface that asked
    // All devices share one socket bound to no address, so the source must be named per datagram
    // for the reply to come from the device's own address.
    info.ipi_spec_dst.s_addr = p.from;
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    if (sendmsg(fd_, &msg, MSG_NOSIGNAL) >= 0)
        ++replies_;
}

// IPv4 and UDP headers written here, the Ethernet header by the kernel: the
// source address is whatever the test claims. The UDP checksum is left 0 (none).
void UdpEmulator::SendCrafted(const EmuDevice& d, const EmuReceived& req, const std::vector<uint8_t>& reply)
{
    // Opened on the serving thread, so it lands in the device namespace, and then kept for later
    // crafted replies.
    if (packet_ < 0)
        packet_ = socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_IP));
    std::vector<uint8_t> b(20 + 8 + reply.size(), 0);
    b[0] = 0x45;
    b[2] = uint8_t(b.size() >> 8);
    b[3] = uint8_t(b.size());
    b[8] = 64;
    b[9] = IPPROTO_UDP;
    PutRaw(b, 12, &d.claimedIp, 4);
    const uint32_t everyone = INADDR_BROADCAST;
    PutRaw(b, 16, &everyone, 4);
    uint32_t sum = 0;
    for (size_t k = 0; k < 20; k += 2)
        sum += uint32_t(b[k] << 8 | b[k + 1]);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    b[10] = uint8_t(~sum >> 8);
    b[11] = uint8_t(~sum);
    const size_t udp = 8 + reply.size();
    b[20] = 0;
    b[21] = uint8_t(kPort);
    b[22] = uint8_t(req.fromPort >> 8);
    b[23] = uint8_t(req.fromPort);
    b[24] = uint8_t(udp >> 8);
    b[25] = uint8_t(udp);
    PutRaw(b, 28, reply.data(), reply.size());
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_protocol = htons(ETH_P_IP);
    to.sll_ifindex = req.ifindex;
    to.sll_halen = 6;
    // The Ethernet destination is the broadcast address, matching the IP destination.
    std::memset(to.sll_addr, 0xFF, 6);
    if (sendto(packet_, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) >= 0)
        ++replies_;
}
