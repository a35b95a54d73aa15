// One emulated device on 127.0.0.2:21 inside the test's own network namespace,
// with every wait shrunk so that the timeouts are tested in milliseconds.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "device/Connection.h"
#include "emulator/TcpDevice.h"
#include "platform/ProtocolLimits.h"
#include "platform/SocketWait.h"
#include "support/PrivateNetwork.h"

class ProtocolTest : public ::testing::Test {
protected:
    // What an exchange that ends by the shrunk waits below takes at most, however
    // busy the machine: far below the emulator's idle limit (20 s), which a wait
    // without a limit runs into, and the waits left unshrunk (25 s and more).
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
        Limits().uploadFinalMs = 600;
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.serial = 0x1234;
        });
    }
    void TearDown() override
    {
        CloseSocket(socket_);
        if (device_)
            device_->Stop();
    }

    // Starts the emulator with the given fault.
    void StartDevice(const emu::TcpFaultSpec& fault = {})
    {
        device_->SetFault(fault);
        std::string why;
        ASSERT_TRUE(device_->Start(&why)) << why;
    }
    // Connects and logs in with the device's password.
    void ConnectAndLogin(const char* password = "secret")
    {
        ASSERT_EQ(ConnectServer(device_->Address(), &socket_), 0);
        ASSERT_EQ(LoginServer(socket_, "admin", password), 0);
    }
    // The requests of the last connection, after the client has closed it.
    std::vector<emu::TcpRequest> Requests()
    {
        CloseSocket(socket_);
        device_->WaitIdle(2000);
        auto logs = device_->Connections();
        return logs.empty() ? std::vector<emu::TcpRequest>{} : logs.back().requests;
    }

    static int ElapsedMs(std::chrono::steady_clock::time_point since)
    {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - since)
                       .count());
    }

    std::unique_ptr<emu::TcpDevice> device_;
    int socket_ = -1;
};
