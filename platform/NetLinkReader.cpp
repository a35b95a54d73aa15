#include "platform/NetLinkReader.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/NetTables.h"

namespace netlink {

namespace {

// A dump that the kernel marks as interrupted by a change is read again.
constexpr int kDumpTries = 5;

class KernelPeer : public NlPeer {
public:
    static std::unique_ptr<NlPeer> Open(int protocol, const std::vector<uint32_t>& groups)
    {
        std::unique_ptr<KernelPeer> peer(new KernelPeer(protocol));
        if (peer->fd_ < 0)
            return nullptr;
        for (uint32_t group : groups) {
            // A group this kernel does not have cannot change.
            if (setsockopt(peer->fd_, SOL_NETLINK, NETLINK_ADD_MEMBERSHIP, &group, sizeof group) != 0 &&
                errno != EINVAL)
                return nullptr;
        }
        return peer;
    }
    ~KernelPeer() override
    {
        if (fd_ >= 0)
            close(fd_);
    }

    bool Send(const uint8_t* data, size_t length) override
    {
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        for (;;) {
            ssize_t n = sendto(fd_, data, length, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel);
            if (n == ssize_t(length))
                return true;
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
    }

    ssize_t Receive(uint8_t* buffer, size_t size, bool wait, uint32_t* sender) override
    {
        for (;;) {
            sockaddr_nl from{};
            iovec io{buffer, size};
            msghdr m{};
            m.msg_name = &from;
            m.msg_namelen = sizeof from;
            m.msg_iov = &io;
            m.msg_iovlen = 1;
            // MSG_TRUNC: the datagram's whole length, so a cut one shows.
            ssize_t n = recvmsg(fd_, &m, MSG_TRUNC | (wait ? 0 : MSG_DONTWAIT));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK))
                return 0;
            if (n <= 0)
                return -1;
            *sender = from.nl_pid;
            return n;
        }
    }

private:
    explicit KernelPeer(int protocol)
    {
        fd_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, protocol);
        if (fd_ < 0)
            return;
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        int on = 1;
        // Big dumps come in many parts; a full receive queue would lose one.
        int size = 1 << 20;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        setsockopt(fd_, SOL_NETLINK, NETLINK_EXT_ACK, &on, sizeof on);
        // The kernel always answers; should it not, the call fails rather than hangs.
        timeval wait{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;
};

std::atomic<NlPeerOpener> g_opener{nullptr};

uint32_t NextSeq()
{
    static std::atomic<uint32_t> seq{uint32_t(getpid()) << 8};
    return ++seq;
}

// The next whole message of a datagram; false when what is left is not one.
bool NextMessage(ByteReader* in, Message* m)
{
    ByteReader head = *in;
    const uint32_t length = head.host32();
    if (!head.ok() || length < NLMSG_HDRLEN || length > in->remaining())
        return false;
    ByteReader whole(in->span(length), length);
    in->skip(std::min<size_t>(NLMSG_ALIGN(length) - length, in->remaining()));
    whole.host32();
    m->type = whole.host16();
    m->flags = whole.host16();
    m->seq = whole.host32();
    whole.host32();  // the port it was sent to: ours
    m->length = length - NLMSG_HDRLEN;
    m->body = whole.span(m->length);
    return whole.ok();
}

struct ReplyState {
    bool interrupted = false;
    int error = 0;  // the kernel's errno, 0 none
};

// What one datagram of the replies to seq says; each other message of seq
// goes to visit, which says false when it does not parse.
Read ReadDatagram(const uint8_t* data, size_t length, uint32_t seq, Expect expect, const Visit& visit,
                  ReplyState* state)
{
    ByteReader in(data, length);
    while (in.remaining() > 0) {
        Message m;
        if (!NextMessage(&in, &m))
            return Read::Failed;
        if (m.seq != seq)
            continue;
        if (m.flags & NLM_F_DUMP_INTR)
            state->interrupted = true;
        ByteReader body(m.body, m.length);
        switch (m.type) {
        case NLMSG_NOOP:
            continue;
        case NLMSG_OVERRUN:
            return Read::Failed;
        case NLMSG_DONE: {
            if (expect != Expect::Dump)
                return Read::Failed;
            // A dump that failed part-way says so here.
            const int32_t status = int32_t(body.host32());
            if (body.ok() && status < 0) {
                state->error = -status;
                return Read::Failed;
            }
            return state->interrupted ? Read::Interrupted : Read::Done;
        }
        case NLMSG_ERROR: {
            const int32_t code = int32_t(body.host32());
            if (!body.ok() || m.length < sizeof(nlmsgerr))
                return Read::Failed;
            state->error = code <= 0 ? -code : EPROTO;
            // Only NLMSG_DONE ends a dump: an error inside one fails it, whatever its code.
            return expect == Expect::Ack ? Read::Done : Read::Failed;
        }
        default:
            if (!visit(m))
                return Read::Failed;
        }
    }
    return Read::More;
}

}  // namespace

std::unique_ptr<NlPeer> OpenPeer(int protocol, const std::vector<uint32_t>& groups)
{
    NlPeerOpener open = g_opener.load();
    return open ? open(protocol, groups) : KernelPeer::Open(protocol, groups);
}

Request::Request(uint16_t type, uint16_t flags)
{
    nlmsghdr h{};
    h.nlmsg_type = type;
    h.nlmsg_flags = uint16_t(NLM_F_REQUEST | flags);
    Append(&h, sizeof h);
}

void Request::Attr(uint16_t type, const void* data, size_t length)
{
    nlattr a{};
    a.nla_type = type;
    a.nla_len = uint16_t(NLA_HDRLEN + length);
    Append(&a, sizeof a);
    Append(data, length);
}

const std::vector<uint8_t>& Request::Finish(uint32_t seq)
{
    nlmsghdr* h = reinterpret_cast<nlmsghdr*>(bytes_.data());
    h->nlmsg_len = uint32_t(bytes_.size());
    h->nlmsg_seq = seq;
    return bytes_;
}

void Request::Append(const void* data, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + length);
    bytes_.resize(NLMSG_ALIGN(bytes_.size()), 0);
}

