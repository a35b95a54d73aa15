/*
 * Checks the transfer of configuration records, the password change and the protected text against
 * the emulated device. Reads are judged by the return value and by what is left in the caller's
 * buffer, writes by the state the device ends up with. The password and protected text calls take
 * a ServerInfo besides the logged-in socket, and its password and serial number have to agree with
 * those configured in the device. Closing the socket through Requests() comes before the request
 * log is examined.
 */
#include <cstring>

#include "ProtocolFixture.h"
#include "device/ConfigTransfer.h"

using emu::TcpFault;
using Bytes = std::vector<uint8_t>;

namespace {

// The i >> 8 term keeps the pattern from repeating every 256 bytes, which i * 7 alone would do:
// index 0 gives 0 and index 256 gives 1, so a block put in the wrong place is noticed.
Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + (i >> 8));
    return b;
}

// The serial number must equal the emulator's s.serial. The password is copied without a length
// check, so it has to fit the field with its terminator.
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
    // The announced length has to match the 1124 bytes asked for exactly: 1000, 5000 and 0 all
    // fail, although 1000 would fit the buffer.
    const RecordCase cases[] = {
        {"whole", {}, 0},
        // Pauses far from the 300 ms wait for one receive, on either side.
        {"in segments under the limit", {TcpFault::SplitReply, 0x08, 200, 50}, 0},
        {"a stall past the limit", {TcpFault::SplitReply, 0x08, 600, 1500}, -1},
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
        // After a failure the whole record area must be zero. The buffer starts as 0xEE, so zeros
        // prove that it was cleared, even when 500 bytes of the reply had come in.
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
    // 65536 does not fit the 16-bit length and is also more than the buffer holds, so the call
    // must fail before it reads or sends anything. The count of three requests below confirms
    // that: challenge, login and the first write.
    EXPECT_EQ(WriteConfigRecord(socket_, record.data(), 65536), -1);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    Bytes head(requests[2].bytes.begin(), requests[2].bytes.begin() + 3);
    // The length is big-endian here: 12364 is 0x304C, sent as 0x30, 0x4C.
    EXPECT_EQ(head, (Bytes{0x09, 0x30, 0x4C}));
    EXPECT_EQ(device_->State().record, record);

    device_->Stop();
    device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
    device_->Configure([](emu::TcpDeviceState& s) { s.password = "secret"; });
    StartDevice({TcpFault::Delay, 0x09, 0, 1500});  // recordWriteMs is 300 here
    ConnectAndLogin();
    EXPECT_EQ(WriteConfigRecord(socket_, record.data(), 656), -1);
}

TEST_F(ProtocolTest, SetPasswordIsUnmaskedByTheDevice)
{
    // The shortest, an ordinary and the longest password. The 16-character one fills the field and
    // leaves no terminator.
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
        // Zero padding with no extra byte: the call must work from the 16 bytes and not look for
        // an end of string.
        char padded[16] = {};
        std::memcpy(padded, fresh, strnlen(fresh, 16));
        EXPECT_EQ(SetServerPassword(socket_, &server, padded), 0);
        auto requests = Requests();
        ASSERT_EQ(requests.size(), 3u);
        // The size is the same for all three passwords, so it does not give away their length.
        EXPECT_EQ(requests[2].bytes.size(), 41u);
        EXPECT_EQ(device_->State().password, fresh);
        EXPECT_EQ(device_->State().badDigests, 0);
        ConnectAndLogin(fresh);  // the new password is the device's now
        CloseSocket(socket_);
        device_->Stop();
    }
}

