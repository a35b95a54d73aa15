#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/PeerAddress.h"
#include "platform/ProtocolLimits.h"
#include "platform/SocketWait.h"
#include "platform/TickCount.h"

namespace {

// The longest single wait of the transfer loop: how soon a cancel or a
// time limit is seen.
constexpr int kSliceMs = 50;

struct Transfer {
    const HttpRequest* request;
    HttpReply* reply;
    bool stoppedAtLimit = false;
    size_t headBytes = 0;  // header bytes of every head received so far
    bool headEnded = false;  // the last head reached its empty line
    // The connection's socket as libcurl opened it, until libcurl closes it:
    // asking libcurl for it gives none while a multi transfer runs.
    curl_socket_t socket = CURL_SOCKET_BAD;
};

int OnSocketOpened(void* user, curl_socket_t fd, curlsocktype purpose)
{
    if (purpose == CURLSOCKTYPE_IPCXN)
        static_cast<Transfer*>(user)->socket = fd;
    return CURL_SOCKOPT_OK;
}

// Forgets the number before it is freed, so no later query reaches a socket
// that another thread has opened under it.
int OnSocketClosing(void* user, curl_socket_t fd)
{
    Transfer* t = static_cast<Transfer*>(user);
    if (t->socket == fd)
        t->socket = CURL_SOCKET_BAD;
    return close(fd);
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string& body = t->reply->body;
    size_t room = t->request->maxBody - body.size();
    if (n > room) {
        body.append(data, room);
        t->reply->truncated = true;
        t->stoppedAtLimit = true;
        return 0;  // ends the transfer: the rest is not wanted
    }
    body.append(data, n);
    if (t->request->onReceived)
        t->request->onReceived(body.size());
    return n;
}

// One whole header line at a time; a status line opens a head (an interim one
// may come first), the empty line closes it.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->headBytes += n;
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        t->headEnded = false;
    else if ((n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n'))
        t->headEnded = true;
    return n;
}

bool HasLineBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

struct EasyCloser {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListCloser {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MultiCloser {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// Bytes handed to the kernel that the peer has not acknowledged yet; 0 when
// there is no connection to ask.
long Unacknowledged(const Transfer& t)
{
    long pending = t.socket == CURL_SOCKET_BAD ? 0 : UnacknowledgedBytes(t.socket);
    return pending > 0 ? pending : 0;
}

// What has moved so far; any change restarts the stall clock.
struct Movement {
    curl_off_t sent = 0;
    curl_off_t received = 0;
    size_t headBytes = 0;
    long unacknowledged = 0;
    bool operator==(const Movement&) const = default;
    // Bytes that reached either end: what the kernel holds unacknowledged has not.
    uint64_t Moved() const
    {
        uint64_t delivered = sent > unacknowledged ? uint64_t(sent - unacknowledged) : 0;
        return delivered + uint64_t(received) + headBytes;
    }
};

enum class Outcome { Finished, Stalled, TooSlow, Cancelled, Broken };

// Drives the transfer until libcurl ends it, a time limit runs out or the
// cancel flag is set.
Outcome Run(CURLM* multi, CURL* c, const HttpRequest& request, const Transfer& transfer,
            CURLcode* code)
{
    const ProtocolLimits& limits = Limits();
    const bool post = request.method == "POST";
    Movement seen;
    uint32_t since = GetTickCount32();
    LowSpeedRule pace(request.keepPace ? limits.lowSpeedBytesPerSecond : 0, limits.lowSpeedWindowMs);
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return Outcome::Broken;
        if (running == 0) {
            int left = 0;
            CURLMsg* message = curl_multi_info_read(multi, &left);
            if (!message || message->msg != CURLMSG_DONE)
                return Outcome::Broken;
            *code = message->data.result;
            return Outcome::Finished;
        }
        if (request.cancel && request.cancel->load(std::memory_order_acquire))
            return Outcome::Cancelled;
        Movement now;
        curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &now.sent);
        curl_easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &now.received);
        now.headBytes = transfer.headBytes;
        now.unacknowledged = Unacknowledged(transfer);
        if (!pace.Moved(now.Moved() > seen.Moved() ? now.Moved() - seen.Moved() : 0))
            return Outcome::TooSlow;
        if (now != seen) {
            seen = now;
            since = GetTickCount32();
        }
        const bool awaitingReply = post && request.replyWaitMs > 0 &&
                                   now.sent == curl_off_t(request.body.size()) &&
                                   now.unacknowledged == 0 && now.headBytes == 0;
        if (TicksSince(since) >= (awaitingReply ? request.replyWaitMs : limits.httpLowSpeedMs))
            return Outcome::Stalled;
        if (curl_multi_poll(multi, nullptr, 0, kSliceMs, nullptr) != CURLM_OK)
            return Outcome::Broken;
    }
}

}  // namespace

HttpResult HttpPerform(const HttpRequest& request, HttpReply* reply, std::string* error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    *reply = HttpReply{};
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return HttpResult::Failed;
    };
    bool post = request.method == "POST";
    if (!post && request.method != "GET")
        return fail("unsupported method");
    if (HasLineBreak(request.host) || HasLineBreak(request.path) || HasLineBreak(request.userAgent))
        return fail("line break in the request line");
    // The credentials go to the device only, never to this host itself.
    if (in_addr host{}; inet_pton(AF_INET, request.host.c_str(), &host) == 1 &&
                        !IsUsablePeerAddress(host.s_addr))
        return fail("the address is not usable");
    std::unique_ptr<curl_slist, ListCloser> headers;
    for (const std::string& line : request.headers) {
        if (HasLineBreak(line))
            return fail("line break in a header");
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown)
            return fail("out of memory");
        headers.release();
        headers.reset(grown);
    }
    if (post) {
        // curl would otherwise add "Expect: 100-continue" to a large body.
        curl_slist* grown = curl_slist_append(headers.get(), "Expect:");
        if (!grown)
            return fail("out of memory");
        headers.release();
        headers.reset(grown);
    }
    // Declared before the handles: their cleanup closes the socket through it.
    Transfer transfer{&request, reply};
    std::unique_ptr<CURL, EasyCloser> curl(curl_easy_init());
    std::unique_ptr<CURLM, MultiCloser> multi(curl_multi_init());
    if (!curl || !multi)
        return fail("libcurl could not start");
    CURL* c = curl.get();
    std::string url = "http://" + request.host + ":" + std::to_string(request.port) + request.path;
    const ProtocolLimits& limits = Limits();
    char reason[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP));
