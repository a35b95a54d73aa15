#include "StandInKernel.h"

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <net/if_arp.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

StandInKernel* g_kernel = nullptr;

class StandInPeer : public NlPeer {
public:
    StandInPeer(StandInKernel* kernel, int protocol, bool watcher)
        : kernel_(kernel), protocol_(protocol), watcher_(watcher)
    {
        if (watcher_)
            kernel_->watchers.push_back(&queue_);
    }
    ~StandInPeer() override
    {
        auto& w = kernel_->watchers;
        w.erase(std::remove(w.begin(), w.end(), &queue_), w.end());
    }
    bool Send(const uint8_t* data, size_t length) override
    {
        nlbytes::Request r = nlbytes::ReadRequest(data, length);
        r.protocol = protocol_;
        for (StandInDatagram& d : kernel_->Answer(r))
            queue_.push_back(std::move(d));
        return true;
    }
    ssize_t Receive(uint8_t* buffer, size_t size, bool wait, uint32_t* sender) override
    {
        if (queue_.empty())
            return wait ? -1 : 0;  // a kernel that has said all it will: the wait runs out
        StandInDatagram d = std::move(queue_.front());
        queue_.pop_front();
        std::memcpy(buffer, d.bytes.data(), std::min(size, d.bytes.size()));
        *sender = d.sender;
        return ssize_t(d.reportedLength ? d.reportedLength : d.bytes.size());
    }

private:
    StandInKernel* kernel_;
    int protocol_;
    bool watcher_;
    std::deque<StandInDatagram> queue_;
};

std::unique_ptr<NlPeer> OpenStandIn(int protocol, const std::vector<uint32_t>& groups)
{
    return std::make_unique<StandInPeer>(g_kernel, protocol, !groups.empty());
}

uint32_t A(const char* dotted)
{
    return inet_addr(dotted);
}

}  // namespace

StandInKernel::StandInKernel()
{
    g_kernel = this;
    NlSetPeerOpener(OpenStandIn);
}

StandInKernel::~StandInKernel()
{
    NlSetPeerOpener(nullptr);
    g_kernel = nullptr;
}

void StandInKernel::Notify()
{
    rtmsg m{};
    m.rtm_family = AF_INET;
    for (std::deque<StandInDatagram>* w : watchers)
        w->push_back({nlbytes::Message(RTM_DELROUTE, 0, 0, m)});
}

std::vector<nlbytes::Request> StandInKernel::RequestsOf(uint16_t type) const
{
    std::vector<nlbytes::Request> of;
    for (const nlbytes::Request& r : requests_)
        if (r.type == type)
            of.push_back(r);
    return of;
}

std::vector<StandInDatagram> StandInKernel::DumpOf(const std::vector<nlbytes::Bytes>& messages,
                                                   uint32_t seq) const
{
    std::vector<StandInDatagram> parts;
    for (size_t at = 0; at < messages.size(); at += partSize)
        parts.push_back({nlbytes::Join(std::vector<nlbytes::Bytes>(
            messages.begin() + long(at), messages.begin() + long(std::min(at + partSize, messages.size()))))});
    parts.push_back({nlbytes::Done(seq)});
    return parts;
}

std::vector<StandInDatagram> StandInKernel::Answer(const nlbytes::Request& r)
{
    using namespace nlbytes;
    requests_.push_back(r);
    if (!scripts.empty()) {
        Script next = std::move(scripts.front());
        scripts.pop_front();
        return next(r);
    }
    std::vector<Bytes> messages;
    if (r.protocol != NETLINK_ROUTE)
        return DumpOf(messages, r.seq);  // no socket here has a peer
    switch (r.type) {
    case RTM_GETLINK: {
        ifinfomsg lo{}, eth{};
        lo.ifi_index = 1;
        lo.ifi_type = ARPHRD_LOOPBACK;
        lo.ifi_flags = IFF_UP | IFF_LOOPBACK;
        eth.ifi_index = 2;
        eth.ifi_type = ARPHRD_ETHER;
        eth.ifi_flags = IFF_UP | IFF_BROADCAST;
        messages = {Message(RTM_NEWLINK, NLM_F_MULTI, r.seq, lo), Message(RTM_NEWLINK, NLM_F_MULTI, r.seq, eth)};
        return DumpOf(messages, r.seq);
    }
    case RTM_GETADDR: {
        auto address = [&](uint32_t ifindex, const char* local, const char* broadcast, uint8_t prefix) {
            ifaddrmsg a{};
            a.ifa_family = AF_INET;
            a.ifa_index = ifindex;
            a.ifa_prefixlen = prefix;
            std::vector<Bytes> attrs = {Attr32(IFA_LOCAL, A(local)), Attr32(IFA_ADDRESS, A(local))};
            if (broadcast)
                attrs.push_back(Attr32(IFA_BROADCAST, A(broadcast)));
            return Message(RTM_NEWADDR, NLM_F_MULTI, r.seq, a, attrs);
        };
        messages = {address(1, "127.0.0.1", nullptr, 8), address(2, "10.1.0.1", "10.1.0.255", 24)};
        return DumpOf(messages, r.seq);
    }
    case RTM_GETROUTE:
        if (duringRouteDump)
            duringRouteDump(++routeDumps_);
        for (const Route& route : routes)
            messages.push_back(nlbytes::Route(r.seq, route.destination, route.prefix, route.gateway));
        return DumpOf(messages, r.seq);
    case RTM_GETNEXTHOP:
        return DumpOf({}, r.seq);
    case RTM_GETNEIGH: {
        const bool dump = r.flags & NLM_F_DUMP;
        uint32_t ifindex = 0, address = 0;
        if (!dump && r.body.size() >= sizeof(ndmsg) + 8) {
            ndmsg d;
            std::memcpy(&d, r.body.data(), sizeof d);
            ifindex = uint32_t(d.ndm_ifindex);
            std::memcpy(&address, r.body.data() + sizeof d + 4, 4);
        }
        for (const Neighbour& n : neighbours) {
            const bool missed =
                std::find(missedByDump.begin(), missedByDump.end(), n.address) != missedByDump.end();
            if (dump && !missed)
                messages.push_back(
                    nlbytes::Neighbour(r.seq, n.ifindex, n.address, n.state, n.protocol, n.mac));
            else if (n.ifindex == ifindex && n.address == address)
                return {{Join({nlbytes::Neighbour(r.seq, n.ifindex, n.address, n.state, n.protocol, n.mac, 0),
                               Error(r.seq, 0)})}};
        }
        if (!dump)
            return {{Error(r.seq, -ENOENT)}};
        return DumpOf(messages, r.seq);
    }
    default: {
        const int error = changeResult ? changeResult(r) : 0;
        return {{Error(r.seq, -error)}};
    }
    }
}
