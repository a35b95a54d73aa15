// A small HTTP client over libcurl for the video servers' web interface: one
// request, the reply status and body in memory. Proxies are never used (a proxy
// cannot reach a device behind a host route and would receive the
// credentials); the connect, stall and pace limits come from Limits(). A transfer
// fails when no byte moves for the stall limit, except while it waits for the
// reply to a body the peer has taken whole, which may last replyWaitMs.
// Credentials are handed to libcurl only; nothing here traces them.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct HttpRequest {
    std::string method = "GET";       // "GET" or "POST"
    std::string host;                 // dotted IPv4
    uint16_t port = 80;
    std::string path;                 // from "/"
    bool http10 = true;               // HTTP/1.0, else HTTP/1.1
    std::string userAgent;
    // Basic credentials sent with the request; not sent when user is null.
    const char* user = nullptr;
    const char* password = nullptr;
    // Extra header lines without their line end. A line holding CR or LF is
    // refused (the request fails before anything is sent).
    std::vector<std::string> headers;
    std::string_view body;            // POST only
    // At most this many body bytes are kept; the transfer stops there and the
    // reply counts as received (truncated is set).
    size_t maxBody = SIZE_MAX;
    // Called after each piece of the body with the count received so far.
    std::function<void(size_t received)> onReceived;
    // Checked while the transfer runs; a set flag ends it with Cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // POST only: once the peer has acknowledged the whole body, the longest wait
    // for the first byte of the reply (a device may store the body first);
    // 0 keeps the stall limit.
    uint32_t replyWaitMs = 0;
    // The transfer keeps the pace of Limits() (lowSpeedBytesPerSecond over
    // lowSpeedWindowMs) or fails, however long a slow link takes; off: no such rule.
    bool keepPace = false;
};

// Also filled on a failed transfer, as far as the reply came: a device may
// have answered before the transfer broke.
struct HttpReply {
    long status = 0;                  // 0 when no status line arrived
    std::string body;
    bool truncated = false;
    bool headReceived = false;        // the (last) reply head reached its empty line
};

enum class HttpResult { Ok, Failed, Cancelled };

// Runs the request. Failed covers everything from a refused header to a
// connect, send, time limit or read failure, and a reply whose head never
// ended; *error (if given) then holds the reason, never a credential.
HttpResult HttpPerform(const HttpRequest& request, HttpReply* reply, std::string* error = nullptr);
