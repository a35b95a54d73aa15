#include "device/VideoConfigTransfer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "device/CommandExchange.h"
#include "device/MultipartForm.h"
#include "platform/ByteReader.h"
#include "platform/HttpClient.h"
#include "platform/PeerAddress.h"
#include "platform/ProtocolLimits.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"
#include "platform/SocketWait.h"
#include "platform/TickCount.h"
#include "platform/Trace.h"

namespace {

constexpr size_t kExportReadMax = 800000;
constexpr size_t kPiece = 1024;
constexpr size_t kReplyPiece = 50;
constexpr size_t kReplyKept = 65536;  // replies are short texts; the rest is read and dropped
constexpr int kConnectPeriods = 5;
constexpr int kHeadPeriods = 4;
constexpr int kDataPeriods = 4;
constexpr uint32_t kDeliveryLookMs = 100;  // how often a sender looks whether the device has every byte

std::string DottedAddress(uint32_t address)
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// A field of the record as a text, however it is terminated.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Opens the file to send, as an import file is opened (a regular file of a
// bounded size, without waiting on a pipe), and gives its length.
File OpenForUpload(const char* path, uint64_t* length)
{
    File file(OpenRegularFile(path, Limits().videoConfigImportBytes));
    struct stat info;
    if (!file || fstat(fileno(file.get()), &info) != 0)
        return nullptr;
    *length = uint64_t(info.st_size);
    return file;
}

// The file holds the device's passwords: created 0600.
bool WritePrivateFile(const char* path, const std::string& data)
{
    ReplaceFile file(path ? path : "", ReplaceKind::Private);
    return file.file() && std::fwrite(data.data(), 1, data.size(), file.file()) == data.size() &&
           file.Commit();
}

int LastError(int fallback = ETIMEDOUT)
{
    return errno > 0 ? errno : fallback;
}

int SocketError(int fd)
{
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return LastError(EIO);
    return error;
}

bool WouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

int Verdict(const ServerInfo* server, const std::string& reply)
{
    Trace("Return = %s\n", reply.c_str());
    switch (server->modelCode & 0xFF) {
    case 0x88: return reply.find("Sueecess") != std::string::npos ? 0 : -6;
    case 0x80: return reply.find("Config File Import Success") != std::string::npos ? 0 : -7;
    default: Trace("Recv nRet == 0\n"); return -7;
    }
}

// What a transfer has moved: the sent bytes the device acknowledged and the
// bytes received. Each look gives what moved since the one before; the kernel
// takes far more at once than a slow link moves, so handing over is not moving.
class Movement {
public:
    explicit Movement(int fd) : fd_(fd) {}
    uint64_t Since(uint64_t sent, uint64_t received)
    {
        uint64_t now = AcknowledgedBytes(fd_, sent) + received;
        uint64_t moved = now > seen_ ? now - seen_ : 0;
        seen_ = std::max(seen_, now);
        return moved;
    }

private:
    int fd_;
    uint64_t seen_ = 0;
};

// The POST on a connected non-blocking socket: head, then body and reply.
// Only periods in a row in which nothing moves count as a stall: behind a
// slow link the socket stays unwritable for seconds while bytes still move.
int PostOnSocket(int fd, const ServerInfo* server, const std::string& head, const std::string& body)
{
    const ProtocolLimits& limits = Limits();
    int idle = 0;
    size_t sent = 0;
    Movement headMoved(fd);
    for (;;) {
        short seen = 0;
        WaitResult wait = WaitForEvents(fd, POLLOUT, limits.httpPostHeadPeriodMs, &seen);
        if (wait == WaitResult::Error) {
            Trace("(Send Header)Select nRet < 0\n");
            return LastError(EIO);
        }
        if (wait == WaitResult::Timeout) {
            idle = headMoved.Since(sent, 0) > 0 ? 0 : idle + 1;
            if (idle >= kHeadPeriods) {
                Trace("(Send Header)Select TimeOut: the head stalled, nothing moved in %d periods\n", idle);
                return ETIMEDOUT;
            }
            continue;
        }
        Trace("(Send Header)Send Header \n");
        if (sent == head.size()) {
            Trace("Send Header nRet == 0\n");
            break;
        }
        ssize_t n = SendNoSignal(fd, head.data() + sent, head.size() - sent);
        if (n < 0 && WouldBlock())
            continue;
        if (n <= 0) {
            Trace("Send Header nRet <= 0\n");
            return LastError(EPIPE);
        }
        sent += size_t(n);
    }

    // Body and reply. Until the device has acknowledged the whole body the body
    // keeps the transfer pace (a slow link still holds much of what the kernel
    // took); then only the reply is watched (a writable socket would spin),
    // within an overall limit for a device that never closes.
    idle = 0;
    sent = 0;
    std::string reply;
    uint64_t received = 0;
    bool awaitingReply = false;
    uint32_t replyStart = 0;
    Movement moved(fd);
    LowSpeedRule pace = TransferPace();
    for (;;) {
        const bool bodyLeft = sent < body.size();
        if (!bodyLeft && !awaitingReply && UnacknowledgedBytes(fd) <= 0) {
            awaitingReply = true;
            replyStart = GetTickCount32();
        }
        uint32_t period = limits.httpPostDataPeriodMs;
        if (awaitingReply) {
            uint32_t used = TicksSince(replyStart);
            if (used >= limits.httpPostReplyTotalMs) {
                Trace("(SendData)Select TimeOut: the reply did not end within %u ms\n",
                      limits.httpPostReplyTotalMs);
                return reply.empty() ? ETIMEDOUT : Verdict(server, reply);
            }
            period = limits.httpPostReplyTotalMs - used;
        }
        short seen = 0;
        WaitResult wait = WaitForEvents(fd, short(POLLIN | (bodyLeft ? POLLOUT : 0)), period, &seen);
        if (wait == WaitResult::Error) {
            Trace("(SendData)Select  nRet < 0\n");
            return LastError(EIO);
        }
        if (!awaitingReply) {
            uint64_t now = moved.Since(sent, received);
            if (!pace.Moved(now)) {
                Trace("(SendData)the body moves slower than the low-speed limit\n");
                return ETIMEDOUT;
            }
            idle = wait == WaitResult::Timeout && now == 0 ? idle + 1 : 0;
            if (idle >= kDataPeriods) {
                Trace("(SendData)Select TimeOut: the body stalled, nothing moved in %d periods\n", idle);
                return ETIMEDOUT;
            }
        }
        if (wait == WaitResult::Timeout)
            continue;
        if (seen & (POLLIN | POLLERR | POLLHUP)) {
            char piece[kReplyPiece];
            ssize_t n = RecvOnce(fd, piece, sizeof piece);
            if (n == 0)
                return Verdict(server, reply);
            if (n < 0 && !WouldBlock()) {
                Trace("Recv nRet < 0\n");
                return LastError(EIO);
            }
            if (n > 0)
                received += uint64_t(n);
            if (n > 0 && reply.size() < kReplyKept)
                reply.append(piece, size_t(n));
        }
        if (bodyLeft && (seen & POLLOUT)) {
            ssize_t n = SendNoSignal(fd, body.data() + sent, body.size() - sent);
            if (n < 0 && !WouldBlock()) {
                Trace("Send Data nRet < 0\n");
                return LastError(EPIPE);
            }
            if (n > 0)
                sent += size_t(n);
        }
    }
}

}  // namespace

