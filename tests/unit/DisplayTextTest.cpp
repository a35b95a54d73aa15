// Device texts and file names for the window: decoded as UTF-8 or Latin-1, and
// shown without anything that moves, hides or reorders the text around them.
#include <gtest/gtest.h>

#include <string>

#include "platform/DisplayText.h"

namespace {
struct DisplayCase {
    const char* what;
    std::string bytes;
    std::string shown;    // DisplayText
    std::string decoded;  // DecodedText
};

const DisplayCase kCases[] = {
    {"plain ASCII", "core-7 Hall 3", "core-7 Hall 3", "core-7 Hall 3"},
    {"empty", "", "", ""},
    {"TAB, LF, CR and BEL", "tab\there\nnl\rcr\x07" "bel", "tab\\there\\nnl\\rcr\\x07bel",
     "tab\there\nnl\rcr\x07" "bel"},
    {"escape sequence, DEL", "\x1B[2Jx\x7F", "\\x1B[2Jx\\x7F", "\x1B[2Jx\x7F"},
    {"NUL inside", std::string("a\0b", 3), "a\\x00b", std::string("a\0b", 3)},
    {"UTF-8 kept", "Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC", "Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC",
     "Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC"},
    {"four-byte UTF-8 kept", "\xF0\x9F\x93\xB7 cam", "\xF0\x9F\x93\xB7 cam", "\xF0\x9F\x93\xB7 cam"},
    {"Latin-1 when not UTF-8", "Z\xFCrich", "Z\xC3\xBCrich", "Z\xC3\xBCrich"},
    {"Latin-1 C1 control", "a\x85" "b\xE9", "a\\x85b\xC3\xA9", "a\xC2\x85" "b\xC3\xA9"},
    {"UTF-8 C1 control", "a\xC2\x85" "b", "a\\x85b", "a\xC2\x85" "b"},
    {"overlong UTF-8 is Latin-1", "\xC0\xAF", "\xC3\x80\xC2\xAF", "\xC3\x80\xC2\xAF"},
    {"UTF-16 surrogate is Latin-1", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
    {"cut UTF-8 is Latin-1", "ab\xE6\x9D", "ab\xC3\xA6\\x9D", "ab\xC3\xA6\xC2\x9D"},
    {"right-to-left override", "\xE2\x80\xAE" "evil.exe name", "\\u202Eevil.exe name",
     "\xE2\x80\xAE" "evil.exe name"},
    {"embeddings and pop", "\xE2\x80\xAA" "a\xE2\x80\xAB" "b\xE2\x80\xAC" "c\xE2\x80\xAD",
     "\\u202Aa\\u202Bb\\u202Cc\\u202D", "\xE2\x80\xAA" "a\xE2\x80\xAB" "b\xE2\x80\xAC" "c\xE2\x80\xAD"},
    {"isolates", "\xE2\x81\xA6" "a\xE2\x81\xA7" "b\xE2\x81\xA8" "c\xE2\x81\xA9", "\\u2066a\\u2067b\\u2068c\\u2069",
     "\xE2\x81\xA6" "a\xE2\x81\xA7" "b\xE2\x81\xA8" "c\xE2\x81\xA9"},
    {"marks", "\xE2\x80\x8E" "a\xE2\x80\x8F" "b\xD8\x9C", "\\u200Ea\\u200Fb\\u061C",
     "\xE2\x80\x8E" "a\xE2\x80\x8F" "b\xD8\x9C"},
    {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029",
     "a\xE2\x80\xA8" "b\xE2\x80\xA9"},
    {"right-to-left letters kept", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
     "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    {"backslash as it is", "DOM\\user", "DOM\\user", "DOM\\user"},
};
}  // namespace

TEST(DisplayText, TableOfTexts)
{
    for (const DisplayCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DisplayText(c.bytes), c.shown);
        EXPECT_EQ(DecodedText(c.bytes), c.decoded);
    }
}

// Whatever the bytes, what is shown holds no byte below 0x20 and no DEL.
TEST(DisplayText, EveryByteValueShowsAsOneLine)
{
    for (int b = 0; b < 256; ++b) {
        const std::string shown = DisplayText(std::string(1, char(b)) + "x");
        SCOPED_TRACE(b);
        for (char c : shown)
            EXPECT_FALSE(uint8_t(c) < 0x20 || c == 0x7F);
        EXPECT_EQ(shown.back(), 'x');
    }
}
