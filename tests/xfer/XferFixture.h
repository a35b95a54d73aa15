// One emulated device on 127.0.0.2 (command port 21, web port 8080) inside the
// test's own network namespace, every wait shrunk, message boxes recorded and
// a private folder for the files.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device/ServerInfo.h"
#include "emulator/HttpDevice.h"
#include "emulator/TcpDevice.h"
#include "platform/MessageSink.h"
#include "platform/ProtocolLimits.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

struct ShownMessage {
    std::string text;
    MessageIcon icon;
    bool operator==(const ShownMessage&) const = default;
};

class XferTest : public ::testing::Test {
protected:
    static constexpr uint16_t kWebPort = 8080;
    // What an operation that ends by the shrunk waits below takes at most,
    // however busy the machine: far below the emulator's idle limit (20 s), which
    // a wait without a limit runs into, and the waits left unshrunk (30 s and more).
    static constexpr int kCeilingMs = 10000;

    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        Limits() = ProtocolLimits{};
        Limits().connectMs = 500;
        Limits().replyMs = 300;
        Limits().recordWriteMs = 300;
        Limits().commitMs = 600;
        Limits().uploadPieceMs = 300;
        Limits().videoUploadFinalMs = 400;
        Limits().httpConnectMs = 500;
        Limits().httpLowSpeedMs = 1000;
        Limits().httpPostConnectPeriodMs = 200;
        Limits().httpPostHeadPeriodMs = 200;
        Limits().httpPostDataPeriodMs = 100;
        Limits().httpPostReplyTotalMs = 800;
        NewDevice();
        SetMessageSink([this](const std::string& text, MessageIcon icon) {
            messages_.push_back({text, icon});
        });
        char folder[] = "/tmp/xfer-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override
    {
        SetMessageSink({});
        if (tcp_)
            tcp_->Stop();
        if (http_)
            http_->Stop();
        link_.reset();
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

    // A fresh emulator (not started) holding password "secret", serial 0x1234.
    void NewDevice(const char* address = "127.0.0.2")
    {
        if (tcp_)
            tcp_->Stop();
        if (http_)
            http_->Stop();
        tcp_ = std::make_unique<emu::TcpDevice>(address);
        tcp_->Configure([](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.serial = 0x1234;
        });
        http_ = std::make_unique<emu::HttpDevice>(address, kWebPort);
        http_->Configure([](emu::HttpDeviceState& s) {
            s.user = "viewer";
            s.password = "web pw";
        });
    }
    void StartTcp(const emu::TcpFaultSpec& fault = {})
    {
        tcp_->SetFault(fault);
        std::string why;
        ASSERT_TRUE(tcp_->Start(&why)) << why;
    }
    void StartHttp(emu::HttpFault fault = emu::HttpFault::None)
    {
        http_->SetFault(fault);
        std::string why;
        ASSERT_TRUE(http_->Start(&why)) << why;
    }

    // A fresh emulator (not started) in a namespace of its own, behind a veth
    // link shaped to rateKbit both ways. A reply there takes as long as a real
    // slow link gives it: the waits for one reply are the devices' own again.
    void NewDeviceBehindLink(int rateKbit)
    {
        const ProtocolLimits own;
        Limits().connectMs = own.connectMs;
        Limits().replyMs = own.replyMs;
        Limits().uploadPieceMs = own.uploadPieceMs;
        Limits().videoUploadFinalMs = own.videoUploadFinalMs;
        Limits().httpConnectMs = own.httpConnectMs;
        Limits().httpLowSpeedMs = own.httpLowSpeedMs;
        if (tcp_)
            tcp_->Stop();
        if (http_)
            http_->Stop();
        link_ = std::make_unique<DeviceNamespace>();
        ORV_ASSERT_NET(link_->Create(why));
        ORV_ASSERT_NET(link_->AddVeth("slow1", "10.62.0.1/24", "slow2", "10.62.0.2/24", 0, why));
        ORV_ASSERT_NET(link_->ShapeVeth("slow1", "slow2", rateKbit, why));
        NewDevice("10.62.0.2");
    }
    // Starts the emulator made by NewDeviceBehindLink inside its namespace.
    void StartBehindLink(const emu::TcpFaultSpec& tcpFault = {}, emu::HttpFault httpFault = {})
    {
        tcp_->SetFault(tcpFault);
        http_->SetFault(httpFault);
        std::string why;
        bool started = false;
        ASSERT_TRUE(link_->RunInside([&] { started = tcp_->Start(&why) && http_->Start(&why); }));
        ASSERT_TRUE(started) << why;
    }

    // The device as the list holds it.
    ServerInfo Listed(uint16_t model, uint32_t firmware, uint32_t kind = kServerKindSwitch)
    {
        ServerInfo s;
        s.modelCode = model;
        s.firmwareVersion = firmware;
        s.kind = kind;
        s.serialNumber = 0x1234;
        s.ipAddress = tcp_->Address();
        s.webPort = kWebPort;
        std::strcpy(s.password, "secret");
        std::strcpy(s.webUser, "viewer");
        std::strcpy(s.webPassword, "web pw");
        return s;
    }

    // Opcodes of every request of each connection, after the client closed it.
    std::vector<std::vector<uint8_t>> Opcodes()
    {
        tcp_->WaitIdle(2000);
        std::vector<std::vector<uint8_t>> all;
        for (const auto& log : tcp_->Connections()) {
            all.emplace_back();
            for (const auto& r : log.requests)
                all.back().push_back(r.opcode);
        }
        return all;
    }

    std::string Path(const char* name) const { return folder_ + "/" + name; }
    static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& data, mode_t mode = 0644)
    {
        std::ofstream(path, std::ios::binary) << data;
        chmod(path.c_str(), mode);
    }
    static mode_t Mode(const std::string& path)
    {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }
    static int ElapsedMs(std::chrono::steady_clock::time_point since)
    {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - since)
                       .count());
    }

    std::unique_ptr<DeviceNamespace> link_;  // outlives the emulators inside it
    std::unique_ptr<emu::TcpDevice> tcp_;
    std::unique_ptr<emu::HttpDevice> http_;
    std::vector<ShownMessage> messages_;
    std::string folder_;
};
