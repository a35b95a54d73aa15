#include "dialogs/PasswordLogic.h"

#include <cstring>

#include "device/ServerInfo.h"

size_t Utf8Length(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string TooLongMessage(size_t maxChars)
{
    return "Enter no more than " + std::to_string(maxChars) + " characters.";
}

bool PasswordsMatch(const std::string& newPassword, const std::string& confirmPassword)
{
    return newPassword == confirmPassword;
}

bool CopyTextField(char* field, size_t capacity, const std::string& text)
{
    if (capacity == 0)
        return text.empty();
    size_t n = text.size();
    if (n > capacity - 1) {
        n = capacity - 1;
        // Never leave half a character behind.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), n);
    return n == text.size();
}

bool StoreWebCredentials(ServerInfo& record, const std::string& user, const std::string& password)
{
    bool userFits = CopyTextField(record.webUser, sizeof record.webUser, user);
    bool passwordFits = CopyTextField(record.webPassword, sizeof record.webPassword, password);
    return userFits && passwordFits;
}
