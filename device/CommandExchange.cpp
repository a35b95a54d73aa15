#include "device/CommandExchange.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>

#include "device/ServerInfo.h"
#include "platform/ByteReader.h"
#include "platform/ProtocolLimits.h"
#include "platform/Trace.h"

namespace {

// Left in the socket, these bytes would be read as the head of the next reply.
void DropStrayBytes(int socket)
{
    int queued = 0;
    if (ioctl(socket, FIONREAD, &queued) != 0 || queued <= 0)
        return;
    Trace("dropping %d stray bytes before a request\n", queued);
    uint8_t scratch[1024];
    while (queued > 0) {
        ssize_t n = recv(socket, scratch, std::min(size_t(queued), sizeof scratch), MSG_DONTWAIT);
        if (n <= 0)
            return;  // an end of stream stays for the reply's receive to report
        queued -= int(n);
    }
}

}  // namespace

bool SendRequest(int socket, const void* data, size_t length)
{
    DropStrayBytes(socket);
    return SendBytes(socket, data, length);
}

bool SendBytes(int socket, const void* data, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        ssize_t n = SendNoSignal(socket, p, length);
        if (n <= 0)
            return false;
        p += n;
        length -= size_t(n);
        if (length > 0 && WaitWritable(socket, Limits().replyMs) != WaitResult::Ready)
            return false;
    }
    return true;
}

bool ReceiveFixed(int socket, void* reply, size_t length, uint32_t waitMs)
{
    return ReceiveData(socket, reply, length, waitMs, Deadline(waitMs));
}

int ExchangeStatus(int socket, const void* request, size_t length, uint32_t waitMs)
{
    if (length == 0 || !SendRequest(socket, request, length))
        return -1;
    uint8_t reply[2];
    if (!ReceiveFixed(socket, reply, sizeof reply, waitMs))
        return -1;
    return reply[0] == static_cast<const uint8_t*>(request)[0] && reply[1] == 1 ? 0 : -1;
}

namespace {

// The receives of ReceiveData; limit is a Deadline or a LowSpeedRule.
template <typename Limit>
bool ReceiveWithin(int socket, void* out, size_t length, uint32_t waitMs, Limit& limit)
{
    uint8_t scratch[1024];
    uint8_t* p = static_cast<uint8_t*>(out);
    size_t got = 0;
    while (got < length) {
        uint32_t wait = limit.Cap(waitMs);
        if (wait == 0 || WaitReadable(socket, wait) != WaitResult::Ready)
            return false;
        size_t want = length - got;
        void* into = p ? static_cast<void*>(p + got) : scratch;
        if (!p && want > sizeof scratch)
            want = sizeof scratch;
        ssize_t n = RecvOnce(socket, into, want);
        if (n <= 0 || !limit.Moved(uint64_t(n)))
            return false;
        got += size_t(n);
    }
    return true;
}

// A deadline's waits are cut short instead; a pace caps no wait.
struct DeadlineLimit {
    const Deadline& deadline;
    uint32_t Cap(uint32_t waitMs) const { return deadline.Cap(waitMs); }
    bool Moved(uint64_t) const { return true; }
};

struct PaceLimit {
    LowSpeedRule& pace;
    uint32_t Cap(uint32_t waitMs) const { return waitMs; }
    bool Moved(uint64_t bytes) const { return pace.Moved(bytes); }
};

}  // namespace

bool ReceiveData(int socket, void* out, size_t length, uint32_t waitMs, const Deadline& deadline)
{
    DeadlineLimit limit{deadline};
    return ReceiveWithin(socket, out, length, waitMs, limit);
}

bool ReceiveData(int socket, void* out, size_t length, uint32_t waitMs, LowSpeedRule& pace)
{
    PaceLimit limit{pace};
    return ReceiveWithin(socket, out, length, waitMs, limit);
}

LowSpeedRule TransferPace()
{
    return LowSpeedRule(Limits().lowSpeedBytesPerSecond, Limits().lowSpeedWindowMs);
}

bool RequestData(int socket, uint8_t opcode, size_t* length)
{
    uint8_t head[3];
    if (!SendRequest(socket, &opcode, 1) || !ReceiveFixed(socket, head, sizeof head, Limits().replyMs))
        return false;
    ByteReader in(head, sizeof head);
    if (!in.expect(opcode))
        return false;
    *length = in.be16();
    return true;
}

void WriteIpSettings(ByteWriter& out, const ServerInfo& server)
{
    out.net32(server.ipAddress);
    out.net32(server.netmask);
    out.net32(server.gateway);
    out.net32(server.dns1);
    out.net32(server.dns2);
    out.le32(server.addressMode);
}
