#include "platform/NetLinkQuery.h"

#include <linux/netlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/ByteReader.h"

namespace {

constexpr size_t kAlign = 4;  // NLMSG_ALIGNTO and NLA_ALIGNTO alike

size_t Aligned(size_t n)
{
    return (n + kAlign - 1) & ~(kAlign - 1);
}

uint32_t NextSeq()
{
    static std::atomic<uint32_t> seq{uint32_t(getpid()) << 12};
    return ++seq;
}

class Socket {
public:
    explicit Socket(int protocol) : fd_(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, protocol))
    {
        if (fd_ < 0)
            return;
        int size = 1 << 20;  // a dump comes in many parts; a full queue would lose one
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        timeval wait{5, 0};  // the kernel always answers; should it not, fail rather than hang
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Socket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void NetLinkAppendAttribute(std::vector<uint8_t>* body, uint16_t type, const void* payload, size_t length)
{
    body->resize(Aligned(body->size()), 0);
    const uint16_t total = uint16_t(4 + length);
    const uint8_t* p = static_cast<const uint8_t*>(payload);
    body->insert(body->end(), reinterpret_cast<const uint8_t*>(&total),
                 reinterpret_cast<const uint8_t*>(&total) + 2);
    body->insert(body->end(), reinterpret_cast<const uint8_t*>(&type),
                 reinterpret_cast<const uint8_t*>(&type) + 2);
    body->insert(body->end(), p, p + length);
    body->resize(Aligned(body->size()), 0);
}

void NetLinkAttributes(const uint8_t* data, size_t length,
                       const std::function<void(uint16_t, const uint8_t*, size_t)>& visit)
{
    ByteReader in(data, length);
    while (in.remaining() >= 4) {
        uint16_t total = 0, type = 0;
        in.bytes(&total, 2);  // host order, as netlink speaks
        in.bytes(&type, 2);
        if (total < 4 || size_t(total - 4) > in.remaining())
            return;
        const uint8_t* payload = data + (length - in.remaining());
        visit(uint16_t(type & NLA_TYPE_MASK), payload, size_t(total - 4));
        if (!in.skip(std::min(in.remaining(), Aligned(total) - 4)))
            return;
    }
}

int NetLinkAsk(int protocol, uint16_t type, uint16_t flags, const std::vector<uint8_t>& body,
               const std::function<void(const NetLinkMessage&)>& visit)
{
    Socket s(protocol);
    if (s.fd() < 0)
        return -1;
    nlmsghdr head{};
    head.nlmsg_len = uint32_t(sizeof head + body.size());
    head.nlmsg_type = type;
    head.nlmsg_flags = uint16_t(NLM_F_REQUEST | flags);
    head.nlmsg_seq = NextSeq();
    std::vector<uint8_t> message(sizeof head);
    std::memcpy(message.data(), &head, sizeof head);
    message.insert(message.end(), body.begin(), body.end());
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent;
    do
        sent = sendto(s.fd(), message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&kernel),
                      sizeof kernel);
    while (sent < 0 && errno == EINTR);
    if (sent != ssize_t(message.size()))
        return -1;

    std::vector<uint8_t> buffer(64 * 1024);  // the kernel's dump parts are smaller
    for (;;) {
        sockaddr_nl from{};
        iovec io{buffer.data(), buffer.size()};
        msghdr m{};
        m.msg_name = &from;
        m.msg_namelen = sizeof from;
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        ssize_t n = recvmsg(s.fd(), &m, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || (m.msg_flags & MSG_TRUNC))
            return -1;
        if (from.nl_pid != 0)
            continue;  // only the kernel speaks here
        ByteReader in(buffer.data(), size_t(n));
        while (in.remaining() >= sizeof(nlmsghdr)) {
            const uint8_t* at = buffer.data() + (size_t(n) - in.remaining());
            nlmsghdr h;
            in.bytes(&h, sizeof h);
            if (h.nlmsg_len < sizeof h || h.nlmsg_len - sizeof h > in.remaining())
                return -1;
            const size_t bodyLength = h.nlmsg_len - sizeof h;
            const uint8_t* bodyAt = at + sizeof h;
            in.skip(std::min(in.remaining(), Aligned(h.nlmsg_len) - sizeof h));
            if (h.nlmsg_seq != head.nlmsg_seq)
                continue;
            if (h.nlmsg_type == NLMSG_DONE || h.nlmsg_type == NLMSG_ERROR) {
                // Both carry a status first: 0, or minus the errno.
                int status = 0;
                if (bodyLength >= sizeof status)
                    std::memcpy(&status, bodyAt, sizeof status);
                else if (h.nlmsg_type == NLMSG_ERROR)
                    return -1;
                return status < 0 ? -status : 0;
            }
            visit({h.nlmsg_type, bodyAt, bodyLength});
        }
    }
}