Read Receive(NlPeer& peer, uint32_t seq, Expect expect, const Visit& visit, int* error)
{
    std::vector<uint8_t> buffer(kReceiveBuffer);
    ReplyState state;
    for (;;) {
        uint32_t sender = 0;
        const ssize_t n = peer.Receive(buffer.data(), buffer.size(), true, &sender);
        if (n <= 0 || size_t(n) > buffer.size())
            return Read::Failed;  // none, or cut (MSG_TRUNC)
        if (sender != 0)
            continue;  // only the kernel speaks here
        Read got = ReadDatagram(buffer.data(), size_t(n), seq, expect, visit, &state);
        if (got != Read::More) {
            *error = state.error;
            return got;
        }
    }
}

Read Ask(int protocol, Request request, Expect expect, const Visit& visit, int* error)
{
    std::unique_ptr<NlPeer> peer = OpenPeer(protocol);
    if (!peer)
        return Read::Failed;
    const uint32_t seq = NextSeq();
    const std::vector<uint8_t>& message = request.Finish(seq);
    if (!peer->Send(message.data(), message.size()))
        return Read::Failed;
    return Receive(*peer, seq, expect, visit, error);
}

bool Dump(int protocol, const Request& request, uint16_t reply, const Visit& visit,
          const std::function<void()>& restart)
{
    for (int attempt = 0; attempt < kDumpTries; ++attempt) {
        restart();
        int error = 0;
        Read got = Ask(protocol, request, Expect::Dump,
                       [&](const Message& m) { return m.type != reply || visit(m); }, &error);
        if (got == Read::Done)
            return true;
        if (got != Read::Interrupted)
            return false;
    }
    return false;
}

int Change(const Request& request, const Visit& visit)
{
    int error = 0;
    if (Ask(NETLINK_ROUTE, request, Expect::Ack, visit, &error) != Read::Done)
        return kNetGeneralFailure;
    return NetResultFromErrno(error);
}

}  // namespace netlink

void NlSetPeerOpener(NlPeerOpener open)
{
    netlink::g_opener = open;
}

int NetResultFromErrno(int error)
{
    switch (error) {
    case 0:
        return kNetOk;
    case EINVAL:
    case ERANGE:
    case ENODEV:
    case EADDRNOTAVAIL:
    case ENETUNREACH:
    case ENETDOWN:
        return kNetInvalidParameter;
    case EOPNOTSUPP:
    case EAFNOSUPPORT:
        return kNetNotSupported;
    case ENOENT:
    case ESRCH:
        return kNetNotFound;
    case EEXIST:
        return kNetAlreadyExists;
    case EPERM:
    case EACCES:
        return kNetAccessDenied;
    default:
        return kNetGeneralFailure;
    }
}