int ExportConfigHttp(const ServerInfo* server, const char* path)
{
    std::string user = FieldText(server->webUser);
    std::string password = FieldText(server->webPassword);
    HttpRequest request;
    request.method = "GET";
    request.host = DottedAddress(server->ipAddress);
    request.port = WebPort(*server);
    request.path = "/ulvo-cgi/sys_config.ini";
    request.http10 = true;
    request.userAgent = "RTSP URL";
    request.user = user.c_str();
    request.password = password.c_str();
    request.maxBody = kExportReadMax;
    request.keepPace = true;
    HttpReply reply;
    std::string why;
    HttpResult result = HttpPerform(request, &reply, &why);
    explicit_bzero(password.data(), password.size());
    if (result != HttpResult::Ok) {
        Trace("sys_config.ini: %s\n", why.c_str());
        return -1;
    }
    // The device names refused credentials in its page; a plain 401 means the same.
    if (std::strstr(reply.body.c_str(), "Access Error: Unauthorized") || reply.status == 401)
        return -2;
    if (reply.status < 200 || reply.status > 299) {
        Trace("sys_config.ini: HTTP status %ld\n", reply.status);
        return -1;  // an error page is not the configuration
    }
    // A device's configuration is never empty and never beyond the bound: either
    // is no backup, and must not replace one.
    if (reply.body.empty() || reply.truncated) {
        Trace("sys_config.ini: %s reply\n", reply.truncated ? "oversized" : "empty");
        return -1;
    }
    return WritePrivateFile(path, reply.body) ? 0 : kExportFileFailed;
}

