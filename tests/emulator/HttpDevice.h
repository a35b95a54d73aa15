// The device emulator's web interface: a tiny HTTP/1.x server as a video server
// runs it, written from the wire format. It checks Basic credentials, serves
// /ulvo-cgi/sys_config.ini, takes the multipart uploads of
// /ulvo-cgi/UploadConfigfile.cgi and /ulvo-cgi/UploadFirmwareFile.cgi, answers
// and closes. Every request is logged as it arrived, byte for byte.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace emu {

enum class HttpFault {
    None,
    Refuse,          // nothing listens
    Silence,         // reads the request, never answers, keeps the connection
    KeepOpen,        // answers, never closes
    CutBody,         // announces a longer body than it sends, then closes
    StopReading,     // reads the head only, then neither reads nor answers
    AnswerLate,      // reads the whole request, answers replyDelayMs later
    CutHead,         // sends the status line and part of a header, then closes
    Trickle,         // sends its reply tricklePiece bytes at a time, trickleGapMs apart
    TrickleRead,     // reads the body tricklePiece bytes at a time, trickleGapMs apart
    RefuseUnread,    // reads the head only, answers with the 401 page at once, without
                     // a length, and closes on the unread body (a reset)
};

struct HttpRequestLog {
    std::string head;        // request line and headers up to the empty line, as received
    std::string body;        // as many bytes as Content-Length announced (or until close)
    std::string method, path, version;
    bool authorized = false;
    // For a multipart upload: the part header (after the boundary line, up to its
    // empty line) and the file's bytes; formOk when the framing was exact.
    std::string partHead;
    std::string file;
    bool formOk = false;
};

struct HttpDeviceState {
    std::string user = "admin";
    std::string password;
    std::string configFile;            // served as sys_config.ini
    std::string uploadReply = "Config File Import Success";  // page text after an upload
    int unauthorizedStatus = 401;      // status of the "Access Error: Unauthorized" page
    int configStatus = 200;            // status of the sys_config.ini reply
    int replyDelayMs = 0;              // AnswerLate: as a device writing its flash
    size_t tricklePiece = 64;          // Trickle, TrickleRead
    int trickleGapMs = 50;
};

class HttpDevice {
public:
    HttpDevice(std::string address, uint16_t port);
    ~HttpDevice();
    HttpDevice(const HttpDevice&) = delete;
    HttpDevice& operator=(const HttpDevice&) = delete;

    bool Start(std::string* why = nullptr);
    void Stop();

    void SetFault(HttpFault fault) { fault_ = fault; }
    template <typename F>
    void Configure(F change)
    {
        std::lock_guard<std::mutex> hold(lock_);
        change(state_);
    }
    std::vector<HttpRequestLog> Requests() const;
    bool WaitIdle(int timeoutMs) const;
    int Active() const { return active_; }  // connections accepted and not yet ended

private:
    void AcceptLoop();
    void Serve(int fd);

    std::string address_;
    uint16_t port_;
    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<HttpFault> fault_{HttpFault::None};
    std::thread acceptThread_;
    mutable std::mutex lock_;
    HttpDeviceState state_;
    std::vector<HttpRequestLog> log_;
    std::vector<std::thread> workers_;
    std::vector<int> fds_;
    std::atomic<int> active_{0};
};

// Standard base64 decoding for the Authorization header; false on a bad text.
bool DecodeBase64(const std::string& text, std::string* out);

}  // namespace emu
