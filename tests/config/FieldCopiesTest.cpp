/*
 * Runs the fixed-width field copies on buffers with guard bytes around them and checks the bytes
 * they leave, so a missing fill, a wrong cut or a stray write fails a test. Each Field starts out
 * full of the pattern, a copy writes at data(), and inside() and GuardsIntact() then read the
 * outcome. Some copies fill exactly the field's width and may leave no terminator; others are
 * given one byte more than the source field for a closing NUL. Copies with a Dup name are held to
 * the same results as their plain counterparts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/FieldCopies.h"

namespace {

// A stray byte shows only if it differs from this value, so no test text may contain it.
constexpr char kPattern = '\xA5';
constexpr size_t kGuard = 8;  // pattern bytes on each side of a field

// A field of `width` bytes between guard bytes, all pattern-filled, so any byte
// written outside the field shows.
struct Field {
    // For a width of 30 the string holds 46 bytes: guards at 0 to 7, the field at 8 to 37, guards
    // at 38 to 45.
    explicit Field(size_t width) : width(width), bytes(width + 2 * kGuard, kPattern) {}
    char* data() { return bytes.data() + kGuard; }
    // Returns the full width, NULs and leftover pattern included, so a comparison also catches
    // bytes that a copy failed to write.
    std::string inside() const { return bytes.substr(kGuard, width); }
    // Bytes directly behind the field that may change are passed as after; the tail check starts
    // beyond them. The default of 0 checks all 8 trailing guards.
    bool GuardsIntact(size_t after = 0) const
    {
        for (size_t i = 0; i < kGuard; ++i)
            if (bytes[i] != kPattern)
                return false;
        for (size_t i = kGuard + width + after; i < bytes.size(); ++i)
            if (bytes[i] != kPattern)
                return false;
        return true;
    }
    size_t width;
    std::string bytes;
};

// Built from a count, because a literal of NULs would end at its first one when converted to
// std::string.
std::string Nuls(size_t n) { return std::string(n, '\0'); }

struct TrimCase {
    size_t width;
    std::string text;
    std::string field;  // the width bytes afterwards
};

TEST(FieldCopies, TrimmedCopiesStayInsideTheField)
{
    // Only trailing blanks go: the fourth text keeps its two leading ones, leaving 16 characters
    // and 14 NULs. A text of the full width or longer fills the field and leaves no terminator, so
    // readers must go by the width.
    const TrimCase cases[] = {
        {30, "abc", "abc" + Nuls(27)},
        {30, std::string(30, 'x'), std::string(30, 'x')},
        {30, std::string(40, 'y'), std::string(30, 'y')},
        {30, "  lead and trail  ", "  lead and trail" + Nuls(14)},
        {45, std::string(45, ' '), Nuls(45)},
        {45, "ab" + std::string(43, ' '), "ab" + Nuls(43)},
        {80, "Hall 3, rack 12 \xE9", "Hall 3, rack 12 \xE9" + Nuls(63)},
        {80, "", Nuls(80)},
    };
    for (const TrimCase& c : cases) {
        Field field(c.width);
        CopyTrimmed(field.data(), c.text.c_str(), c.width);
        EXPECT_EQ(field.inside(), c.field) << c.text;
        EXPECT_TRUE(field.GuardsIntact()) << c.text;
    }
    Field f30(30), f45(45), f80(80);
    CopyTrimmed30(f30.data(), "a");
    CopyTrimmed45(f45.data(), "b");
    CopyTrimmed80(f80.data(), "c");
    EXPECT_EQ(f30.inside(), "a" + Nuls(29));
    EXPECT_EQ(f45.inside(), "b" + Nuls(44));
    EXPECT_EQ(f80.inside(), "c" + Nuls(79));
    EXPECT_TRUE(f30.GuardsIntact() && f45.GuardsIntact() && f80.GuardsIntact());
}

TEST(FieldCopies, SourceIsNeverReadPastItsTerminator)
{
    // A 4-byte buffer at the very end of a heap block: reading past it is caught by
    // the sanitizer build, and the result must not depend on what follows.
    std::unique_ptr<char[]> shortText(new char[4]{'a', 'b', 'c', '\0'});
    Field field(80);
    CopyTrimmed80(field.data(), shortText.get());
    EXPECT_EQ(field.inside(), "abc" + Nuls(77));
    Field blank(16);
    CopyBlankPadded16(blank.data(), shortText.get());
    EXPECT_EQ(blank.inside(), "abc" + std::string(13, ' '));
    Field string32(32);
    CopyString30To32(string32.data(), shortText.get());
    EXPECT_EQ(string32.inside(), "abc" + Nuls(29));
}

TEST(FieldCopies, NulPaddedCopiesTerminate)
{
    // The first 30 bytes are the field: 4 letters, a NUL, 8 letters and 17 z. The q bytes lie
    // beyond it. Everything after the NUL must come out as NULs, so old record contents do not
    // leak into the result.
    std::string record = "name" + std::string(1, '\0') + "leftover" + std::string(17, 'z') +
                         std::string(50, 'q');
    Field out(31);
    CopyNulPadded30(out.data(), record.data());
    EXPECT_EQ(out.inside(), "name" + Nuls(27));
    EXPECT_TRUE(out.GuardsIntact());

    // With all 45 bytes used, the terminator has to come from the copy itself; taking byte 45 from
    // the source would put the a of "after" there.
    std::string full(45, 'p');
    full += "after";
    Field out46(46);
    CopyNulPadded45(out46.data(), full.data());
    EXPECT_EQ(out46.inside(), std::string(45, 'p') + Nuls(1));
    EXPECT_TRUE(out46.GuardsIntact());

    std::string eighty(80, 'L');
    Field out81(81);
    CopyNulPadded80(out81.data(), eighty.data());
    EXPECT_EQ(out81.inside(), eighty + Nuls(1));
    Field dup(31);
    CopyNulPadded30Dup(dup.data(), record.data());
    EXPECT_EQ(dup.inside(), out.inside());
}

TEST(FieldCopies, SixteenByteTexts)
{
    struct Case {
        std::string field;  // 16 bytes as in the record
        std::string text;   // CopyTrimmed16 result
    } trimmed[] = {
        {"admin" + std::string(11, ' '), "admin"},
        {std::string(16, 'u'), std::string(16, 'u')},
        {std::string(16, ' '), ""},
        {"ab cd" + Nuls(11), "ab cd"},
        {"ad" + Nuls(1) + "min" + std::string(10, ' '), "ad"},
        // The trailing blanks are found from byte 15 down, not after the first NUL.
        {std::string("]\x96 \0!r", 6) + std::string(10, 'q'), "]\x96 "},
        {"ab " + Nuls(1) + "cd" + std::string(10, ' '), "ab "},
        {"ab " + Nuls(13), "ab"},
    };
    for (const Case& c : trimmed) {
        Field out(17);
        // The scan from the end passes over NULs as well as blanks, so "ab " followed by 13 NULs
        // gives "ab". With "cd" behind the NUL it stops at the d, and the blank in front of the
        // NUL stays.
        CopyTrimmed16(out.data(), c.field.data());
        EXPECT_STREQ(out.data(), c.text.c_str()) << c.field;
        EXPECT_TRUE(out.GuardsIntact()) << c.field;
        Field dup(17);
        CopyTrimmed16Dup(dup.data(), c.field.data());
        // Compares all 17 bytes, beyond what EXPECT_STREQ sees. Both fields start with the same
        // pattern, so bytes left unwritten must agree too.
        EXPECT_EQ(dup.inside(), out.inside());
    }

    struct PadCase {
        std::string text;
        std::string field;
    } padded[] = {
        {"admin", "admin" + std::string(11, ' ')},
        {"operator", "operator" + std::string(8, ' ')},
        {std::string(20, 'k'), std::string(16, 'k')},
        {"", std::string(16, ' ')},
    };
    for (const PadCase& c : padded) {
        Field field(16);
        // The field gets blanks and no NUL: "admin" is followed by 11 blanks, and 20 characters
        // are cut to 16.
        CopyBlankPadded16(field.data(), c.text.c_str());
        EXPECT_EQ(field.inside(), c.field) << c.text;
        EXPECT_TRUE(field.GuardsIntact()) << c.text;
        Field dup(16);
        CopyBlankPadded16Dup(dup.data(), c.text.c_str());
        EXPECT_EQ(dup.inside(), c.field);
    }
}

TEST(FieldCopies, StringInto32ByteField)
{
    Field field(32);
    // At most 30 characters are taken, so the last two bytes of the 32 stay NUL even for a text of
    // 40.
    CopyString30To32(field.data(), std::string(40, 'n').c_str());
    EXPECT_EQ(field.inside(), std::string(30, 'n') + Nuls(2));
    EXPECT_TRUE(field.GuardsIntact());
    Field blanks(32);
    CopyString30To32(blanks.data(), "abc  ");
    EXPECT_EQ(blanks.inside(), "abc  " + Nuls(27));  // trailing blanks stay
}

}  // namespace
