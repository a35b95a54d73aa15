/*
 * Checks the plain functions behind a login grid, with no window: masking a password, copying one
 * row over the others, and finding the column at a horizontal position.
 */
#include <gtest/gtest.h>

#include "dialogs/MultipleLoginLogic.h"

TEST(MultipleLoginLogic, PasswordCellShowsOneStarPerCharacter)
{
    EXPECT_EQ(MaskedPassword(""), "");
    EXPECT_EQ(MaskedPassword("abc"), "***");
    EXPECT_EQ(MaskedPassword("%s%"), "***");
    // The bytes C3 A4 are one UTF-8 character, so five bytes give four stars.
    EXPECT_EQ(MaskedPassword("p\xC3\xA4ss"), "****");
}

TEST(MultipleLoginLogic, ApplyAllCopiesTheSelectedRowOrChangesNothing)
{
    const std::vector<LoginRow> start = {{"admin", "one"}, {"root", "two"}, {"admin", ""}};
    auto all = [&](const LoginRow& row) { return std::vector<LoginRow>(start.size(), row); };
    struct Case {
        int selected;
        std::vector<LoginRow> expected;
    } cases[] = {
        {0, all({"admin", "one"})},
        {1, all({"root", "two"})},
        {2, all({"admin", ""})},
        {-1, start},  // no row selected
        {3, start},   // a row that does not exist
    };
    for (const Case& c : cases) {
        // ApplyToAllRows works in place, so each case starts from a fresh copy.
        std::vector<LoginRow> rows = start;
        ApplyToAllRows(rows, c.selected);
        ASSERT_EQ(rows.size(), start.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].user, c.expected[i].user) << c.selected << " row " << i;
            EXPECT_EQ(rows[i].password, c.expected[i].password) << c.selected << " row " << i;
        }
    }
    // With no rows, even index 0 is out of range and must add nothing.
    std::vector<LoginRow> none;
    ApplyToAllRows(none, 0);
    EXPECT_TRUE(none.empty());
}

TEST(MultipleLoginLogic, ColumnUnderAPoint)
{
    // The columns start at 0, 100, 230 and 330. A column owns its left edge: 229 is still column
    // 1, 230 is column 2, and 430 lies past the last one.
    const std::vector<int> widths = {100, 130, 100, 100};
    struct Case {
        int x, column;
    } cases[] = {{-1, -1}, {0, 0}, {99, 0}, {100, 1}, {229, 1}, {230, 2}, {330, 3}, {429, 3}, {430, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ColumnAtX(widths, c.x), c.column) << c.x;
    EXPECT_EQ(LoginRow{}.user, "admin");
    EXPECT_EQ(LoginRow{}.password, "");
}
