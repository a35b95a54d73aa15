/*
 * Checks the device commands and the information text reads over a real socket, against an
 * emulated device that can spoil one kind of reply. A table row gets a device of its own: it is
 * configured, started with the row's fault, connected to, and given the call under test. The tests
 * then compare the call's result and, for the commands, the bytes the device logged. The client
 * socket is closed before the log is read, and the device is stopped before the next row binds the
 * same address.
 */
#include <arpa/inet.h>

#include <cstring>
#include <functional>

#include "ProtocolFixture.h"
#include "device/ConfigTransfer.h"
#include "device/DeviceCommands.h"

using emu::TcpFault;
using Bytes = std::vector<uint8_t>;

namespace {

ServerInfo VideoServerSettings()
{
    ServerInfo s;
    s.ipAddress = inet_addr("192.168.1.20");
    s.netmask = inet_addr("255.255.255.0");
    s.gateway = inet_addr("192.168.1.1");
    s.dns1 = inet_addr("8.8.4.4");
    s.dns2 = inet_addr("1.0.0.1");
    s.addressMode = kAddressBootp;
    return s;
}

// run gets a socket that is already logged in. request is the complete message expected, and its
// first byte is also the opcode the faults are aimed at.
struct CommandCase {
    const char* name;
    std::function<int(int)> run;
    Bytes request;
};

// Flags and values travel as 32-bit little-endian numbers: flag 256 becomes 0, 1, 0, 0 and value
// 0x01020304 becomes 4, 3, 2, 1. In the 11-byte requests the second byte equals the whole length,
// while the 27-byte address request carries zeros there.
const CommandCase kCommands[] = {
    {"commit", [](int s) { return CommitSettings(s); }, {0x0C}},
    {"EOT flag", [](int s) { return SetServerFlag(s, 256, 72); },
     {0x23, 11, 0, 0x00, 0x01, 0, 0, 72, 0, 0, 0}},
    {"flag 7", [](int s) { return SetServerFlag(s, 7, 0x01020304); },
     {0x23, 11, 0, 7, 0, 0, 0, 4, 3, 2, 1}},
    {"set default", [](int s) { return SendServerCommand(s, kCommandSetDefault); },
     {0x29, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"clear Plus30", [](int s) { return SendServerCommand(s, kCommandClearPlus30); },
     {0x2B, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"video server address",
     [](int s) {
         ServerInfo v = VideoServerSettings();
         return SetVideoServerAddress(&v, s);
     },
     {0x22, 0, 0, 192, 168, 1, 20, 255, 255, 255, 0, 192, 168, 1, 1, 8, 8, 4, 4, 1, 0, 0, 1, 2, 0, 0, 0}},
};

}  // namespace

// Runs each command against seven replies, one good and six spoiled. Faults touch only the reply,
// so the request must be the same in all seven.
TEST_F(ProtocolTest, CommandsSendTheirBytesAndCheckTheReply)
{
    struct Outcome {
        emu::TcpFaultSpec fault;
        int expected;
    };
    for (const CommandCase& c : kCommands) {
        uint8_t op = c.request[0];
        // Statuses 0 and 2 must both fail, so a check that merely tells zero from nonzero would
        // not pass.
        const Outcome outcomes[] = {
            {{}, 0},
            {{TcpFault::WrongStatus, op, 0}, -1},
            {{TcpFault::WrongStatus, op, 2}, -1},
            {{TcpFault::WrongOpcode, op}, -1},
            {{TcpFault::ShortReply, op, 1}, -1},
            {{TcpFault::Silence, op}, -1},
            {{TcpFault::Close, op}, -1},
        };
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(std::string(c.name) + " fault " + std::to_string(int(o.fault.kind)));
            device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
            device_->Configure([](emu::TcpDeviceState& s) { s.password = "pw"; });
            StartDevice(o.fault);
            ConnectAndLogin("pw");
            EXPECT_EQ(c.run(socket_), o.expected);
            // Requests() closes the client socket and waits for the device to go idle, so the log
            // is read after the exchange has ended.
            auto requests = Requests();
            // The challenge, the login and the command. A command that was sent again after a bad
            // reply would make a fourth.
            ASSERT_EQ(requests.size(), 3u);
            EXPECT_EQ(requests[2].bytes, c.request);
            device_->Stop();
        }
    }
}

TEST_F(ProtocolTest, CommitWaitsForItsOwnLimit)
{
    // The ordinary replies wait only 300 ms. Each reply comes more than a second
    // from the commit's limit, on the side the case is about, so a busy machine
    // cannot move it across.
    const struct {
        uint32_t commitMs;
        int delayMs;
        int expected;
    } cases[] = {{3000, 1000, 0}, {600, 2000, -1}};
    // The first row waits 1000 ms, beyond the ordinary 300 ms but within 3000, and succeeds. The
    // second gets its reply at 2000 ms against a limit of 600 and fails.
    for (auto [commitMs, delayMs, expected] : cases) {
        Limits().commitMs = commitMs;
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) { s.password = "pw"; });
        // The delay is tied to opcode 0x0C, so the challenge and login replies still arrive within
        // their own 300 ms.
        StartDevice({TcpFault::Delay, 0x0C, 0, delayMs});
        ConnectAndLogin("pw");
        EXPECT_EQ(CommitSettings(socket_), expected) << delayMs;
        CloseSocket(socket_);
        device_->Stop();
    }
}

