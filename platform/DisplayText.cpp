#include "platform/DisplayText.h"

#include <cstdint>
#include <cstdio>

namespace {

// The code point of a valid UTF-8 sequence at text[*at], which advances past
// it; false (at unchanged) for a malformed, overlong or surrogate sequence and
// anything past U+10FFFF.
bool NextUtf8(const std::string& text, size_t* at, uint32_t* code)
{
    const auto byte = [&](size_t k) { return uint8_t(text[k]); };
    const size_t i = *at;
    const uint8_t lead = byte(i);
    size_t length;
    uint32_t c, least;
    if (lead < 0x80) {
        *code = lead;
        *at = i + 1;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (i + length > text.size())
        return false;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    *code = c;
    *at = i + length;
    return true;
}

bool ValidUtf8(const std::string& text)
{
    uint32_t code;
    for (size_t at = 0; at < text.size();)
        if (!NextUtf8(text, &at, &code))
            return false;
    return true;
}

void PutUtf8(uint32_t c, std::string& out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Characters that act on the text around them instead of showing.
bool MovesText(uint32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void PutShown(uint32_t c, std::string& out)
{
    char escape[12];
    switch (c) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(c));
        out += escape;
    } else if (MovesText(c)) {
        std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
        out += escape;
    } else {
        PutUtf8(c, out);
    }
}

}  // namespace

std::string DecodedText(const std::string& bytes)
{
    if (ValidUtf8(bytes))
        return bytes;
    std::string out;
    for (char b : bytes)
        PutUtf8(uint8_t(b), out);
    return out;
}

std::string DisplayText(const std::string& bytes)
{
    const bool utf8 = ValidUtf8(bytes);
    std::string out;
    uint32_t code;
    for (size_t at = 0; at < bytes.size();) {
        if (utf8)
            NextUtf8(bytes, &at, &code);
        else
            code = uint8_t(bytes[at++]);
        PutShown(code, out);
    }
    return out;
}
