#include "platform/AddressText.h"

#include <cstdio>
#include <cstring>

std::string FormatAddress(uint32_t address)
{
    uint8_t b[4];
    std::memcpy(b, &address, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}
