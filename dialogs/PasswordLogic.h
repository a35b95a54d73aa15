// Text rules of the password and login dialogs, and the one bounded copy of
// typed credentials into a device record. Texts are UTF-8 bytes here.
#pragma once
#include <cstddef>
#include <string>

struct ServerInfo;

// The switch account's password: what ServerInfo.password holds without its NUL.
inline constexpr size_t kPasswordMaxChars = 16;
// The web credentials' fields without their NULs (ServerInfo.webUser, .webPassword).
inline constexpr size_t kWebUserMaxChars = 15;
inline constexpr size_t kWebPasswordMaxChars = 18;

// Characters of a UTF-8 text (continuation bytes are not counted).
size_t Utf8Length(const std::string& text);

// The class library's refusal of a text longer than maxChars.
std::string TooLongMessage(size_t maxChars);  // "Enter no more than 16 characters."

// Exact comparison: case-sensitive, byte for byte, no trimming.
bool PasswordsMatch(const std::string& newPassword, const std::string& confirmPassword);

// Copies text into a NUL-terminated field of capacity bytes (NUL included),
// cut at a character boundary when it does not fit; the rest of the field is
// zeroed so nothing of an earlier, longer value stays. True when it fit whole.
bool CopyTextField(char* field, size_t capacity, const std::string& text);

// Replaces the record's web user name and password whole. True when both fit.
bool StoreWebCredentials(ServerInfo& record, const std::string& user, const std::string& password);
