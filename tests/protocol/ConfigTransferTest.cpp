#include <cstring>

#include "ProtocolFixture.h"
#include "device/ConfigTransfer.h"

using emu::TcpFault;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + (i >> 8));
    return b;
}

ServerInfo Device(const char* password)
{
    ServerInfo s;
    std::strcpy(s.password, password);
    s.serialNumber = 0x1234;
    return s;
}

}  // namespace

TEST_F(ProtocolTest, ReadConfigRecord)
{
    constexpr int kSize = 1124;
    struct RecordCase {
        const char* name;
        emu::TcpFaultSpec fault;
        int expected;
    };
    const RecordCase cases[] = {
        {"whole", {}, 0},
        {"in segments under the limit", {TcpFault::SplitReply, 0x08, 200, 150}, 0},
        {"a stall past the limit", {TcpFault::SplitReply, 0x08, 600, 450}, -1},
        {"shorter than asked", {TcpFault::RecordLength, 0, 1000}, -1},
        {"longer than asked", {TcpFault::RecordLength, 0, 5000}, -1},
        {"announces 0 bytes", {TcpFault::RecordLength, 0, 0}, -1},
        {"wrong opcode", {TcpFault::WrongOpcode, 0x08}, -1},
        {"closed part-way", {TcpFault::ShortReply, 0x08, 500}, -1},
    };
    Bytes record = Pattern(kSize);
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([&](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.record = record;
        });
        StartDevice(c.fault);
        ConnectAndLogin();
        Bytes buffer(kSize + 64, 0xEE);  // the tail past the record must stay untouched
        EXPECT_EQ(ReadConfigRecord(socket_, buffer.data(), kSize), c.expected);
        Bytes got(buffer.begin(), buffer.begin() + kSize);
        EXPECT_EQ(got, c.expected == 0 ? record : Bytes(kSize, 0));
        EXPECT_EQ(Bytes(buffer.begin() + kSize, buffer.end()), Bytes(64, 0xEE));
        CloseSocket(socket_);
        device_->Stop();
    }
}

TEST_F(ProtocolTest, WriteConfigRecord)
{
    StartDevice();
    ConnectAndLogin();
    Bytes record = Pattern(12364);
    EXPECT_EQ(WriteConfigRecord(socket_, record.data(), int(record.size())), 0);
    EXPECT_EQ(WriteConfigRecord(socket_, record.data(), 65536), -1);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    Bytes head(requests[2].bytes.begin(), requests[2].bytes.begin() + 3);
    EXPECT_EQ(head, (Bytes{0x09, 0x30, 0x4C}));
    EXPECT_EQ(device_->State().record, record);

    device_->Stop();
    device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
    device_->Configure([](emu::TcpDeviceState& s) { s.password = "secret"; });
    StartDevice({TcpFault::Delay, 0x09, 0, 450});  // recordWriteMs is 300 here
    ConnectAndLogin();
    EXPECT_EQ(WriteConfigRecord(socket_, record.data(), 656), -1);
}

TEST_F(ProtocolTest, SetPasswordIsUnmaskedByTheDevice)
{
    for (const char* fresh : {"", "n3w", "0123456789ABCDEF"}) {
        SCOPED_TRACE(fresh);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.serial = 0x1234;
        });
        StartDevice();
        ConnectAndLogin();
        ServerInfo server = Device("secret");
        char padded[16] = {};
        std::memcpy(padded, fresh, strnlen(fresh, 16));
        EXPECT_EQ(SetServerPassword(socket_, &server, padded), 0);
        auto requests = Requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[2].bytes.size(), 41u);
        EXPECT_EQ(device_->State().password, fresh);
        EXPECT_EQ(device_->State().badDigests, 0);
        ConnectAndLogin(fresh);  // the new password is the device's now
        CloseSocket(socket_);
        device_->Stop();
    }
}

TEST_F(ProtocolTest, SetPasswordKeysWithTheCurrentPassword)
{
    StartDevice();
    ConnectAndLogin();
    ServerInfo server = Device("stale");
    char padded[16] = {'x'};
    EXPECT_EQ(SetServerPassword(socket_, &server, padded), -1);
    EXPECT_EQ(device_->State().password, "secret");
}

TEST_F(ProtocolTest, ProtectedTextRoundTrip)
{
    const std::string texts[] = {"", "sixteen chars ok", "seventeen chars!!",
                                 std::string("Building 7, cabinet 3, row 12, slot 4 - north")};
    ASSERT_EQ(texts[1].size(), 16u);
    ASSERT_EQ(texts[2].size(), 17u);
    ASSERT_EQ(texts[3].size(), 45u);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.serial = 0x1234;
        });
        StartDevice();
        ConnectAndLogin();
        ServerInfo server = Device("secret");
        char field[46] = {};
        std::memcpy(field, text.data(), text.size());
        EXPECT_EQ(SetProtectedField(socket_, &server, field), 0);
        char back[46 + 8];
        std::memset(back, 'x', sizeof back);
        GetProtectedField(back, &server, &socket_);
        EXPECT_EQ(std::string(back), text);
        auto requests = Requests();
        ASSERT_EQ(requests.size(), 4u);
        size_t m = text.size() > 16 ? text.size() : 16;
        EXPECT_EQ(requests[2].bytes.size(), m + 27);
        EXPECT_EQ(device_->State().protectedText, text);
        EXPECT_EQ(device_->State().badDigests, 0);
        device_->Stop();
    }
}

TEST_F(ProtocolTest, ProtectedTextLengthsOutsideTheField)
{
    struct LengthCase {
        int length;
        size_t textLength;  // of the decoded text; 0 also for the refused ones
        bool refused;
    };
    const LengthCase cases[] = {{23, 0, true}, {24, 0, false}, {69, 45, false}, {70, 0, true},
                                {99, 0, true}, {100, 0, true}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.length);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([](emu::TcpDeviceState& s) { s.password = "secret"; });
        StartDevice({TcpFault::ProtectedLength, 0, c.length});
        ConnectAndLogin();
        ServerInfo server = Device("secret");
        char field[46 + 16];
        std::memset(field, 'x', sizeof field);
        GetProtectedField(field, &server, &socket_);
        if (c.refused) {
            EXPECT_EQ(field[0], '\0');
        }
        EXPECT_LE(strnlen(field, 46), c.textLength);
        EXPECT_EQ(std::string(field + 46, 16), std::string(16, 'x'));  // nothing past the field
        CloseSocket(socket_);
        device_->Stop();
    }
}
