/*
 * Checks the password rules on plain strings and one ServerInfo, with no window. Lengths are
 * counted in UTF-8 characters, while the record's fields are limited in bytes, so the copying
 * tests look at cuts, terminators and neighbouring bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "device/ServerInfo.h"
#include "dialogs/PasswordLogic.h"

TEST(PasswordLogic, ConfirmationMustMatchExactly)
{
    struct Case {
        const char* newPassword;
        const char* confirm;
        bool match;
    } cases[] = {
        {"secret", "secret", true},
        {"", "", true},  // both empty: accepted, two empty strings go on
        {"secret", "secret ", false},
        {" secret", "secret", false},
        {"Secret", "secret", false},
        {"secret", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordsMatch(c.newPassword, c.confirm), c.match) << '"' << c.confirm << '"';
}

TEST(PasswordLogic, CountsCharactersNotBytes)
{
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("abc"), 3u);
    EXPECT_EQ(Utf8Length("\xC3\xA9t\xC3\xA9"), 3u);           // "été"
    EXPECT_EQ(Utf8Length("\xEF\xBC\x9A"), 1u);                 // full-width colon
    EXPECT_EQ(TooLongMessage(16), "Enter no more than 16 characters.");
}

TEST(PasswordLogic, FieldCopyReplacesWholeAndNeverRunsPast)
{
    // The field has 8 bytes, so 7 bytes of text fit beside the terminator. "abcdef" plus a
    // two-byte character needs 8: the character is dropped whole, leaving 6 bytes, not 7.
    struct Case {
        std::string text;
        bool fits;
        std::string stored;
    } cases[] = {
        {"", true, ""},
        {"abc", true, "abc"},
        {"%s%n%d", true, "%s%n%d"},
        {std::string(7, 'x'), true, std::string(7, 'x')},
        {std::string(8, 'x'), false, std::string(7, 'x')},
        {"abcdef\xC3\xA9", false, "abcdef"},     // no half character at the end
        {"abcde\xC3\xA9", true, "abcde\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // Four extra bytes behind the field keep the 'Z' filler unless a copy runs past byte 7.
        char field[8 + 4];
        std::memset(field, 'Z', sizeof field);
        std::memcpy(field, "longold", 8);  // an older value filling the field
        EXPECT_EQ(CopyTextField(field, 8, c.text), c.fits) << c.text;
        EXPECT_EQ(std::string(field), c.stored);
        // The whole rest of the field must be zero, not just one terminator, or parts of "longold"
        // would remain.
        for (size_t i = c.stored.size(); i < 8; ++i)
            EXPECT_EQ(field[i], '\0') << "byte " << i << " of " << c.text;
        for (size_t i = 8; i < sizeof field; ++i)
            EXPECT_EQ(field[i], 'Z') << "byte " << i << " of " << c.text;
    }
}

TEST(PasswordLogic, WebCredentialsFitTheRecord)
{
    ServerInfo s;
    std::strcpy(s.webUser, "administrator12");
    std::strcpy(s.webPassword, "a-long-old-passwd1");
    EXPECT_TRUE(StoreWebCredentials(s, "root", "pw"));
    EXPECT_STREQ(s.webUser, "root");
    EXPECT_STREQ(s.webPassword, "pw");
    // Byte 5 held the 'i' of the older name. A copy that wrote only "root" and its terminator at
    // byte 4 would leave it there.
    EXPECT_EQ(s.webUser[5], '\0');  // nothing of the longer name behind

    // Texts of exactly the maximum length must be stored whole.
    EXPECT_TRUE(StoreWebCredentials(s, std::string(kWebUserMaxChars, 'u'), std::string(kWebPasswordMaxChars, 'p')));
    EXPECT_EQ(std::strlen(s.webUser), kWebUserMaxChars);
    EXPECT_EQ(std::strlen(s.webPassword), kWebPasswordMaxChars);

    // dns1 serves as a witness: the overlong texts below are cut to the maximum and must not spill
    // into it.
    uint32_t dns1Before = s.dns1 = 0x01020304;
    EXPECT_FALSE(StoreWebCredentials(s, std::string(40, 'u'), std::string(40, 'p')));
    EXPECT_EQ(std::strlen(s.webUser), kWebUserMaxChars);
    EXPECT_EQ(std::strlen(s.webPassword), kWebPasswordMaxChars);
    EXPECT_EQ(s.dns1, dns1Before);
}
