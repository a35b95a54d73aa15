// The multipart upload form that the video servers' upload pages take: a fixed
// boundary, one part, and a closing text directly after the file's last byte.
// Shared by the configuration upload and the firmware upload.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// 29 hyphens and 7d7271f202c6.
inline constexpr std::string_view kFormBoundary = "-----------------------------7d7271f202c6";
inline constexpr std::string_view kFormContentType =
    "Content-Type: multipart/form-data; boundary=-----------------------------7d7271f202c6";
// The boundary, two hyphens, CR LF, CR LF: 47 bytes.
inline constexpr std::string_view kFormClosing =
    "-----------------------------7d7271f202c6--\r\n\r\n";
static_assert(kFormBoundary.size() == 41 && kFormClosing.size() == 47);

// The body's first line and the part header of the configuration upload: one
// line with both the disposition and the type, no file name, then the empty line.
std::string ConfigUploadPartHead();

// The same for the firmware upload: the disposition with the field name and the
// file's base name, then a separate content type line and the empty line.
// false (and *head untouched) when the base name is empty or holds a double
// quote, a backslash or a control character, any of which would break the
// header line: such a file is refused rather than renamed behind the user's back.
bool FirmwareUploadPartHead(const char* path, std::string* head);

// "Authorization: Basic " and the base64 of "user:password".
std::string BasicAuthorizationHeader(const char* user, const char* password);

// The whole body: head, the file's bytes unchanged, the closing text.
std::string MultipartBody(std::string_view head, std::string_view file);
