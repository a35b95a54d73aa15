#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device/MD5.h"

namespace {

std::string Hex(const uint8_t digest[16])
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

std::string DigestOf(const std::string& data)
{
    uint8_t digest[16];
    MD5Digest(data.data(), data.size(), digest);
    return Hex(digest);
}

TEST(MD5, Rfc1321Suite)
{
    const struct {
        const char* message;
        const char* digest;
    } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : suite)
        EXPECT_EQ(DigestOf(c.message), c.digest) << '"' << c.message << '"';
}

TEST(MD5, DataWithNulBytesAndBlockBoundaries)
{
    // Sixteen NUL bytes: the digest must cover them, not stop at the first.
    EXPECT_EQ(DigestOf(std::string(16, '\0')), "4ae71336e44bf9bf79d2752e234818a5");
    EXPECT_NE(DigestOf(std::string(16, '\0')), DigestOf(""));
    // Feeding in pieces across the 56- and 64-byte boundaries gives the one-shot digest.
    std::string data(200, 'x');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    for (size_t split : {1u, 55u, 56u, 63u, 64u, 65u, 128u}) {
        MD5_CTX ctx;
        MD5Init(&ctx);
        MD5Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()), split);
        MD5Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()) + split, data.size() - split);
        uint8_t digest[16];
        MD5Final(digest, &ctx);
        EXPECT_EQ(Hex(digest), DigestOf(data)) << split;
    }
}

TEST(MD5, FinalClearsContext)
{
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const uint8_t*>("secret"), 6);
    uint8_t digest[16];
    MD5Final(digest, &ctx);
    MD5_CTX zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&ctx, &zero, sizeof ctx), 0);
}

}  // namespace
