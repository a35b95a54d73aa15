/*
 * Bounds waits on a socket by time and judges a transfer by the bytes moved or still queued; the
 * waits share one poll loop, the queue queries one ioctl helper.
 */
#include "platform/SocketWait.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/TickCount.h"

WaitResult WaitForEvents(int fd, short events, uint32_t timeoutMs, short* seen)
{
    // poll skips a negative descriptor and would merely sleep out the timeout.
    if (fd < 0)
        return WaitResult::Error;
    uint32_t start = GetTickCount32();
    for (;;) {
        uint32_t elapsed = GetTickCount32() - start;
        // With nothing left, poll still runs once with 0, so a socket that is already ready gives
        // Ready, not Timeout.
        uint32_t left = elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
        pollfd p{fd, events, 0};
        // Above INT32_MAX the cast would turn negative, which poll takes as no time limit.
        int n = poll(&p, 1, static_cast<int>(left > INT32_MAX ? INT32_MAX : left));
        if (n > 0) {
            if (p.revents & POLLNVAL)
                return WaitResult::Error;
            // An error or hang-up is "ready": the following call reports it.
            if (seen)
                *seen = p.revents;
            return WaitResult::Ready;
        }
        if (n == 0)
            return WaitResult::Timeout;
        if (errno != EINTR)
            return WaitResult::Error;
    }
}

WaitResult WaitReadable(int fd, uint32_t timeoutMs)
{
    return WaitForEvents(fd, POLLIN, timeoutMs);
}

WaitResult WaitWritable(int fd, uint32_t timeoutMs)
{
    return WaitForEvents(fd, POLLOUT, timeoutMs);
}

ssize_t SendNoSignal(int fd, const void* data, size_t length)
{
    ssize_t n;
    do
        n = send(fd, data, length, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

ssize_t RecvOnce(int fd, void* data, size_t length)
{
    ssize_t n;
    do
        n = recv(fd, data, length, 0);
    while (n < 0 && errno == EINTR);
    return n;
}

void CloseSocket(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

bool LowSpeedRule::Moved(uint64_t bytes)
{
    moved_ += bytes;
    uint32_t elapsed = TicksSince(start_);
    if (bytesPerSecond_ == 0 || windowMs_ == 0 || elapsed < windowMs_)
        return true;
    // Bytes times 1000 against rate times milliseconds avoids a rounding division: at 100 bytes a
    // second over 5000 ms, 499 bytes fail (499000 < 500000) and 500 pass, which opens a new
    // window.
    if (moved_ * 1000 < uint64_t(bytesPerSecond_) * elapsed)
        return false;
    start_ = GetTickCount32();
    moved_ = 0;
    return true;
}

namespace {

long SendQueue(int fd, unsigned long request)
{
    int bytes = 0;
    if (fd < 0 || ioctl(fd, request, &bytes) != 0)
        return -1;
    return bytes;
}

}  // namespace

long UnacknowledgedBytes(int fd)
{
    return SendQueue(fd, SIOCOUTQ);
}

long UnsentBytes(int fd)
{
    return SendQueue(fd, SIOCOUTQNSD);
}

uint64_t AcknowledgedBytes(int fd, uint64_t sent)
{
    long pending = UnacknowledgedBytes(fd);
    if (pending < 0)
        return sent;
    // More bytes pending than the caller counted would wrap the subtraction: of 1000 sent, 300
    // pending gives 700, and 1200 gives 0.
    return uint64_t(pending) < sent ? sent - uint64_t(pending) : 0;
}
