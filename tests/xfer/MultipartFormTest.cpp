// The multipart upload form: fixed boundary and closing text, the part headers
// of both senders, the authorization header, and file names that would break
// the header line.
#include <gtest/gtest.h>

#include "device/MultipartForm.h"

// Both sides are compared as whole strings, so a changed dash, space or line break in the framing
// fails here.
TEST(MultipartForm, FramingIsByteExact)
{
    const std::string boundary = std::string(29, '-') + "7d7271f202c6";
    EXPECT_EQ(kFormBoundary, boundary);
    EXPECT_EQ(kFormClosing, boundary + "--\r\n\r\n");
    EXPECT_EQ(kFormContentType, "Content-Type: multipart/form-data; boundary=" + boundary);
    EXPECT_EQ(ConfigUploadPartHead(),
              boundary +
                  "\r\nContent-Disposition: form-data; name=\"uploadfile\"; Content-Type: "
                  "application/octet-stream\r\n\r\n");
    std::string head = ConfigUploadPartHead();
    EXPECT_EQ(MultipartBody(head, ""), head + boundary + "--\r\n\r\n");
    // The explicit length 4 keeps the zero byte, where a plain C string would end after "a". The
    // contents must come through unchanged, with the closing boundary directly after their last
    // byte.
    EXPECT_EQ(MultipartBody(head, std::string("a\0\nb", 4)),
              head + std::string("a\0\nb", 4) + boundary + "--\r\n\r\n");
}

TEST(MultipartForm, BasicAuthorization)
{
    EXPECT_EQ(BasicAuthorizationHeader("admin", "1234"), "Authorization: Basic YWRtaW46MTIzNA==");
    // Empty credentials still encode the separating colon, and that one byte gives "Og==".
    EXPECT_EQ(BasicAuthorizationHeader("", ""), "Authorization: Basic Og==");
    // Only the encoded form reaches the header, so the line break in the password cannot end the
    // line. "root:pa:ss\r\n" is 12 bytes, hence 16 characters without padding.
    EXPECT_EQ(BasicAuthorizationHeader("root", "pa:ss\r\n"), "Authorization: Basic cm9vdDpwYTpzcw0K");
}

// The name is what follows the last slash, so "/tmp/dir/" leaves an empty one and is refused like
// a null path. Quotes, backslashes and control characters are refused rather than escaped; a
// space, apostrophe, semicolon or equals sign passes, as the name stands in double quotes.
TEST(MultipartForm, FirmwareFileNameIsTheBaseNameAndCannotBreakTheHeader)
{
    const std::string boundary = std::string(kFormBoundary);
    const struct {
        const char* path;
        const char* expectedName;  // nullptr: refused
    } cases[] = {
        {"/home/op/images/kamio v2.rom", "kamio v2.rom"},
        {"kamio.rom", "kamio.rom"},
        {"/tmp/odd'name;x=1.rom", "odd'name;x=1.rom"},
        {"/tmp/a\"b.rom", nullptr},
        {"/tmp/a\r\nX-Evil: 1.rom", nullptr},
        {"/tmp/a\nb.rom", nullptr},
        {"/tmp/a\\b.rom", nullptr},
        {"/tmp/tab\there.rom", nullptr},
        {"/tmp/dir/", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        std::string head = "untouched";
        bool ok = FirmwareUploadPartHead(c.path, &head);
        if (!c.expectedName) {
            EXPECT_FALSE(ok);
            // A refusal must leave the caller's string as it was.
            EXPECT_EQ(head, "untouched");
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(head, boundary + "\r\nContent-Disposition: form-data; name=\"uploadfile\"; filename=\"" +
                            c.expectedName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n");
    }
}