TEST_F(ProtocolTest, InformationTexts)
{
    struct TextCase {
        const char* name;
        size_t length;
        emu::TcpFaultSpec fault;
        int expected;
    };
    // The call is given room for 1023 characters: a text of exactly that length fits, one more is
    // refused rather than cut.
    const TextCase cases[] = {
        {"1023 characters", 1023, {}, 0},
        {"1024 characters refused", 1024, {}, -1},
        {"empty text times out", 0, {}, -1},
        // Pauses far from the 300 ms wait for one receive, on either side.
        {"in segments under the limit", 600, {TcpFault::SplitReply, 0x21, 100, 50}, 0},
        {"a pause over the limit", 600, {TcpFault::SplitReply, 0x21, 100, 1500}, -1},
        {"head split from data over the limit", 10, {TcpFault::SplitReply, 0x21, 3, 1500}, -1},
        {"wrong opcode", 10, {TcpFault::WrongOpcode, 0x21}, -1},
        {"short head", 10, {TcpFault::ShortReply, 0x21, 2}, -1},
        {"closed part-way", 10, {TcpFault::ShortReply, 0x21, 8}, -1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (size_t i = 0; i < c.length; ++i)
            text += char('A' + i % 26);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([&](emu::TcpDeviceState& s) { s.infoText = text; });
        StartDevice(c.fault);
        ASSERT_EQ(ConnectServer(device_->Address(), &socket_), 0);  // no login for this one
        // Room for 1023 characters, the terminator and 8 spare bytes. The fill of 'x' makes a
        // missing terminator or an untouched buffer show up in the comparison below.
        char buffer[1024 + 8];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetInfoText(socket_, buffer, 1023), c.expected);
        // A failed read must leave an empty string, even where part of the text had already
        // arrived.
        EXPECT_EQ(std::string(buffer), c.expected == 0 ? text : std::string());
        CloseSocket(socket_);
        device_->Stop();
    }
}

TEST_F(ProtocolTest, SecondInformationTextAndFetch)
{
    device_->Configure([](emu::TcpDeviceState& s) {
        s.infoText = "Kamio VS-100\r\nFirmware 2.1";
        s.infoText2 = "second";
    });
    StartDevice();
    ASSERT_EQ(ConnectServer(device_->Address(), &socket_), 0);
    char buffer[32];
    EXPECT_EQ(GetInfoText2(socket_, buffer, 31), 0);
    EXPECT_STREQ(buffer, "second");
    // Reading the log closes socket_, so the fetch below cannot lean on this connection.
    EXPECT_EQ(Requests().at(0).bytes, Bytes{0x24});

    ServerInfo server;
    server.ipAddress = device_->Address();
    EXPECT_EQ(FetchServerInfoText(&server), 0);
    EXPECT_STREQ(server.infoText, "Kamio VS-100\r\nFirmware 2.1");
    ASSERT_TRUE(device_->WaitIdle(2000));  // the connection was closed
    // The fetch made its own connection from the address alone, and one request on it means that
    // no login came first.
    EXPECT_EQ(device_->Connections().back().requests.size(), 1u);

    device_->Stop();
    EXPECT_EQ(FetchServerInfoText(&server), -1);
}

// A reply longer than its frame leaves bytes in the socket, and a fixed reply
// may come in pieces: neither breaks an exchange of the same connection.
TEST_F(ProtocolTest, RepliesAreFramedWhateverTheSegments)
{
    // Every row runs the same chain of calls, so stray bytes left by one reply are met by the next
    // exchange: those after the challenge by the login, those after the record by the information
    // text. If they were taken as the start of the next reply, its opcode would be wrong.
    const struct {
        const char* name;
        emu::TcpFaultSpec fault;
    } cases[] = {
        {"challenge followed by 3 stray bytes", {TcpFault::Trailing, 0x14, 3}},
        {"login reply followed by 2 stray bytes", {TcpFault::Trailing, 0x00, 2}},
        {"commit reply followed by 1 stray byte", {TcpFault::Trailing, 0x0C, 1}},
        {"record followed by 5 stray bytes", {TcpFault::Trailing, 0x08, 5}},
        {"challenge in pieces of 2 bytes", {TcpFault::SplitReply, 0x14, 2, 100}},
        {"commit reply in pieces of 1 byte", {TcpFault::SplitReply, 0x0C, 1, 100}},
    };
    const Bytes record(1124, 0x5A);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([&](emu::TcpDeviceState& s) {
            s.password = "pw";
            s.record = record;
            s.infoText = "after";
        });
        StartDevice(c.fault);
        ASSERT_EQ(ConnectServer(device_->Address(), &socket_), 0);
        EXPECT_EQ(LoginServer(socket_, "admin", "pw"), 0);
        EXPECT_EQ(CommitSettings(socket_), 0);
        Bytes read(record.size());
        EXPECT_EQ(ReadConfigRecord(socket_, read.data(), int(read.size())), 0);
        EXPECT_EQ(read, record);
        char text[16];
        EXPECT_EQ(GetInfoText(socket_, text, 15), 0);
        // This last read is what proves the record row, as nothing else follows the record on the
        // connection.
        EXPECT_STREQ(text, "after");
        CloseSocket(socket_);
        device_->Stop();
    }
}
