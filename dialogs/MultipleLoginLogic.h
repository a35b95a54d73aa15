// The multiple-login grid's rules as plain values: the rows' clear texts, the
// masked password cell, "Apply All" and which grid column a point falls in.
#pragma once
#include <string>
#include <vector>

// One row's clear texts; the grid shows the password only masked.
struct LoginRow {
    std::string user = "admin";
    std::string password;
};

// One "*" per character of a UTF-8 text; the empty text gives an empty cell.
std::string MaskedPassword(const std::string& password);

// "Apply All": every row gets the selected row's texts; with no row selected
// (-1, or a row that does not exist) no row changes, so a stray press never
// empties what the user typed.
void ApplyToAllRows(std::vector<LoginRow>& rows, int selectedRow);

// The column under x (0 at the grid's left edge, already scrolled), or -1.
int ColumnAtX(const std::vector<int>& widths, int x);

// The grid's columns: IP Address, MAC Address, Username, Password.
enum LoginColumn { kLoginIp, kLoginMac, kLoginUser, kLoginPassword, kLoginColumnCount };