#endif
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(limits.httpConnectMs));
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION,
                     request.http10 ? long(CURL_HTTP_VERSION_1_0) : long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    if (!request.userAgent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
    if (request.user) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, request.user);
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.password ? request.password : "");
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // Never null: libcurl would then read the body from stdin.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, OnSocketOpened);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, OnSocketClosing);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &transfer);

    if (curl_multi_add_handle(multi.get(), c) != CURLM_OK)
        return fail("libcurl could not start");
    CURLcode code = CURLE_OK;
    Outcome outcome = Run(multi.get(), c, request, transfer, &code);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply->status);
    reply->headReceived = transfer.headEnded;
    curl_multi_remove_handle(multi.get(), c);
    switch (outcome) {
    case Outcome::Cancelled: return HttpResult::Cancelled;
    case Outcome::Stalled: return fail("no progress within the time limit");
    case Outcome::TooSlow: return fail("slower than the low-speed limit");
    case Outcome::Broken: return fail("libcurl failed");
    case Outcome::Finished: break;
    }
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.stoppedAtLimit)) {
        if (error)
            *error = reason[0] ? reason : curl_easy_strerror(code);
        return HttpResult::Failed;
    }
    // A connection closed inside the head leaves libcurl content with what it got.
    if (!transfer.headEnded)
        return fail("the reply ended inside its head");
    return HttpResult::Ok;
}
