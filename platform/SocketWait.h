// Waits on one socket with poll (fd numbers above 1024 are fine), each call
// with its own time limit; an interrupted wait resumes with the time left.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/TickCount.h"

enum class WaitResult { Ready, Timeout, Error };

// Waits for any of events (poll flags). On Ready, *seen (when given) holds the
// events that came; an error or hang-up counts as ready.
WaitResult WaitForEvents(int fd, short events, uint32_t timeoutMs, short* seen = nullptr);

WaitResult WaitReadable(int fd, uint32_t timeoutMs);
WaitResult WaitWritable(int fd, uint32_t timeoutMs);

// One send with MSG_NOSIGNAL (a peer that resets gives an error, never SIGPIPE),
// retried on EINTR. Returns what send returned.
ssize_t SendNoSignal(int fd, const void* data, size_t length);

// One recv, retried on EINTR. Returns what recv returned.
ssize_t RecvOnce(int fd, void* data, size_t length);

// Closes the socket held in fd (if any) and sets it to -1.
void CloseSocket(int& fd);

// The end of a run of waits that belong together, such as every receive of one
// reply: each wait is cut to what is left, so a peer that trickles its bytes
// cannot stretch the whole beyond totalMs.
class Deadline {
public:
    explicit Deadline(uint32_t totalMs) : start_(GetTickCount32()), totalMs_(totalMs) {}
    // waitMs, or what is left when that is less; 0 once the deadline has passed.
    uint32_t Cap(uint32_t waitMs) const
    {
        uint32_t used = TicksSince(start_);
        uint32_t left = used >= totalMs_ ? 0 : totalMs_ - used;
        return waitMs < left ? waitMs : left;
    }
    bool Passed() const { return Cap(1) == 0; }

private:
    uint32_t start_;
    uint32_t totalMs_;
};

// The pace a transfer of any length keeps, as libcurl's low-speed limit: it
// fails once a whole window has passed since the last judgement with fewer than
// bytesPerSecond bytes a second moved on average. A slow link takes the time it
// needs; a device that trickles fails within two windows. 0 for either: no rule.
class LowSpeedRule {
public:
    LowSpeedRule(uint32_t bytesPerSecond, uint32_t windowMs)
        : bytesPerSecond_(bytesPerSecond), windowMs_(windowMs), start_(GetTickCount32())
    {
    }
    // Counts bytes that moved (0 to judge without any); false once the pace is lost.
    bool Moved(uint64_t bytes);

private:
    uint32_t bytesPerSecond_;
    uint32_t windowMs_;
    uint32_t start_;     // of the window being judged
    uint64_t moved_ = 0; // within it
};

// What a TCP socket's send queue still holds of the bytes handed to it: those
// the peer has not acknowledged (sent or not), and those never sent at all.
// -1 when the socket cannot tell.
long UnacknowledgedBytes(int fd);
long UnsentBytes(int fd);

// Of the sent bytes handed to a TCP socket, those the peer has acknowledged
// (all of them when the socket cannot tell).
uint64_t AcknowledgedBytes(int fd, uint64_t sent);
