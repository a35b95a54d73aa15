#include "platform/Long32.h"

#include <cctype>
#include <cstdio>

namespace {

const char* SkipSpace(const char* p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

}  // namespace

int32_t Atol32(const char* text)
{
    if (!text)
        return 0;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    int64_t value = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!overflow) {
            value = value * 10 + (*p - '0');
            if (value > int64_t(INT32_MAX) + 1)
                overflow = true;
        }
    }
    if (negative) {
        if (overflow || -value < INT32_MIN)
            return INT32_MIN;
        return static_cast<int32_t>(-value);
    }
    if (overflow || value > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

uint32_t Strtoul32(const char* text, const char** end, int base)
{
    if (end)
        *end = text;
    if (!text)
        return 0;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = (p[0] == '0') ? 8 : 10;
    }
    const char* digits = p;
    uint64_t value = 0;
    bool overflow = false;
    for (; DigitValue(*p) < base; ++p) {
        if (!overflow) {
            value = value * base + DigitValue(*p);
            if (value > UINT32_MAX)
                overflow = true;
        }
    }
    if (p == digits)
        return 0;
    if (end)
        *end = p;
    if (overflow)
        return UINT32_MAX;
    uint32_t result = static_cast<uint32_t>(value);
    return negative ? 0u - result : result;
}

bool ScanHex32(const char* text, uint32_t* value)
{
    if (!text)
        return false;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16)
        p += 2;
    if (DigitValue(*p) >= 16)
        return false;
    uint32_t result = 0;
    for (; DigitValue(*p) < 16; ++p)
        result = result * 16 + DigitValue(*p);
    *value = negative ? 0u - result : result;
    return true;
}

bool ScanDec32(const char* text, int32_t* value)
{
    if (!text)
        return false;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    if (*p < '0' || *p > '9')
        return false;
    uint32_t result = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        result = result * 10 + (*p - '0');
    *value = static_cast<int32_t>(negative ? 0u - result : result);
    return true;
}

std::string FormatUlong(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return text;
}

std::string FormatHexLong(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::string FormatLong(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}
