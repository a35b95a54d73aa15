// Waits on one socket with poll (fd numbers above 1024 are fine), each call
// with its own time limit; an interrupted wait resumes with the time left.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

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
