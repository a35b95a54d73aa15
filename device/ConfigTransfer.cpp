#include "device/ConfigTransfer.h"

#include <cstring>
#include <vector>

#include "device/CommandExchange.h"
#include "device/MD5.h"
#include "platform/ByteReader.h"
#include "platform/ProtocolLimits.h"
#include "platform/TickCount.h"

namespace {

constexpr size_t kPasswordMax = 16;
constexpr size_t kProtectedMax = 45;
constexpr uint16_t kProtectedOverhead = 24;  // N-LE, N-BE and the digest

// MD5(text, serial LE, four bytes) — both the mask key and the check digest.
void KeyDigest(const char* text, size_t length, uint16_t serial, const uint8_t number[4],
               uint8_t digest[16])
{
    uint8_t input[kProtectedMax + 2 + 4];
    std::memcpy(input, text, length);
    ByteWriter tail(input + length, 6);
    tail.le16(serial);
    tail.bytes(number, 4);
    MD5Digest(input, length + 6, digest);
    explicit_bzero(input, sizeof input);
}

struct ExchangeNumber {
    uint8_t le[4];
    uint8_t be[4];
};

ExchangeNumber NewExchangeNumber()
{
    uint32_t n = GetTickCount32();
    ExchangeNumber number;
    ByteWriter(number.le, 4).le32(n);
    ByteWriter(number.be, 4).be32(n);
    return number;
}

}  // namespace

int ReadConfigRecord(int socket, void* record, int size)
{
    if (size < 0)
        return -1;
    std::memset(record, 0, size_t(size));
    size_t n = 0;
    if (!RequestData(socket, 0x08, &n))
        return -1;
    // Whatever the device announces is received whole; only the record's own
    // bytes land in the record, any excess is dropped.
    const uint32_t wait = Limits().replyMs;
    size_t kept = n < size_t(size) ? n : size_t(size);
    LowSpeedRule pace = TransferPace();
    bool ok = ReceiveData(socket, record, kept, wait, pace) &&
              ReceiveData(socket, nullptr, n - kept, wait, pace) && n == size_t(size);
    if (!ok) {
        std::memset(record, 0, size_t(size));
        return -1;
    }
    return 0;
}

int WriteConfigRecord(int socket, const void* record, int size)
{
    if (size < 0 || size > 0xFFFF)
        return -1;
    std::vector<uint8_t> message(3 + size_t(size));
    ByteWriter out(message.data(), message.size());
    out.u8(0x09);
    out.be16(uint16_t(size));
    out.bytes(record, size_t(size));
    return ExchangeStatus(socket, message.data(), out.written(), Limits().recordWriteMs);
}

int SetServerPassword(int socket, const ServerInfo* server, const char* newPassword)
{
    ExchangeNumber number = NewExchangeNumber();
    uint8_t key[16];
    KeyDigest(server->password, strnlen(server->password, kPasswordMax), server->serialNumber,
              number.le, key);
    char padded[kPasswordMax] = {};
    size_t length = strnlen(newPassword, kPasswordMax);
    std::memcpy(padded, newPassword, length);
    uint8_t check[16];
    KeyDigest(padded, length, server->serialNumber, number.be, check);

    uint8_t message[41];
    ByteWriter out(message, sizeof message);
    out.u8(0x15);
    out.bytes(number.le, 4);
    for (size_t i = 0; i < kPasswordMax; ++i)
        out.u8(uint8_t(key[i] ^ uint8_t(padded[i])));
    out.bytes(number.be, 4);
    out.bytes(check, 16);
    explicit_bzero(key, sizeof key);
    explicit_bzero(padded, sizeof padded);
    int result = ExchangeStatus(socket, message, out.written(), Limits().replyMs);
    explicit_bzero(message, sizeof message);
    return result;
}

int SetProtectedField(int socket, const ServerInfo* server, const char* text)
{
    ExchangeNumber number = NewExchangeNumber();
    uint8_t key[16];
    KeyDigest(server->password, strnlen(server->password, kPasswordMax), server->serialNumber,
              number.le, key);
    size_t t = strnlen(text, kProtectedMax);
    size_t m = t > 16 ? t : 16;
    char padded[kProtectedMax] = {};  // the bytes after the text are NUL, whatever the caller holds
    std::memcpy(padded, text, t);
    uint8_t check[16];
    KeyDigest(padded, t, server->serialNumber, number.be, check);

    uint8_t message[kProtectedMax + 27];
    ByteWriter out(message, sizeof message);
    out.u8(0x17);
    out.be16(uint16_t(m + kProtectedOverhead));
    out.bytes(number.le, 4);
    for (size_t i = 0; i < m; ++i)
        out.u8(uint8_t(uint8_t(padded[i]) ^ key[i % 16]));
    out.bytes(number.be, 4);
    out.bytes(check, 16);
    explicit_bzero(key, sizeof key);
    return ExchangeStatus(socket, message, out.written(), Limits().replyMs);
}

int RequestProtectedField(unsigned char* reply, int* socket)
{
    size_t length = 0;
    if (!RequestData(*socket, 0x18, &length))
        return -1;
    if (length < kProtectedOverhead || length > kProtectedOverhead + kProtectedMax)
        return -1;
    ByteWriter head(reply, 3);
    head.u8(0x18);
    head.be16(uint16_t(length));
    LowSpeedRule pace = TransferPace();
    return ReceiveData(*socket, reply + 3, length, Limits().replyMs, pace) ? 0 : -1;
}

int GetProtectedField(char* textOut, const ServerInfo* server, int* socket)
{
    textOut[0] = '\0';
    unsigned char reply[100];
    if (RequestProtectedField(reply, socket) != 0)
        return -1;
    ByteReader in(reply, sizeof reply);
    in.skip(1);
    size_t m = in.be16() - kProtectedOverhead;
    ExchangeNumber number;
    in.bytes(number.le, 4);
    uint8_t key[16];
    KeyDigest(server->password, strnlen(server->password, kPasswordMax), server->serialNumber,
              number.le, key);
    char text[kProtectedMax + 1] = {};
    for (size_t i = 0; i < m; ++i)
        text[i] = char(in.u8() ^ key[i % 16]);
    explicit_bzero(key, sizeof key);
    in.bytes(number.be, 4);
    uint8_t digest[16];
    in.bytes(digest, sizeof digest);

    // Only a text that its digest vouches for is kept: a cut, garbled or
    // mis-framed reply would otherwise end as a wrong password in a backup.
    bool sameNumber = true;
    for (int i = 0; i < 4; ++i)
        sameNumber = sameNumber && number.le[i] == number.be[3 - i];
    size_t t = strnlen(text, m);
    uint8_t check[16];
    KeyDigest(text, t, server->serialNumber, number.be, check);
    bool verified = sameNumber && std::memcmp(check, digest, sizeof check) == 0;
    if (verified) {
        std::memcpy(textOut, text, t);
        textOut[t] = '\0';
    }
    explicit_bzero(text, sizeof text);
    return verified ? 0 : -1;
}
