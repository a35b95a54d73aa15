#include "config/orv350/IpTextCheck.h"

#include <cstring>

#include "config/ValueParse.h"
#include "platform/Long32.h"

namespace {

// sscanf "%d" at p: white space, a sign and digits; false when no digit follows.
// p moves past what was read.
bool ScanNumber(const char*& p, int32_t& value)
{
    const char* q = p;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r'))
        ++q;
    const char* digits = q;
    if (*digits == '+' || *digits == '-')
        ++digits;
    if (*digits < '0' || *digits > '9')
        return false;
    value = Atol32(q);
    while (*digits >= '0' && *digits <= '9')
        ++digits;
    p = digits;
    return true;
}

}  // namespace

int IsValidIpText(const char* text)
{
    if (!text)
        return 0;
    int dots = 0;
    for (const char* c = text; *c; ++c)
        dots += *c == '.';
    if (dots != 3)
        return 0;
    // The broadcast address reads like the conversion's failure value, so it
    // (and any leading part of it) skips the conversion.
    if (std::strncmp(text, "255.255.255.255", std::strlen(text)) != 0 && InetAddr(text) == kInaddrNone)
        return 0;
    // "%d.%d.%d.%d": numbers the text does not supply count as 0.
    int32_t part[4] = {};
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != '.')
                break;
            ++p;
        }
        if (!ScanNumber(p, part[i]))
            break;
    }
    for (int32_t n : part)
        if (n < 0 || n > 255)
            return 0;
    return 1;
}
