// The video server's HTTP exchanges (ExportConfigHttp, ImportConfigHttp) on
// loopback against a server that reads the whole request, sends the fuzzed
// reply bytes and closes. The head picks the exchange and the model code's low
// byte (which names the success text). Each returns only its documented
// results; a failed export leaves no file and a done one the file alone, no
// longer than the kept reply.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "device/VideoConfigTransfer.h"
#include "platform/PeerAddress.h"

namespace {

constexpr int kServerWaitMs = 2000;
constexpr off_t kExportKept = 800000;

// Listens on 127.0.0.1 for the whole process; each input is one connection.
int Listener(uint16_t* port)
{
    static int fd = -1;
    static uint16_t bound = 0;
    if (fd < 0) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        FUZZ_CHECK(fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                   listen(fd, 4) == 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0);
        bound = ntohs(a.sin_port);
    }
    *port = bound;
    return fd;
}

bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, kServerWaitMs) == 1;
}

// The request's head and, when it announces one, its body.
void ReadRequest(int fd)
{
    std::string got;
    size_t need = std::string::npos;
    while (got.size() < need && Readable(fd)) {
        char piece[4096];
        ssize_t n = recv(fd, piece, sizeof piece, 0);
        if (n <= 0)
            return;
        got.append(piece, size_t(n));
        size_t end = got.find("\r\n\r\n");
        if (need == std::string::npos && end != std::string::npos) {
            size_t length = 0;
            size_t at = got.find("Content-Length: ");
            if (at != std::string::npos && at < end)
                length = std::strtoul(got.c_str() + at + 16, nullptr, 10);
            need = end + 4 + length;
        }
    }
}

void Serve(int listener, std::string reply)
{
    if (!Readable(listener))
        return;
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ReadRequest(fd);
    size_t sent = 0;
    while (sent < reply.size()) {
        ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    shutdown(fd, SHUT_WR);
    // Until the client closes, so that it never meets a reset.
    char sink[4096];
    while (Readable(fd) && recv(fd, sink, sizeof sink, 0) > 0) {
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietAndQuick();
    AllowLoopbackPeers(true);  // the stand-in device listens on this host's loopback
    fuzz::Input in(data, size);
    const uint8_t op = in.u8();
    static const uint8_t kLowBytes[] = {0x80, 0x88, 0x08};
    const uint8_t low = kLowBytes[in.u8() % std::size(kLowBytes)];
    const std::string reply(in.rest());

    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Clear();
    ServerInfo server;
    server.kind = kServerKindVideoServer;
    server.modelCode = uint16_t(0x1200 | low);
    server.ipAddress = htonl(INADDR_LOOPBACK);
    std::strcpy(server.webUser, "admin");
    std::strcpy(server.webPassword, "web secret");
    int listener = Listener(&server.webPort);
    std::thread peer(Serve, listener, reply);

    if (op & 1) {
        const std::string path = dir / "sys_config.ini";
        FUZZ_CHECK(fuzz::WriteFile(path, "[System]\r\nName=camera\r\n"));
        int r = ImportConfigHttp(&server, path.c_str());
        FUZZ_CHECK(r == 0 || r == -1 || r == -6 || r == -7 || r > 0);
        FUZZ_CHECK(r != -6 || low == 0x88);
        FUZZ_CHECK(r != -7 || low != 0x88);
    } else {
        const std::string path = dir / "export.ini";
        int r = ExportConfigHttp(&server, path.c_str());
        FUZZ_CHECK(r == 0 || r == -1 || r == -2);
        const std::vector<std::string> names = dir.Names();
        if (r != 0) {
            FUZZ_CHECK(names.empty());
        } else {
            FUZZ_CHECK(names == std::vector<std::string>{"export.ini"});
            struct stat st;
            FUZZ_CHECK(stat(path.c_str(), &st) == 0 && (st.st_mode & 077) == 0);
            FUZZ_CHECK(st.st_size <= kExportKept && st.st_size <= off_t(reply.size()));
        }
    }
    peer.join();
    return 0;
}
