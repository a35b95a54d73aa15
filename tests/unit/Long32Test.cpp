#include <gtest/gtest.h>

#include "platform/Long32.h"

namespace {

TEST(Long32, AtolClampsTo32Bits)
{
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},           {"  42", 42},       {"-17x", -17},      {"+5", 5},
        {"abc", 0},         {"", 0},            {"2147483647", 2147483647},
        {"2147483648", 2147483647},             {"99999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},       {"-2147483649", -2147483647 - 1},
        {"\t\n 7", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Atol32(c.text), c.value) << c.text;
    EXPECT_EQ(Atol32(nullptr), 0);
}

TEST(Long32, Strtoul)
{
    const char* end = nullptr;
    EXPECT_EQ(Strtoul32("4294967295", &end, 10), 4294967295u);
    EXPECT_EQ(Strtoul32("4294967296", &end, 10), 4294967295u);
    EXPECT_EQ(Strtoul32("-1", &end, 10), 4294967295u);
    EXPECT_EQ(Strtoul32("0x1F", &end, 0), 31u);
    EXPECT_EQ(Strtoul32("017", &end, 0), 15u);
    const char* text = "zz";
    EXPECT_EQ(Strtoul32(text, &end, 10), 0u);
    EXPECT_EQ(end, text);
}

TEST(Long32, ScanHexAndDec)
{
    uint32_t hex = 0;
    EXPECT_TRUE(ScanHex32("ff", &hex));
    EXPECT_EQ(hex, 255u);
    EXPECT_TRUE(ScanHex32(" 0x10", &hex));
    EXPECT_EQ(hex, 16u);
    EXPECT_TRUE(ScanHex32("123456789", &hex));  // wraps modulo 2^32
    EXPECT_EQ(hex, 0x23456789u);
    EXPECT_FALSE(ScanHex32("g1", &hex));
    EXPECT_FALSE(ScanHex32("", &hex));
    int32_t dec = 0;
    EXPECT_TRUE(ScanDec32("-12", &dec));
    EXPECT_EQ(dec, -12);
    EXPECT_FALSE(ScanDec32("x", &dec));
    EXPECT_EQ(FormatUlong(4294967295u), "4294967295");
    EXPECT_EQ(FormatHexLong(0xABCu), "abc");
    EXPECT_EQ(FormatLong(-5), "-5");
}

}  // namespace