// The login uses the right password and only the ServerInfo holds an old one. The change must then
// fail and leave the device's password alone, which shows that the key comes from the struct and
// not from the login.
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
    // Lengths 0, 16, 17 and 45 sit on the edges: up to 16 the text is padded to 16, and 45 is the
    // most a 46-byte field holds with its terminator.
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
        // Challenge, login, the write and the read back, all on one connection.
        ASSERT_EQ(requests.size(), 4u);
        // The text part takes at least 16 bytes, and 27 more surround it: an empty text makes a
        // request of 43 bytes, 17 characters make 44 and 45 characters make 72.
        size_t m = text.size() > 16 ? text.size() : 16;
        EXPECT_EQ(requests[2].bytes.size(), m + 27);
        EXPECT_EQ(device_->State().protectedText, text);
        EXPECT_EQ(device_->State().badDigests, 0);
        device_->Stop();
    }
}

// The reply to 0x18 is taken only when its check digest, over the text and the
// second copy of N, vouches for it: a reply cut, garbled or of another length
// gives -1 and the empty text, never a part of the text.
TEST_F(ProtocolTest, ProtectedTextReadTakesOnlyAVerifiedText)
{
    const std::string text = "smtp-secret-17chr";  // m = 17, L = 41: 44 bytes in all
    struct ReadCase {
        const char* name;
        emu::TcpFaultSpec fault;
        int expected;
    };
    // The garbled offsets follow the reply's layout for this text: 3 bytes of head, N at 3, the
    // text at 7, the second N at 24 and the digest from 28 to 43. L counts 24 bytes besides the
    // text, so 24 to 69 stands for 0 to 45 characters. Lengths 23 and 70 fall just outside that
    // range, while 24 and 69 lie within it and must fail on the digest.
    const ReadCase cases[] = {
        {"whole", {}, 0},
        {"in pieces under the limit", {TcpFault::SplitReply, 0x18, 10, 100}, 0},
        {"a shorter length field", {TcpFault::ProtectedLength, 0, 36}, -1},
        {"L of 23", {TcpFault::ProtectedLength, 0, 23}, -1},
        {"L of 24, no digest of its text", {TcpFault::ProtectedLength, 0, 24}, -1},
        {"L of 69, no digest of its text", {TcpFault::ProtectedLength, 0, 69}, -1},
        {"L of 70", {TcpFault::ProtectedLength, 0, 70}, -1},
        {"L of 100", {TcpFault::ProtectedLength, 0, 100}, -1},
        {"N-LE garbled", {TcpFault::Garble, 0x18, 4}, -1},
        {"a text byte garbled", {TcpFault::Garble, 0x18, 8}, -1},
        {"N-BE garbled", {TcpFault::Garble, 0x18, 24}, -1},
        {"the digest garbled", {TcpFault::Garble, 0x18, 43}, -1},
        {"wrong opcode", {TcpFault::WrongOpcode, 0x18}, -1},
        {"cut short", {TcpFault::ShortReply, 0x18, 20}, -1},
        {"silent", {TcpFault::Silence, 0x18}, -1},
        {"closed", {TcpFault::Close, 0x18}, -1},
        {"reset", {TcpFault::Reset, 0x18}, -1},
        {"a stall past the limit", {TcpFault::SplitReply, 0x18, 10, 1500}, -1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        device_ = std::make_unique<emu::TcpDevice>("127.0.0.2");
        device_->Configure([&](emu::TcpDeviceState& s) {
            s.password = "secret";
            s.serial = 0x1234;
            s.protectedText = text;
        });
        StartDevice(c.fault);
        ConnectAndLogin();
        ServerInfo server = Device("secret");
        // The field proper is 46 bytes; the 16 behind it are a guard that is checked after the
        // call.
        char field[46 + 16];
        std::memset(field, 'x', sizeof field);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(GetProtectedField(field, &server, &socket_), c.expected);
        EXPECT_LT(ElapsedMs(start), kCeilingMs);
        EXPECT_EQ(std::string(field), c.expected == 0 ? text : "");
        EXPECT_EQ(std::string(field + 46, 16), std::string(16, 'x'));  // nothing past the field
        CloseSocket(socket_);
        device_->Stop();
    }
}
