#include "device/MultipartForm.h"

#include <cstring>
#include <memory>

#include "device/Base64.h"

namespace {

std::string FirstLine()
{
    return std::string(kFormBoundary) + "\r\n";
}

}  // namespace

std::string ConfigUploadPartHead()
{
    return FirstLine() +
           "Content-Disposition: form-data; name=\"uploadfile\"; Content-Type: "
           "application/octet-stream\r\n\r\n";
}

bool FirmwareUploadPartHead(const char* path, std::string* head)
{
    if (!path)
        return false;
    const char* slash = std::strrchr(path, '/');
    std::string_view name = slash ? slash + 1 : path;
    if (name.empty())
        return false;
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7F || ch == '"' || ch == '\\')
            return false;
    *head = FirstLine() + "Content-Disposition: form-data; name=\"uploadfile\"; filename=\"" +
            std::string(name) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    return true;
}

std::string BasicAuthorizationHeader(const char* user, const char* password)
{
    std::string pair = std::string(user ? user : "") + ":" + (password ? password : "");
    std::unique_ptr<char[]> encoded(Base64Encode(pair.c_str()));
    std::string header = "Authorization: Basic " + std::string(encoded.get());
    explicit_bzero(pair.data(), pair.size());
    explicit_bzero(encoded.get(), std::strlen(encoded.get()));
    return header;
}

std::string MultipartBody(std::string_view head, std::string_view file)
{
    std::string body;
    body.reserve(head.size() + file.size() + kFormClosing.size());
    body.append(head);
    body.append(file);
    body.append(kFormClosing);
    return body;
}
