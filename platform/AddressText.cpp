#include "platform/AddressText.h"

#include <cstdio>
#include <cstring>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FormatMac(const uint8_t mac[6])
{
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
    return text;
}

std::string FormatAddress(uint32_t address)
{
    uint8_t b[4];
    std::memcpy(b, &address, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

bool ParseMacGroups(const char* text, size_t length, char separator, uint8_t mac[6])
{
    if (!text || length != 17)
        return false;
    for (int i = 0; i < 6; ++i) {
        int hi = HexDigit(text[3 * i]);
        int lo = HexDigit(text[3 * i + 1]);
        if (hi < 0 || lo < 0 || (i < 5 && text[3 * i + 2] != separator))
            return false;
        mac[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}
