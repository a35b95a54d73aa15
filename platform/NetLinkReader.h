// The one netlink reader of platform/: requests built as bytes, and replies
// read as bytes, whole and in bounds, whichever family the socket speaks
// (rtnetlink for the tables and the route lookup, sock_diag for the socket
// table). A dump that is cut, ends in an error, or holds a message or
// attribute that does not parse is not read; one the kernel marks as
// interrupted by a change is read again. Only platform's netlink faces use it;
// like them it reads nothing of the environment.
#pragma once
#include <linux/netlink.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/NetLink.h"

namespace netlink {

// The kernel never sends a dump part larger than about 32 KiB.
constexpr size_t kReceiveBuffer = 64 * 1024;

// One socket of protocol (NETLINK_ROUTE, NETLINK_SOCK_DIAG) that has joined
// groups; the stand-in's when a test set one (NlSetPeerOpener).
std::unique_ptr<NlPeer> OpenPeer(int protocol, const std::vector<uint32_t>& groups = {});

// One request message: a header, a fixed part, attributes.
class Request {
public:
    Request(uint16_t type, uint16_t flags);
    template <typename T>
    void Fixed(const T& body)
    {
        Append(&body, sizeof body);
    }
    void Attr(uint16_t type, const void* data, size_t length);
    void U8(uint16_t type, uint8_t v) { Attr(type, &v, 1); }
    void U32(uint16_t type, uint32_t v) { Attr(type, &v, 4); }
    // The finished message, with seq as its sequence number.
    const std::vector<uint8_t>& Finish(uint32_t seq);

private:
    void Append(const void* data, size_t length);
    std::vector<uint8_t> bytes_;
};

// One reply message: its header's fields and the bytes after the header.
struct Message {
    uint16_t type = 0;
    uint16_t flags = 0;
    uint32_t seq = 0;
    const uint8_t* body = nullptr;
    size_t length = 0;
};
// Says false for a message that does not parse: the reply is then not read.
using Visit = std::function<bool(const Message&)>;

enum class Read { More, Done, Failed, Interrupted };
// A dump ends with NLMSG_DONE; a request (a change, a get) with its ack.
enum class Expect { Dump, Ack };

// Reads the replies to seq on peer until the dump ends or the ack comes,
// handing each other message of seq to visit; *error then holds the kernel's
// errno (0 for success).
Read Receive(NlPeer& peer, uint32_t seq, Expect expect, const Visit& visit, int* error);

// Sends request on a new socket of protocol and reads its replies (Receive).
Read Ask(int protocol, Request request, Expect expect, const Visit& visit, int* error);

// Dumps one table (request, with NLM_F_DUMP) and hands each message of type
// reply to visit; a dump the kernel marks as interrupted starts again, after
// restart (which forgets what the last attempt gave). true when one was read whole.
bool Dump(int protocol, const Request& request, uint16_t reply, const Visit& visit,
          const std::function<void()>& restart);

// Sends one rtnetlink request and waits for its ack; the messages before it go
// to visit. The tables' error number (NetTables.h).
int Change(const Request& request, const Visit& visit = [](const Message&) { return true; });

// The fixed part of a message; false when the message is shorter.
template <typename T>
bool FixedPart(const Message& m, T* out)
{
    if (m.length < sizeof(T))
        return false;
    std::memcpy(out, m.body, sizeof(T));
    return true;
}

// Walks the attributes in data, handing visit (type, payload, length); false
// when one does not fit or visit refuses it.
template <typename AttrVisit>
bool Attributes(const uint8_t* data, size_t length, AttrVisit visit)
{
    ByteReader in(data, length);
    while (in.remaining() > 0) {
        ByteReader head = in;
        const uint16_t size = head.host16();
        const uint16_t type = head.host16();
        if (!head.ok() || size < NLA_HDRLEN || size > in.remaining())
            return false;
        const uint8_t* whole = in.span(size);
        in.skip(std::min<size_t>(NLA_ALIGN(size) - size, in.remaining()));
        if (!visit(uint16_t(type & NLA_TYPE_MASK), whole + NLA_HDRLEN, size_t(size - NLA_HDRLEN)))
            return false;
    }
    return true;
}

// The attributes after a message's fixed part T.
template <typename T, typename AttrVisit>
bool Attributes(const Message& m, AttrVisit visit)
{
    const size_t start = std::min(m.length, size_t(NLMSG_ALIGN(sizeof(T))));
    return Attributes(m.body + start, m.length - start, visit);
}

// An attribute's value of exactly its size; anything else does not parse.
template <typename T>
bool Get(const uint8_t* data, size_t length, T* out)
{
    if (length != sizeof(T))
        return false;
    std::memcpy(out, data, sizeof(T));
    return true;
}

}  // namespace netlink
