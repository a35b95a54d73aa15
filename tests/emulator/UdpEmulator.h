// The UDP side of the device emulator: one socket on port 21 in a device
// namespace serving any number of EmuDevice. Written from the wire format
// alone. Every datagram it receives is logged so tests can check what was sent.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "emulator/EmuDevice.h"

struct EmuReceived {
    uint32_t from = 0;       // sender address and port
    uint16_t fromPort = 0;
    uint32_t to = 0;         // header destination (255.255.255.255 for a broadcast)
    int ifindex = 0;         // interface it arrived on
    uint32_t atMs = 0;       // tick count on arrival
    std::vector<uint8_t> bytes;
};

class UdpEmulator {
public:
    // netnsFd: the device namespace to serve in (-1: the caller's own).
    explicit UdpEmulator(int netnsFd) : netnsFd_(netnsFd) {}
    ~UdpEmulator() { Stop(); }
    UdpEmulator(const UdpEmulator&) = delete;
    UdpEmulator& operator=(const UdpEmulator&) = delete;

    void Add(const EmuDevice& device);  // before Start
    bool Start(std::string* why);
    void Stop();

    std::vector<EmuReceived> Received() const;
    size_t Count(uint8_t opcode) const;
    uint32_t RepliesSent() const { return replies_; }

private:
    void Serve();
    void Handle(const EmuReceived& request);

    int netnsFd_;
    int fd_ = -1;
    int wake_ = -1;
    std::thread thread_;
    std::vector<EmuDevice> devices_;
    mutable std::mutex logLock_;
    std::vector<EmuReceived> log_;
    std::atomic<uint32_t> replies_{0};

    struct Pending {
        uint32_t dueMs;
        std::vector<uint8_t> bytes;
        uint32_t to;
        uint16_t port;
        uint32_t from;
        int ifindex;
    };
    std::vector<Pending> pending_;
    void Send(const Pending& p);
    void SendCrafted(const EmuDevice& d, const EmuReceived& request, const std::vector<uint8_t>& reply);
    int packet_ = -1;  // for crafted replies, opened when the first one is due
};
