#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "device/Base64.h"

namespace {

std::string Encode(const char* text)
{
    std::unique_ptr<char[]> out(Base64Encode(text));
    return out.get();
}

TEST(Base64, Rfc4648VectorsAndTails)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"admin:admin", "YWRtaW46YWRtaW4="},
        {"\xff\xfe\x80", "//6A"},   // bytes above 0x7F are unsigned
        {"\xe9t\xe9", "6XTp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.in), c.out) << c.in;
}

TEST(Base64, NullGivesNull)
{
    EXPECT_EQ(Base64Encode(nullptr), nullptr);
    EXPECT_EQ(Base64DecodeAlloc(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(AllocStringBuffer(nullptr), nullptr);
    EXPECT_EQ(DuplicateString(nullptr), nullptr);
}

TEST(Base64, DecodeIntoBuffer)
{
    char out[16];
    EXPECT_EQ(Base64Decode(out, "Zm9vYmFy", sizeof out), 0);
    EXPECT_STREQ(out, "foobar");
    EXPECT_EQ(Base64Decode(out, "Zm8=", sizeof out), 0);
    EXPECT_STREQ(out, "fo");
    EXPECT_EQ(Base64Decode(out, "Zm*v", sizeof out), -1);  // outside the alphabet
    char small[4];
    EXPECT_EQ(Base64Decode(small, "Zm9vYg==", sizeof small), -1);  // "foob" + NUL does not fit
    EXPECT_EQ(Base64Decode(small, "Zm9v", sizeof small), 0);
    EXPECT_STREQ(small, "foo");
}

TEST(Base64, DecodeAllocWholeGroups)
{
    size_t length = 0;
    std::unique_ptr<unsigned char[]> bytes(Base64DecodeAlloc("Zm9vYg==", &length, 0));
    ASSERT_EQ(length, 6u);  // "=" counts as 0
    EXPECT_EQ(std::memcmp(bytes.get(), "foob\0\0", 6), 0);
    bytes.reset(Base64DecodeAlloc("Zm9vYg==", &length, 1));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(std::memcmp(bytes.get(), "foob", 4), 0);
    std::unique_ptr<char[]> copy(DuplicateString("abc"));
    EXPECT_STREQ(copy.get(), "abc");
}

}  // namespace
