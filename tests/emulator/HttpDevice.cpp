#include "emulator/HttpDevice.h"

#include "emulator/EmuListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace emu {

namespace {

constexpr int kIdleMs = 20000;  // a client that never finishes does not hold the emulator
constexpr size_t kHeadMax = 65536;
const std::string kBoundary = "-----------------------------7d7271f202c6";

std::string Lower(std::string s)
{
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return s;
}

// The value of the first header named name (lower case), trimmed; "" if absent.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        size_t start = at + 2;
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos)
            end = head.size();
        std::string line = head.substr(start, end - start);
        size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(line.substr(0, colon)) == name) {
            size_t v = line.find_first_not_of(' ', colon + 1);
            return v == std::string::npos ? "" : line.substr(v);
        }
        at = end;
    }
    return "";
}

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// piece 0: all at once; else piece bytes per send, gapMs apart.
bool WriteAll(int fd, const std::string& data, size_t piece = 0, int gapMs = 0)
{
    size_t done = 0;
    while (done < data.size()) {
        size_t want = data.size() - done;
        if (piece > 0 && want > piece) {
            want = piece;
            if (done > 0)
                Sleep(gapMs);
        }
        ssize_t n = send(fd, data.data() + done, want, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool DecodeBase64(const std::string& text, std::string* out)
{
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0)
        return false;
    out->clear();
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char ch = text[i + k];
            size_t v = alphabet.find(ch);
            if (ch == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                v = 0;
            } else if (v == std::string::npos || pad > 0) {
                return false;
            }
            group = (group << 6) | uint32_t(v);
        }
        out->push_back(char(group >> 16));
        if (pad < 2)
            out->push_back(char(group >> 8));
        if (pad < 1)
            out->push_back(char(group));
    }
    return true;
}

HttpDevice::HttpDevice(std::string address, uint16_t port)
    : address_(std::move(address)), port_(port) {}

HttpDevice::~HttpDevice() { Stop(); }

std::vector<HttpRequestLog> HttpDevice::Requests() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return log_;
}

bool HttpDevice::WaitIdle(int timeoutMs) const
{
    return WaitUntilIdle(active_, timeoutMs);
}

