#include "device/Connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device/CommandExchange.h"
#include "device/MD5.h"
#include "platform/ByteReader.h"
#include "platform/PeerAddress.h"
#include "platform/ProtocolLimits.h"
#include "platform/SocketWait.h"
#include "platform/Trace.h"

namespace {

bool SetBlocking(int fd, bool blocking)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

// Creates and connects; the socket is published through the callback before
// the wait so that a canceller can reach it, and the callback may stop the
// connect there. -1 or the connected socket.
template <typename Publish>
int Connect(uint32_t ipAddress, Publish publish)
{
    // An address no device can have would connect to this host itself.
    if (!IsUsablePeerAddress(ipAddress))
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        // A cause here, not at the device (out of file descriptors, say).
        Trace("connect: no socket could be made here: %s\n", std::strerror(errno));
        return -1;
    }
    if (!publish(fd))
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kCommandPort);
    to.sin_addr.s_addr = ipAddress;
    bool ok = SetBlocking(fd, false);
    if (ok && connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 &&
        errno != EINPROGRESS)
        ok = false;  // failed at once (no route): waiting would not change that
    if (ok)
        ok = WaitWritable(fd, Limits().connectMs) == WaitResult::Ready;
    if (ok) {
        // Linux reports a failed connect as writable: only SO_ERROR tells.
        int error = 0;
        socklen_t size = sizeof error;
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (ok)
        ok = SetBlocking(fd, true);
    return ok ? fd : -1;
}

}  // namespace

int ConnectServer(uint32_t ipAddress, int* socketOut)
{
    int created = -1;
    int fd = Connect(ipAddress, [&](int s) {
        created = s;
        return true;
    });
    if (fd < 0) {
        CloseSocket(created);
        return -1;
    }
    *socketOut = fd;
    return 0;
}

int ConnectServerCancellable(uint32_t ipAddress, std::atomic<int>* slot, std::mutex* closeLock,
                             const std::atomic<bool>* cancel)
{
    // Sequentially consistent on both sides: either the canceller sees the socket
    // and shuts it down, or this side sees the flag and stops before waiting.
    int fd = Connect(ipAddress, [&](int s) {
        slot->store(s);
        return !cancel->load();
    });
    if (fd >= 0 && !cancel->load())
        return 0;
    CloseSocketSlot(slot, closeLock);
    return -1;
}

void CloseSocketSlot(std::atomic<int>* slot, std::mutex* lock)
{
    std::lock_guard<std::mutex> hold(*lock);
    int held = slot->exchange(-1, std::memory_order_acq_rel);
    CloseSocket(held);
}

void ShutdownSocketSlot(std::atomic<int>* slot, std::mutex* lock)
{
    std::lock_guard<std::mutex> hold(*lock);
    int fd = slot->load();
    if (fd >= 0)
        shutdown(fd, SHUT_RDWR);
}

int RequestChallenge(int socket, unsigned* challengeOut)
{
    const uint8_t request = 0x14;
    if (!SendRequest(socket, &request, 1))
        return -1;
    uint8_t reply[6];
    if (!ReceiveFixed(socket, reply, sizeof reply, Limits().replyMs))
        return -1;
    ByteReader in(reply, sizeof reply);
    if (!in.expect(0x14) || !in.expect(4))
        return -1;
    unsigned challenge = 0;
    static_assert(sizeof challenge == 4);
    in.bytes(&challenge, 4);
    *challengeOut = challenge;
    return 0;
}

int SendLogin(int socket, const unsigned char digest[16], const char* user)
{
    uint8_t message[33];
    char name[16] = {};
    std::memcpy(name, user, strnlen(user, sizeof name));
    ByteWriter out(message, sizeof message);
    out.u8(0x00);
    out.bytes(name, sizeof name);
    out.bytes(digest, 16);
    return ExchangeStatus(socket, message, out.written(), Limits().replyMs);
}

int LoginServer(int socket, const char* user, const char* password)
{
    unsigned challenge;
    if (RequestChallenge(socket, &challenge) != 0)
        return -1;
    uint8_t input[16 + 4];
    size_t length = strnlen(password, 16);
    std::memcpy(input, password, length);
    std::memcpy(input + length, &challenge, 4);
    uint8_t digest[16];
    MD5Digest(input, length + 4, digest);
    explicit_bzero(input, sizeof input);
    int result = SendLogin(socket, digest, user);
    explicit_bzero(digest, sizeof digest);
    return result;
}