int ImportConfigHttp(const ServerInfo* server, const char* path)
{
    if (!IsUsablePeerAddress(server->ipAddress))
        return EADDRNOTAVAIL;  // the post would reach this host itself
    std::string file;
    if (!ReadRegularFile(path, off_t(Limits().videoConfigImportBytes), &file))
        return -1;
    std::string part = ConfigUploadPartHead();
    std::string body = MultipartBody(part, file);
    std::string user = FieldText(server->webUser);
    std::string password = FieldText(server->webPassword);
    std::string authorization = BasicAuthorizationHeader(user.c_str(), password.c_str());
    explicit_bzero(password.data(), password.size());
    std::string address = DottedAddress(server->ipAddress);
    std::string head = "POST /ulvo-cgi/UploadConfigfile.cgi HTTP/1.1\r\nHOST: " + address + "\r\n" +
                       std::string(kFormContentType) + "\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n" + authorization +
                       "\r\nUser-Agent: HTTP\r\n\r\n";
    explicit_bzero(authorization.data(), authorization.size());

    int result;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        result = LastError(EIO);
        Trace("no socket could be made here: %s\n", std::strerror(result));
    } else {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(WebPort(*server));
        to.sin_addr.s_addr = server->ipAddress;
        result = -1;
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
            Trace("1_connecterror\n");
            result = LastError(EIO);
        } else {
            for (int idle = 0;;) {
                short seen = 0;
                WaitResult wait = WaitForEvents(fd, POLLOUT, Limits().httpPostConnectPeriodMs, &seen);
                if (wait == WaitResult::Timeout) {
                    if (++idle >= kConnectPeriods) {
                        result = ETIMEDOUT;
                        break;
                    }
                    continue;
                }
                // Linux reports a failed connect as writable: SO_ERROR tells.
                int error = wait == WaitResult::Error ? LastError(EIO) : SocketError(fd);
                if (error != 0) {
                    Trace("2_connecterror\n");
                    result = error;
                    break;
                }
                result = PostOnSocket(fd, server, head, body);
                break;
            }
        }
        close(fd);
    }
    explicit_bzero(head.data(), head.size());
    return result;
}

int UploadConfigFile(int socket, const ServerInfo* server, const char* path, char* functionName)
{
    const ProtocolLimits& limits = Limits();
    uint64_t length = 0;
    File file = OpenForUpload(path, &length);
    if (!file || length > UINT32_MAX)
        return -1;

    uint8_t header[29];
    ByteWriter out(header, sizeof header);
    out.u8(0x1F);
    out.le32(uint32_t(length));
    WriteIpSettings(out, *server);
    if (!SendRequest(socket, header, out.written()))
        return -1;
    uint8_t goAhead[2];
    if (!ReceiveFixed(socket, goAhead, sizeof goAhead, limits.replyMs) || goAhead[0] != 0x1F ||
        goAhead[1] != 0)
        return -1;

    // The file goes out at the transfer pace, however long a slow link takes.
    uint64_t sent = 0;
    uint32_t last = GetTickCount32();
    uint8_t piece[kPiece];
    Movement moved(socket);
    LowSpeedRule pace = TransferPace();
    while (sent < length) {
        WaitResult wait = WaitWritable(socket, limits.uploadPieceMs);
        if (wait == WaitResult::Error || !pace.Moved(moved.Since(sent, 0)))
            return -1;
        if (wait == WaitResult::Timeout) {
            if (TicksSince(last) > limits.uploadPieceMs)
                return -1;
            continue;
        }
        last = GetTickCount32();
        size_t n = length - sent < kPiece ? size_t(length - sent) : kPiece;
        if (std::fread(piece, 1, n, file.get()) != n)
            return -1;  // the file changed under us: never send less than announced
        if (!SendBytes(socket, piece, n))
            return -1;
        sent += n;
    }
    file.reset();

    // A slow link still holds much of the file: the wait for the device's
    // verdict starts once it has every byte, and until then the pace holds.
    while (UnacknowledgedBytes(socket) > 0) {
        WaitResult wait = WaitReadable(socket, kDeliveryLookMs);
        if (wait != WaitResult::Timeout)
            break;  // a reply, a close or an error: the final wait below reports it
        if (!pace.Moved(moved.Since(sent, 0)))
            return -1;
    }
    const Deadline finalWait(limits.videoUploadFinalMs);
    WaitResult wait = WaitReadable(socket, limits.videoUploadFinalMs);
    if (wait == WaitResult::Error)
        return 0;  // as the device protocol has it: only a silent device failed
    if (wait == WaitResult::Timeout)
        return -1;
    // Read whole within the same wait, however the network cuts it.
    uint8_t final[32];
    if (!ReceiveData(socket, final, sizeof final, limits.videoUploadFinalMs, finalWait) || final[0] != 0x1F)
        return -1;
    if (final[1] == 0)
        return 0;
    if (final[1] != 0xFD)
        return -1;
    size_t n = strnlen(reinterpret_cast<const char*>(final + 2), 30);
    std::memcpy(functionName, final + 2, n);
    functionName[n] = '\0';
    return -2;
}
