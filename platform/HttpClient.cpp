#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/ProtocolLimits.h"

namespace {

struct Transfer {
    const HttpRequest* request;
    HttpReply* reply;
    bool stoppedAtLimit = false;
};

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

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const Transfer* t = static_cast<const Transfer*>(user);
    return t->request->cancel && t->request->cancel->load(std::memory_order_acquire) ? 1 : 0;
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
    std::unique_ptr<CURL, EasyCloser> curl(curl_easy_init());
    if (!curl)
        return fail("libcurl could not start");
    CURL* c = curl.get();
    std::string url = "http://" + request.host + ":" + std::to_string(request.port) + request.path;
    Transfer transfer{&request, reply};
    const ProtocolLimits& limits = Limits();
    long stallSeconds = long((limits.httpLowSpeedMs + 999) / 1000);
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
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, stallSeconds < 1 ? 1L : stallSeconds);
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
    if (request.cancel) {
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    }

    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply->status);
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.stoppedAtLimit))
        return HttpResult::Ok;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return HttpResult::Cancelled;
    if (error)
        *error = reason[0] ? reason : curl_easy_strerror(code);
    return HttpResult::Failed;
}
