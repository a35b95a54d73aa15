#include <gtest/gtest.h>

#include "dialogs/MultipleLoginLogic.h"

TEST(MultipleLoginLogic, PasswordCellShowsOneStarPerCharacter)
{
    EXPECT_EQ(MaskedPassword(""), "");
    EXPECT_EQ(MaskedPassword("abc"), "***");
    EXPECT_EQ(MaskedPassword("%s%"), "***");
    EXPECT_EQ(MaskedPassword("p\xC3\xA4ss"), "****");
}

TEST(MultipleLoginLogic, ApplyAllCopiesTheSelectedRowOrEmpties)
{
    std::vector<LoginRow> start = {{"admin", "one"}, {"root", "two"}, {"admin", ""}};
    struct Case {
        int selected;
        LoginRow expected;
    } cases[] = {
        {0, {"admin", "one"}},
        {1, {"root", "two"}},
        {2, {"admin", ""}},
        {-1, {"", ""}},
        {3, {"", ""}},
    };
    for (const Case& c : cases) {
        std::vector<LoginRow> rows = start;
        ApplyToAllRows(rows, c.selected);
        ASSERT_EQ(rows.size(), start.size());
        for (const LoginRow& row : rows) {
            EXPECT_EQ(row.user, c.expected.user) << c.selected;
            EXPECT_EQ(row.password, c.expected.password) << c.selected;
        }
    }
    std::vector<LoginRow> none;
    ApplyToAllRows(none, 0);
    EXPECT_TRUE(none.empty());
}

TEST(MultipleLoginLogic, ColumnUnderAPoint)
{
    const std::vector<int> widths = {100, 130, 100, 100};
    struct Case {
        int x, column;
    } cases[] = {{-1, -1}, {0, 0}, {99, 0}, {100, 1}, {229, 1}, {230, 2}, {330, 3}, {429, 3}, {430, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ColumnAtX(widths, c.x), c.column) << c.x;
    EXPECT_EQ(LoginRow{}.user, "admin");
    EXPECT_EQ(LoginRow{}.password, "");
}
