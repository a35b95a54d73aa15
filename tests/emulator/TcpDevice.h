// The device emulator's TCP port 21: the command protocol as a switch or video
// server speaks it, decoded from the wire format on its own (challenge login
// checked against the device's password, masked password and protected text
// unmasked and their check digests verified). Every connection keeps a log of
// the requests it received, byte for byte, so tests can assert order and bytes.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace emu {

// One fault at a time; most apply to the reply to one opcode.
enum class TcpFault {
    None,
    Refuse,           // nothing listens: connections are refused
    NeverAccept,      // listens, never accepts (the kernel still completes the handshake)
    WrongOpcode,      // the reply to `opcode` starts with another opcode
    WrongStatus,      // byte 1 of the reply to `opcode` is `value` (the go-ahead of an upload too)
    ShortReply,       // only the first `value` bytes of the reply to `opcode`
    SplitReply,       // the reply to `opcode` in segments of `value` bytes, `pauseMs` apart
    Delay,            // the reply to `opcode` after `pauseMs`
    Silence,          // no reply to `opcode`; the connection stays open
    Close,            // the connection is closed instead of the reply to `opcode`
    RecordLength,     // the record reply announces and carries `value` bytes
    ProtectedLength,  // the 0x18 reply announces and carries L = `value`
    FinalStatus,      // the final upload reply carries status `value`
    FinalSilence,     // no final upload reply
    FinalClose,       // the connection is closed instead of the final upload reply
    ResetMidUpload,   // the connection is reset after `value` image bytes
    StallUpload,      // stops reading after `value` image bytes (small receive buffer)
    Reset,            // the connection is reset instead of the reply to `opcode`
    Garble,           // byte `value` of the reply to `opcode` is flipped
    Trailing,         // the reply to `opcode` is followed by `value` stray bytes, in one send
    ResetAfterImage,  // reads the whole image (and sum), then resets instead of the final reply
    TrickleRead,      // reads an image or 0x1F file `value` bytes at a time, `pauseMs` apart
                      // (small receive buffer)
};

struct TcpFaultSpec {
    TcpFault kind = TcpFault::None;
    uint8_t opcode = 0;
    int value = 0;
    int pauseMs = 0;
};

// One request as it arrived (for an upload: the 5-byte header; the image is
// kept in TcpDeviceState::images).
struct TcpRequest {
    uint8_t opcode = 0;
    std::vector<uint8_t> bytes;  // the whole request, opcode first
};

struct TcpConnectionLog {
    std::vector<TcpRequest> requests;
    bool loggedIn = false;
};

struct TcpImage {
    uint8_t opcode = 0;
    uint32_t announced = 0;       // the header's length
    uint64_t received = 0;        // image bytes received
    std::vector<uint8_t> bytes;   // kept only with keepImages
    bool sumChecked = false;      // 0x27: the trailing sum arrived and equals the words' sum
};

// One configuration file received with 0x1F.
struct TcpConfigUpload {
    std::vector<uint8_t> header;  // the 29-byte header as it arrived
    std::vector<uint8_t> file;    // the bytes that followed (as many as announced)
    bool whole = false;
};

struct TcpDeviceState {
    // what the device holds
    std::string password;
    uint16_t serial = 0;
    std::vector<uint8_t> record;
    std::string protectedText;
    std::string infoText;
    std::string infoText2;
    bool keepImages = true;
    bool rawSink = false;
    uint8_t imageFinalStatus = 1;  // the final reply's status after a whole image (1: stored)
    // a video server's configuration text (0x20) and the ORV-570 port masks (0x1E)
    std::string configText;
    uint32_t portMaskExport = 0;
    uint32_t portMaskImport = 0;
    // 0x1F: the final status (0 stored, 0xFD invalid setting) and the function named with 0xFD
    uint8_t configUploadStatus = 0;
    std::string configUploadFunction;  // count every byte received, answer nothing (a plain TCP copy)
    // what the device was told
    int commits = 0;
    std::vector<std::pair<uint32_t, uint32_t>> flags;  // (number, value)
    std::vector<uint8_t> commands;                     // bare command opcodes
    std::vector<uint8_t> addressSettings;              // the 24 bytes after 0x22's head
    std::vector<TcpImage> images;
    int badDigests = 0;  // 0x15/0x17 messages whose check digest did not match
    uint64_t rawBytes = 0;
    std::vector<TcpConfigUpload> configUploads;
};

class TcpDevice {
public:
    // address: dotted IPv4, the device's own (127.0.0.x inside the test's namespace).
    explicit TcpDevice(std::string address);
    ~TcpDevice();
    TcpDevice(const TcpDevice&) = delete;
    TcpDevice& operator=(const TcpDevice&) = delete;

    // Listens on port 21 (unless the fault is Refuse). false with the reason.
    bool Start(std::string* why = nullptr);
    void Stop();

    // The address in network order, as the client code takes it.
    uint32_t Address() const;

    void SetFault(const TcpFaultSpec& fault);
    template <typename F>
    void Configure(F change)
    {
        std::lock_guard<std::mutex> hold(lock_);
        change(state_);
    }
    TcpDeviceState State() const;
    std::vector<TcpConnectionLog> Connections() const;
    // Waits until every accepted connection has ended (after the client closed).
    bool WaitIdle(int timeoutMs) const;

private:
    struct Conn;
    void AcceptLoop();
    void Serve(Conn* conn);
    bool Handle(Conn* conn, uint8_t opcode);
    bool Upload(Conn* conn, uint8_t opcode, const std::vector<uint8_t>& header);
    bool ConfigUpload(Conn* conn, const std::vector<uint8_t>& header);
    bool Reply(Conn* conn, uint8_t opcode, std::vector<uint8_t> bytes);
    bool Pause(int ms) const;
    bool Take(Conn* conn, void* out, size_t n, const TcpFaultSpec& fault) const;

    std::string address_;
    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    mutable std::mutex lock_;
    TcpDeviceState state_;
    TcpFaultSpec fault_;
    std::vector<Conn*> conns_;
    std::vector<TcpConnectionLog> logs_;
    std::atomic<int> active_{0};
};

}  // namespace emu
