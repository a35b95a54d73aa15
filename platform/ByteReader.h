// Bounded reading of wire replies and records: every read knows how many bytes
// remain, so a short reply is a clean failure, never a read past the end.
// Byte order is spelled at the point of use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    ByteReader(const void* data, size_t length)
        : p_(static_cast<const uint8_t*>(data)), left_(length) {}

    size_t remaining() const { return left_; }
    bool ok() const { return ok_; }

    bool expect(uint8_t value) { return u8() == value && ok_; }
    bool skip(size_t n) { return take(n) != nullptr; }

    uint8_t u8()
    {
        const uint8_t* b = take(1);
        return b ? b[0] : 0;
    }
    uint16_t le16()
    {
        const uint8_t* b = take(2);
        return b ? uint16_t(b[0] | (b[1] << 8)) : 0;
    }
    uint16_t be16()
    {
        const uint8_t* b = take(2);
        return b ? uint16_t((b[0] << 8) | b[1]) : 0;
    }
    uint32_t le32()
    {
        const uint8_t* b = take(4);
        return b ? uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                       (uint32_t(b[3]) << 24)
                 : 0;
    }
    uint32_t be32()
    {
        const uint8_t* b = take(4);
        return b ? (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]
                 : 0;
    }
    // In the host's own order, as netlink speaks.
    uint16_t host16()
    {
        uint16_t v = 0;
        bytes(&v, 2);
        return v;
    }
    uint32_t host32()
    {
        uint32_t v = 0;
        bytes(&v, 4);
        return v;
    }
    // An IPv4 address kept as it travels (network order in memory).
    uint32_t net32()
    {
        const uint8_t* b = take(4);
        uint32_t v = 0;
        if (b)
            std::memcpy(&v, b, 4);
        return v;
    }
    bool bytes(void* out, size_t n)
    {
        const uint8_t* b = take(n);
        if (b)
            std::memcpy(out, b, n);
        return b != nullptr;
    }
    // The next n bytes where they are, or nullptr when fewer remain.
    const uint8_t* span(size_t n) { return take(n); }

private:
    const uint8_t* take(size_t n)
    {
        if (!ok_ || n > left_) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* b = p_;
        p_ += n;
        left_ -= n;
        return b;
    }

    const uint8_t* p_;
    size_t left_;
    bool ok_ = true;
};

// The matching writer for requests and records.
class ByteWriter {
public:
    ByteWriter(void* data, size_t capacity) : p_(static_cast<uint8_t*>(data)), left_(capacity) {}

    size_t written() const { return used_; }
    bool ok() const { return ok_; }

    void u8(uint8_t v) { put(&v, 1); }
    void le16(uint16_t v)
    {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        put(b, 2);
    }
    void be16(uint16_t v)
    {
        uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
        put(b, 2);
    }
    void le32(uint32_t v)
    {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        put(b, 4);
    }
    void be32(uint32_t v)
    {
        uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        put(b, 4);
    }
    void net32(uint32_t v) { put(&v, 4); }
    void bytes(const void* data, size_t n) { put(data, n); }
    void zeros(size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            u8(0);
    }

private:
    void put(const void* data, size_t n)
    {
        if (!ok_ || n > left_) {
            ok_ = false;
            return;
        }
        std::memcpy(p_, data, n);
        p_ += n;
        left_ -= n;
        used_ += n;
    }

    uint8_t* p_;
    size_t left_;
    size_t used_ = 0;
    bool ok_ = true;
};
