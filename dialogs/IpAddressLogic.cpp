#include "dialogs/IpAddressLogic.h"

int IpFieldValue(const std::string& text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 255)
            return 255;
    }
    return value;
}

uint32_t IpAddressFromFields(const std::string fields[4])
{
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i)
        address = (address << 8) | uint32_t(IpFieldValue(fields[i]));
    return address;
}
