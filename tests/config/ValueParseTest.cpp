/*
 * Pins down how configuration text becomes addresses, masks, numbers and VLAN lists, and which
 * texts are refused. Most parsers return an optional, so a refusal stays distinct from a valid 0,
 * while InetAddr and ParseDecimal return plain values in which a failure looks like an ordinary
 * result. Addresses are compared in network byte order, with Net giving the expected value.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "config/ValueParse.h"

namespace {

// Takes only full four-part decimal addresses, as inet_pton knows no short, octal or hex forms;
// the result is in network byte order.
uint32_t Net(const char* dotted)
{
    in_addr a;
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

TEST(ValueParse, InetAddrForms)
{
    const struct {
        const char* text;
        const char* address;  // nullptr: rejected
    } cases[] = {
        {"10.0.0.1", "10.0.0.1"},       {"10.1", "10.0.0.1"},
        {"10.1.2", "10.1.0.2"},         {"167772161", "10.0.0.1"},
        {"0x0A.0.0.1", "10.0.0.1"},     {"012.0.0.1", "10.0.0.1"},
        {"0.0.0.0", "0.0.0.0"},         {"1.2.3.4 trailing", "1.2.3.4"},
        {"1.2.65535", "1.2.255.255"},   {"", nullptr},
        {"256.1.1.1", nullptr},         {"1.2.3.4.5", nullptr},
        {"1..2.3", nullptr},            {"1.2.3.", nullptr},
        {"a.b.c.d", nullptr},           {"1.2.3.4x", nullptr},
        {"08.1.1.1", nullptr},          {"4294967296", nullptr},
        {" 1.2.3.4", nullptr},          {"-1.2.3.4", nullptr},
        {"1.2.3.256", nullptr},         {"1.16777216", nullptr},
    };
    for (const auto& c : cases) {
        std::optional<uint32_t> parsed = ParseAddressValue(c.text);
        if (c.address) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, Net(c.address)) << c.text;
            EXPECT_EQ(InetAddr(c.text), Net(c.address)) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
            EXPECT_EQ(InetAddr(c.text), kInaddrNone) << c.text;
        }
    }
    // This address has the same bits as kInaddrNone, so InetAddr cannot tell it from a failure. As
    // a mask it is valid, but only in dotted form: 0xffffffff is refused.
    EXPECT_EQ(InetAddr("255.255.255.255"), kInaddrNone);
    EXPECT_FALSE(ParseAddressValue("255.255.255.255").has_value());
    EXPECT_EQ(ParseMaskValue("255.255.255.255"), kInaddrNone);
    EXPECT_EQ(ParseMaskValue("255.255.255.0"), Net("255.255.255.0"));
    EXPECT_FALSE(ParseMaskValue("").has_value());
    EXPECT_FALSE(ParseMaskValue("0xffffffff").has_value());
    // What the exports write for an address that is not set is no refusal.
    for (const char* unset : {"", "255.255.255.255"})
        EXPECT_FALSE(IsRefusedAddressText(unset)) << unset;
    // The text for an unset address must match exactly; one trailing blank already makes it a
    // refusal.
    for (const char* refused : {"300.1.1.1", "=", "gw.example.com", "10.0.0.1x", "255.255.255.255 "})
        EXPECT_TRUE(IsRefusedAddressText(refused)) << refused;
    EXPECT_FALSE(IsRefusedAddressText("10.1"));
    EXPECT_EQ(FormatAddress(Net("192.0.2.17")), "192.0.2.17");
}

TEST(ValueParse, NumbersAsTheRuntimeReadsThem)
{
    EXPECT_EQ(ParseDecimal("25%"), 25);
    EXPECT_EQ(ParseDecimal("300sec."), 300);
    EXPECT_EQ(ParseDecimal("abc"), 0);
    EXPECT_EQ(ParseDecimal("99999999999"), 2147483647);

    EXPECT_EQ(ParseFlagValue("1"), 1u);
    EXPECT_EQ(ParseFlagValue("0"), 0u);
    EXPECT_FALSE(ParseFlagValue("2").has_value());
    // 4294967297 is 2^32 + 1 and would pass as 1 if it wrapped to 32 bits.
    EXPECT_FALSE(ParseFlagValue("4294967297").has_value());  // clamped, not wrapped

    // Only the low byte is compared with the limit: 257 becomes 1, 256 becomes 0 and -255 becomes
    // 1, whereas 2 exceeds the limit of 1.
    EXPECT_EQ(ParseSmallValue("257", 1), 1);
    EXPECT_EQ(ParseSmallValue("256", 0), 0);
    EXPECT_FALSE(ParseSmallValue("2", 1).has_value());
    EXPECT_EQ(ParseSmallValue("-255", 1), 1);

    EXPECT_EQ(ParseNumberValue("300 sec", 1, 300), 300u);
    EXPECT_FALSE(ParseNumberValue("0", 1, 300).has_value());
    EXPECT_FALSE(ParseNumberValue("-1", 0, 65535).has_value());
    EXPECT_EQ(ParseNumberValue("65535", 0, 65535), 65535u);

    // A value without digits is no number: refused, never read as 0.
    for (const char* none : {"", "=", " = 1", "x1", "-", "+ 1"}) {
        // The limits below admit the whole range, so only the missing digits can cause the
        // refusal. In "+ 1" the blank parts the sign from its digit.
        SCOPED_TRACE(none);
        EXPECT_FALSE(ParseDecimalNumber(none).has_value());
        EXPECT_FALSE(ParseFlagValue(none).has_value());
        EXPECT_FALSE(ParseSmallValue(none, 255).has_value());
        EXPECT_FALSE(ParseNumberValue(none, 0, 0xFFFFFFFF).has_value());
    }
    EXPECT_EQ(ParseDecimalNumber(" -7 sec"), -7);
    EXPECT_EQ(ParseDecimalNumber("99999999999"), 2147483647);

    EXPECT_EQ(ParseHexValue("3f"), 0x3Fu);
    EXPECT_EQ(ParseHexValue("107"), 0x107u);
    EXPECT_FALSE(ParseHexValue("zz").has_value());
    EXPECT_FALSE(ParseHexValue("").has_value());
}

// What of a device's VLAN list stays beside the lists a file gave the port and its PVID.
TEST(ValueParse, VidListWithout)
{
    // A VLAN goes if another list names it or if it is the PVID: in the second case 30 and 40 drop
    // out and 20 stays. Each VLAN kept is followed by a comma, even when the input had none at its
    // end.
    EXPECT_EQ(VidListWithout("20,30,", {"40,"}, 10), "20,30,");
    EXPECT_EQ(VidListWithout("20,30,40", {"", "30,44"}, 40), "20,");
    EXPECT_EQ(VidListWithout("10,20", {}, 10), "20,");
    EXPECT_EQ(VidListWithout("", {"20"}, 1), "");
}

}  // namespace
