// Kernel replies for the netlink reader, built byte by byte from the rtnetlink
// message format (header, fixed part, attributes, each padded to 4 bytes), so
// that a test or the fuzz entry can hand the reader what a kernel would send,
// or what no kernel should.
#pragma once
#include <linux/inet_diag.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace nlbytes {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes* b, const void* data, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    b->insert(b->end(), p, p + n);
}
inline void Pad(Bytes* b)
{
    b->resize((b->size() + 3) & ~size_t(3), 0);
}
inline void U16(Bytes* b, uint16_t v) { Put(b, &v, 2); }
inline void U32(Bytes* b, uint32_t v) { Put(b, &v, 4); }

// One attribute: its length (given, or the true one), type and payload.
inline Bytes Attr(uint16_t type, const void* data, size_t n, int lengthField = -1)
{
    Bytes b;
    U16(&b, uint16_t(lengthField >= 0 ? lengthField : int(4 + n)));
    U16(&b, type);
    Put(&b, data, n);
    Pad(&b);
    return b;
}
inline Bytes Attr32(uint16_t type, uint32_t v) { return Attr(type, &v, 4); }
inline Bytes Attr8(uint16_t type, uint8_t v) { return Attr(type, &v, 1); }

// One message: header, fixed part and attributes; lengthField, when given,
// stands in the header instead of the true length.
template <typename Fixed>
Bytes Message(uint16_t type, uint16_t flags, uint32_t seq, const Fixed& fixed,
              const std::vector<Bytes>& attrs = {}, int64_t lengthField = -1)
{
    Bytes body;
    Put(&body, &fixed, sizeof fixed);
    Pad(&body);
    for (const Bytes& a : attrs)
        body.insert(body.end(), a.begin(), a.end());
    Bytes b;
    U32(&b, uint32_t(lengthField >= 0 ? lengthField : int64_t(16 + body.size())));
    U16(&b, type);
    U16(&b, flags);
    U32(&b, seq);
    U32(&b, 0);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes Done(uint32_t seq, int32_t status = 0, uint16_t flags = NLM_F_MULTI)
{
    return Message(NLMSG_DONE, flags, seq, status);
}

// An error (or, with code 0, an ack) for the request of seq.
inline Bytes Error(uint32_t seq, int32_t code)
{
    nlmsgerr e{};
    e.error = code;
    e.msg.nlmsg_seq = seq;
    return Message(NLMSG_ERROR, 0, seq, e);
}

inline Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The request's header fields, read back, and the protocol of the socket it came on.
struct Request {
    uint16_t type = 0, flags = 0;
    uint32_t seq = 0;
    Bytes body;
    int protocol = NETLINK_ROUTE;
};
inline Request ReadRequest(const uint8_t* data, size_t n)
{
    Request r;
    if (n < 16)
        return r;
    std::memcpy(&r.type, data + 4, 2);
    std::memcpy(&r.flags, data + 6, 2);
    std::memcpy(&r.seq, data + 8, 4);
    r.body.assign(data + 16, data + n);
    return r;
}

// The common kinds, IPv4.
inline Bytes Route(uint32_t seq, uint32_t destination, uint8_t prefix, uint32_t gateway = 0,
                   uint32_t oif = 2, uint16_t flags = NLM_F_MULTI)
{
    rtmsg m{};
    m.rtm_family = AF_INET;
    m.rtm_dst_len = prefix;
    m.rtm_table = RT_TABLE_MAIN;
    m.rtm_protocol = RTPROT_BOOT;
    m.rtm_scope = gateway ? RT_SCOPE_UNIVERSE : RT_SCOPE_LINK;
    m.rtm_type = RTN_UNICAST;
    std::vector<Bytes> attrs = {Attr32(RTA_TABLE, RT_TABLE_MAIN), Attr(RTA_DST, &destination, 4),
                                Attr32(RTA_OIF, oif)};
    if (gateway)
        attrs.push_back(Attr(RTA_GATEWAY, &gateway, 4));
    return Message(RTM_NEWROUTE, flags, seq, m, attrs);
}

inline Bytes Neighbour(uint32_t seq, uint32_t ifindex, uint32_t address, uint16_t state,
                       uint8_t protocol, const uint8_t mac[6], uint16_t flags = NLM_F_MULTI)
{
    ndmsg d{};
    d.ndm_family = AF_INET;
    d.ndm_ifindex = int(ifindex);
    d.ndm_state = state;
    std::vector<Bytes> attrs = {Attr(NDA_DST, &address, 4), Attr(NDA_LLADDR, mac, 6)};
    if (protocol)
        attrs.push_back(Attr8(NDA_PROTOCOL, protocol));
    return Message(RTM_NEWNEIGH, flags, seq, d, attrs);
}

// One TCP socket of the socket table (sock_diag), connected to destination.
inline Bytes DiagSocket(uint32_t seq, uint32_t destination, uint32_t inode, uint8_t family = AF_INET,
                        const std::vector<Bytes>& attrs = {}, uint16_t flags = NLM_F_MULTI)
{
    inet_diag_msg m{};
    m.idiag_family = family;
    m.idiag_state = TCP_ESTABLISHED;
    m.id.idiag_dst[0] = destination;
    m.idiag_inode = inode;
    return Message(SOCK_DIAG_BY_FAMILY, flags, seq, m, attrs);
}

}  // namespace nlbytes
