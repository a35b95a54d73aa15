#include "config/ValueParse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Long32.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One part of an inet_addr text; false when it has no digit or exceeds 32 bits.
bool ParsePart(const char*& p, uint64_t& value)
{
    int base = 10;
    if (p[0] == '0') {
        if (p[1] == 'x' || p[1] == 'X') {
            base = 16;
            p += 2;
        } else {
            base = 8;
        }
    }
    const char* digits = p;
    value = 0;
    for (;; ++p) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            break;
        if (d >= base)
            return false;
        value = value * base + d;
        if (value > 0xFFFFFFFFu)
            return false;
    }
    // "0x" alone is no number; a lone "0" is the octal zero.
    return p != digits || base == 8;
}

}  // namespace

uint32_t InetAddr(const char* text)
{
    if (!text)
        return kInaddrNone;
    const char* p = text;
    uint64_t parts[4];
    int count = 0;
    for (;;) {
        if (*p < '0' || *p > '9')
            return kInaddrNone;
        if (!ParsePart(p, parts[count]))
            return kInaddrNone;
        ++count;
        if (*p != '.')
            break;
        if (count == 4)
            return kInaddrNone;
        ++p;
    }
    if (*p != '\0' && !IsSpace(*p))
        return kInaddrNone;
    uint64_t host = 0;
    switch (count) {
    case 1:
        host = parts[0];
        break;
    case 2:
        if (parts[0] > 0xFF || parts[1] > 0xFFFFFF)
            return kInaddrNone;
        host = (parts[0] << 24) | parts[1];
        break;
    case 3:
        if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF)
            return kInaddrNone;
        host = (parts[0] << 24) | (parts[1] << 16) | parts[2];
        break;
    default:
        for (int i = 0; i < 4; ++i)
            if (parts[i] > 0xFF)
                return kInaddrNone;
        host = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
        break;
    }
    // Network order in memory: the first octet in the first byte.
    uint8_t bytes[4] = {uint8_t(host >> 24), uint8_t(host >> 16), uint8_t(host >> 8), uint8_t(host)};
    uint32_t address;
    std::memcpy(&address, bytes, 4);
    return address;
}

std::optional<uint32_t> ParseAddressValue(const char* value)
{
    uint32_t address = InetAddr(value);
    if (address == kInaddrNone)
        return std::nullopt;
    return address;
}

std::optional<uint32_t> ParseMaskValue(const char* value)
{
    if (value && std::strcmp(value, "255.255.255.255") == 0)
        return kInaddrNone;
    return ParseAddressValue(value);
}

bool IsRefusedAddressText(const char* value)
{
    return value && *value && InetAddr(value) == kInaddrNone && std::strcmp(value, "255.255.255.255") != 0;
}

int32_t ParseDecimal(const char* value)
{
    return Atol32(value);
}

std::optional<int32_t> ParseDecimalNumber(const char* value)
{
    int32_t scanned = 0;
    if (!value || !ScanDec32(value, &scanned))
        return std::nullopt;
    return Atol32(value);
}

std::optional<uint32_t> ParseFlagValue(const char* value)
{
    std::optional<int32_t> flag = ParseDecimalNumber(value);
    if (!flag || (*flag != 0 && *flag != 1))
        return std::nullopt;
    return uint32_t(*flag);
}

std::optional<uint8_t> ParseSmallValue(const char* value, uint8_t max)
{
    std::optional<int32_t> number = ParseDecimalNumber(value);
    if (!number)
        return std::nullopt;
    uint8_t low = uint8_t(uint32_t(*number) & 0xFF);
    if (low > max)
        return std::nullopt;
    return low;
}

std::optional<uint32_t> ParseNumberValue(const char* value, uint32_t lo, uint32_t hi)
{
    std::optional<int32_t> parsed = ParseDecimalNumber(value);
    if (!parsed)
        return std::nullopt;
    uint32_t number = uint32_t(*parsed);
    if (number < lo || number > hi)
        return std::nullopt;
    return number;
}

std::optional<uint32_t> ParseHexValue(const char* value)
{
    uint32_t hex = 0;
    if (!ScanHex32(value, &hex))
        return std::nullopt;
    return hex;
}

namespace {

// The numbers of a comma-separated list, each read as atoi reads it.
std::vector<int> ListNumbers(const std::string& text)
{
    std::vector<int> numbers;
    for (size_t at = 0; at < text.size();) {
        numbers.push_back(ParseDecimal(text.c_str() + at));
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return numbers;
}

}  // namespace

std::string VidListWithout(const std::string& list, std::initializer_list<std::string> taken, int pvid)
{
    std::vector<int> excluded{pvid};
    for (const std::string& other : taken)
        for (int vid : ListNumbers(other))
            excluded.push_back(vid);
    std::string kept;
    for (int vid : ListNumbers(list))
        if (vid > 0 && std::find(excluded.begin(), excluded.end(), vid) == excluded.end())
            kept += std::to_string(vid) + ",";
    return kept;
}
