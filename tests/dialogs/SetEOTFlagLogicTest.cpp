/*
 * Checks how typed burn hours are parsed and which message each refusal shows.
 */
#include <gtest/gtest.h>

#include "dialogs/SetEOTFlagLogic.h"

TEST(SetEOTFlagLogic, BurnHoursAreAnIntegerFrom1To255)
{
    using E = BurnHoursError;
    // Blanks around the number, a plus sign and leading zeros are accepted. Twenty nines exceed 64
    // bits yet count as out of range, not as a non-integer. The last text holds a null byte after
    // "12"; its literal is split so that "\0" and "3" are not read as one octal escape.
    struct Case {
        std::string text;
        E error;
        int value;
    } cases[] = {
        {"1", E::None, 1},         {"255", E::None, 255},     {"24", E::None, 24},
        {" 40\t", E::None, 40},    {"+12", E::None, 12},      {"007", E::None, 7},
        {"0", E::OutOfRange, 0},   {"256", E::OutOfRange, 0}, {"-1", E::OutOfRange, 0},
        {"99999999999999999999", E::OutOfRange, 0},
        {"", E::NotInteger, 0},    {"  ", E::NotInteger, 0},  {"abc", E::NotInteger, 0},
        {"12h", E::NotInteger, 0}, {"1 2", E::NotInteger, 0}, {"-", E::NotInteger, 0},
        {"0x10", E::NotInteger, 0}, {"1.5", E::NotInteger, 0},
        {std::string("12\0" "3", 4), E::NotInteger, 0},
    };
    for (const Case& c : cases) {
        BurnHoursEntry entry = ParseBurnHours(c.text);
        EXPECT_EQ(entry.error, c.error) << '"' << c.text << '"';
        // The value is compared only for accepted texts.
        if (c.error == E::None) {
            EXPECT_EQ(entry.value, c.value) << c.text;
        }
    }
}

TEST(SetEOTFlagLogic, RefusalTexts)
{
    EXPECT_EQ(BurnHoursMessage(BurnHoursError::NotInteger), "Please enter an integer.");
    EXPECT_EQ(BurnHoursMessage(BurnHoursError::OutOfRange), "Please enter an integer between 1 and 255.");
}