bool HttpDevice::Start(std::string* why)
{
    if (fault_ == HttpFault::Refuse)
        return true;
    listenFd_ = OpenListener(address_, port_, 16, "emulator http " + address_, why);
    if (listenFd_ < 0)
        return false;
    HttpFault fault = fault_;
    if (fault == HttpFault::StopReading || fault == HttpFault::RefuseUnread) {
        int small = 4096;  // inherited by accepted sockets: the sender's window closes soon
        setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    stop_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void HttpDevice::Stop()
{
    stop_ = true;
    if (listenFd_ >= 0)
        shutdown(listenFd_, SHUT_RDWR);
    if (acceptThread_.joinable())
        acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (int fd : fds_)
            shutdown(fd, SHUT_RDWR);
        workers.swap(workers_);
    }
    for (std::thread& t : workers)
        t.join();
    if (listenFd_ >= 0)
        close(listenFd_);
    listenFd_ = -1;
}

void HttpDevice::AcceptLoop()
{
    while (!stop_) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ++active_;
        std::lock_guard<std::mutex> hold(lock_);
        fds_.push_back(fd);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void HttpDevice::Serve(int fd)
{
    // Reads into data until it holds at least want bytes or the peer stops;
    // piece bytes per receive, gapMs apart, when piece is not 0.
    std::string data;
    auto readMore = [&](size_t want, size_t piece = 0, int gapMs = 0) {
        char buffer[4096];
        while (data.size() < want && !stop_) {
            if (piece > 0 && !data.empty())
                Sleep(gapMs);
            pollfd p{fd, POLLIN, 0};
            int r = poll(&p, 1, kIdleMs);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            ssize_t n = recv(fd, buffer, piece > 0 && piece < sizeof buffer ? piece : sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data.append(buffer, size_t(n));
        }
        return data.size() >= want;
    };
    // Holds the connection without reading until the client goes or the test ends.
    auto hold = [&](bool drain) {
        while (!stop_) {
            pollfd p{fd, short(drain ? POLLIN : 0), 0};
            int r = poll(&p, 1, 10);
            if (r > 0 && (p.revents & (POLLHUP | POLLERR)))
                return;
            if (r > 0 && drain) {
                char buffer[256];
                if (recv(fd, buffer, sizeof buffer, 0) <= 0)
                    return;
            }
        }
    };

    HttpRequestLog entry;
    size_t end = std::string::npos;
    while ((end = data.find("\r\n\r\n")) == std::string::npos && data.size() < kHeadMax)
        if (!readMore(data.size() + 1))
            break;
    const HttpFault fault = fault_;
    HttpDeviceState s;
    {
        std::lock_guard<std::mutex> lock(lock_);
        s = state_;
    }
    if (end != std::string::npos) {
        entry.head = data.substr(0, end + 4);
        size_t sp1 = entry.head.find(' ');
        size_t sp2 = entry.head.find(' ', sp1 + 1);
        size_t eol = entry.head.find("\r\n");
        if (sp1 < eol && sp2 < eol) {
            entry.method = entry.head.substr(0, sp1);
            entry.path = entry.head.substr(sp1 + 1, sp2 - sp1 - 1);
            entry.version = entry.head.substr(sp2 + 1, eol - sp2 - 1);
        }
        if (fault != HttpFault::StopReading && fault != HttpFault::RefuseUnread) {
            size_t length = size_t(std::strtoul(HeaderValue(entry.head, "content-length").c_str(), nullptr, 10));
            bool slow = fault == HttpFault::TrickleRead;
            readMore(end + 4 + length, slow ? s.tricklePiece : 0, slow ? s.trickleGapMs : 0);
            entry.body = data.substr(end + 4, length);
        }
    }
    std::string authorization = HeaderValue(entry.head, "authorization");
    std::string pair;
    entry.authorized = authorization.rfind("Basic ", 0) == 0 &&
                       DecodeBase64(authorization.substr(6), &pair) &&
                       pair == s.user + ":" + s.password;
    bool upload = entry.method == "POST" && (entry.path == "/ulvo-cgi/UploadConfigfile.cgi" ||
                                             entry.path == "/ulvo-cgi/UploadFirmwareFile.cgi");
    if (upload) {
        const std::string first = kBoundary + "\r\n";
        const std::string closing = kBoundary + "--\r\n\r\n";
        size_t partEnd = entry.body.find("\r\n\r\n", first.size());
        if (entry.body.rfind(first, 0) == 0 && partEnd != std::string::npos &&
            entry.body.size() >= partEnd + 4 + closing.size() &&
            entry.body.compare(entry.body.size() - closing.size(), closing.size(), closing) == 0) {
            entry.partHead = entry.body.substr(first.size(), partEnd + 4 - first.size());
            entry.file = entry.body.substr(partEnd + 4, entry.body.size() - closing.size() - partEnd - 4);
            entry.formOk = true;
        }
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        log_.push_back(entry);
    }

    if (fault == HttpFault::AnswerLate) {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.replyDelayMs);
             !stop_ && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fault == HttpFault::Silence || fault == HttpFault::StopReading || end == std::string::npos) {
        hold(fault != HttpFault::StopReading);
    } else if (fault == HttpFault::CutHead) {
        WriteAll(fd, "HTTP/1.0 200 OK\r\nContent-Le");
    } else {
        int status = 200;
        std::string page;
        if (!entry.authorized) {
            status = s.unauthorizedStatus;
            page = "<html><head><title>Access Error: Unauthorized</title></head><body>"
                   "<h2>Access Error: Unauthorized</h2><p>Access to this document requires a "
                   "User ID</p></body></html>";
        } else if (entry.method == "GET" && entry.path == "/ulvo-cgi/sys_config.ini") {
            status = s.configStatus;
            page = s.configFile;
        } else if (upload) {
            page = entry.formOk ? s.uploadReply : "Upload Error: malformed form";
        } else {
            status = 404;
            page = "<html><body>404 Not Found</body></html>";
        }
        if (fault == HttpFault::RefuseUnread) {
            status = 401;
            page = "<html><head><title>Access Error: Unauthorized</title></head></html>";
        }
        // Without a length the body ends at the close, as small web servers answer a refusal.
        size_t announced = page.size() + (fault == HttpFault::CutBody ? 1000 : 0);
        std::string length = fault == HttpFault::RefuseUnread
                                 ? ""
                                 : "Content-Length: " + std::to_string(announced) + "\r\n";
        std::string reply = "HTTP/1.0 " + std::to_string(status) +
                            (status == 200 ? " OK" : status == 401 ? " Unauthorized" : " Error") +
                            "\r\nContent-Type: text/html\r\n" + length + "\r\n" + page;
        bool slow = fault == HttpFault::Trickle;
        if (WriteAll(fd, reply, slow ? s.tricklePiece : 0, slow ? s.trickleGapMs : 0) &&
            fault == HttpFault::KeepOpen)
            hold(true);
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        for (int& f : fds_)
            if (f == fd)
                f = -1;
    }
    close(fd);
    --active_;
}

}  // namespace emu
