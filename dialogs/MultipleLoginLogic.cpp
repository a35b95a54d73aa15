#include "dialogs/MultipleLoginLogic.h"

#include "dialogs/PasswordLogic.h"

std::string MaskedPassword(const std::string& password)
{
    return std::string(Utf8Length(password), '*');
}

void ApplyToAllRows(std::vector<LoginRow>& rows, int selectedRow)
{
    if (selectedRow < 0 || selectedRow >= int(rows.size()))
        return;
    LoginRow chosen = rows[size_t(selectedRow)];
    for (LoginRow& row : rows)
        row = chosen;
}

int ColumnAtX(const std::vector<int>& widths, int x)
{
    if (x < 0)
        return -1;
    int left = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        if (x < left + widths[c])
            return int(c);
        left += widths[c];
    }
    return -1;
}
