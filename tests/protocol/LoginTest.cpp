/*
 * Checks the login exchange, a refused connection and the mode of the connected socket. The login
 * table pairs the device's password with the one typed and a fault, then looks at the result, the
 * time taken and the requests the device logged. A successful login is two requests on one
 * connection, the challenge and then the login itself, while a failed one may end after the first.
 */
#include <fcntl.h>

#include <cstring>

#include "ProtocolFixture.h"
#include "device/DeviceCommands.h"

using emu::TcpFault;

namespace {

struct LoginCase {
    const char* name;
    const char* devicePassword;
    const char* typed;
    emu::TcpFaultSpec fault;
    int expected;
};

// Apart from the faults, the rows cover both ends of the password length, a difference in case
// only, and a password that is a 15-character prefix of the right one.
const LoginCase kLoginCases[] = {
    {"accepted", "secret", "secret", {}, 0},
    {"empty password", "", "", {}, 0},
    {"16 characters", "0123456789abcdef", "0123456789abcdef", {}, 0},
    {"wrong password", "secret", "Secret", {}, -1},
    {"password one short", "0123456789abcdef", "0123456789abcde", {}, -1},
    {"challenge of 5 bytes", "secret", "secret", {TcpFault::ShortReply, 0x14, 5}, -1},
    {"challenge length byte 5", "secret", "secret", {TcpFault::WrongStatus, 0x14, 5}, -1},
    {"challenge wrong opcode", "secret", "secret", {TcpFault::WrongOpcode, 0x14}, -1},
    {"challenge never comes", "secret", "secret", {TcpFault::Silence, 0x14}, -1},
    {"login status 0", "secret", "secret", {TcpFault::WrongStatus, 0x00, 0}, -1},
    {"login status 2", "secret", "secret", {TcpFault::WrongStatus, 0x00, 2}, -1},
    {"login reply wrong opcode", "secret", "secret", {TcpFault::WrongOpcode, 0x00}, -1},
    {"login reply of 1 byte", "secret", "secret", {TcpFault::ShortReply, 0x00, 1}, -1},
    {"connection closed", "secret", "secret", {TcpFault::Close, 0x00}, -1},
    {"never accepted", "secret", "secret", {TcpFault::NeverAccept}, -1},
};

}  // namespace

TEST_F(ProtocolTest, LoginTable)
{
    for (const LoginCase& c : kLoginCases) {
        SCOPED_TRACE(c.name);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([&](emu::TcpDeviceState& s) {
            s.password = c.devicePassword;
            s.infoText = "still here";
        });
        StartDevice(c.fault);
        // This succeeds even when the device never accepts, because the kernel completes the
        // handshake for a listening socket. That row therefore fails later, in the wait for the
        // challenge reply.
        ASSERT_EQ(ConnectServer(device_->Address(), &socket_), 0);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LoginServer(socket_, "admin", c.typed), c.expected);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        // Only the plain wrong passwords get here. After a fault the connection may be closed or
        // out of step, so nothing is asked of it.
        if (c.fault.kind == TcpFault::None && c.expected != 0) {
            // A refused login leaves the connection open for the caller.
            char text[64];
            EXPECT_EQ(GetInfoText(socket_, text, 63), 0);
            EXPECT_STREQ(text, "still here");
        }
        // A connection that was never accepted leaves no requests to look at.
        if (c.fault.kind != TcpFault::NeverAccept) {
            auto requests = Requests();
            ASSERT_GE(requests.size(), 1u);
            EXPECT_EQ(requests[0].bytes, std::vector<uint8_t>{0x14});
            if (c.expected == 0) {
                ASSERT_EQ(requests.size(), 2u);
                const auto& login = requests[1].bytes;
                // One opcode byte, 16 bytes of user name padded with zeros, and 16 bytes more.
                ASSERT_EQ(login.size(), 33u);
                EXPECT_EQ(login[0], 0x00);
                const uint8_t user[16] = {'a', 'd', 'm', 'i', 'n'};
                EXPECT_EQ(std::memcmp(&login[1], user, 16), 0);
                EXPECT_TRUE(device_->Connections().back().loggedIn);
            }
        }
        CloseSocket(socket_);
        device_->Stop();
    }
}

TEST_F(ProtocolTest, RefusedConnectionFailsAndWritesNothing)
{
    // 127.0.0.3 has no listener: the kernel answers with a reset, and the
    // connect ends then, far before its wait would.
    Limits().connectMs = 60000;
    // A marker that is no result of a connect: it must still be there after both failures, so the
    // caller's variable is written only on success.
    int socket = 12345;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ConnectServer(device_->Address() + (1u << 24), &socket), -1);
    EXPECT_EQ(socket, 12345);
    EXPECT_LT(ElapsedMs(start), kCeilingMs);

    StartDevice({TcpFault::Refuse});
    EXPECT_EQ(ConnectServer(device_->Address(), &socket), -1);
    EXPECT_EQ(socket, 12345);
}

TEST_F(ProtocolTest, ConnectedSocketIsBlocking)
{
    StartDevice();
    ConnectAndLogin();
    int flags = fcntl(socket_, F_GETFL);
    // Code that uses the socket after the connect relies on blocking calls, so a non-blocking mode
    // used to limit the connect must not outlast it.
    EXPECT_EQ(flags & O_NONBLOCK, 0);
}
