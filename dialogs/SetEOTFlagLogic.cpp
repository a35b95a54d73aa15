#include "dialogs/SetEOTFlagLogic.h"

#include <cerrno>
#include <cstdlib>

BurnHoursEntry ParseBurnHours(const std::string& text)
{
    BurnHoursEntry entry;
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* digits = p;
    if (*digits == '+' || *digits == '-')
        ++digits;
    if (*digits < '0' || *digits > '9') {
        entry.error = BurnHoursError::NotInteger;
        return entry;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(p, &end, 10);
    bool overflow = errno == ERANGE;
    while (*end == ' ' || *end == '\t')
        ++end;
    // An embedded NUL or any trailing character makes it no integer.
    if (*end != '\0' || size_t(end - text.c_str()) != text.size()) {
        entry.error = BurnHoursError::NotInteger;
        return entry;
    }
    if (overflow || value < kBurnHoursMin || value > kBurnHoursMax) {
        entry.error = BurnHoursError::OutOfRange;
        return entry;
    }
    entry.value = int(value);
    return entry;
}

std::string BurnHoursMessage(BurnHoursError error)
{
    switch (error) {
    case BurnHoursError::NotInteger: return "Please enter an integer.";
    case BurnHoursError::OutOfRange:
        return "Please enter an integer between " + std::to_string(kBurnHoursMin) + " and " +
               std::to_string(kBurnHoursMax) + ".";
    case BurnHoursError::None: break;
    }
    return "";
}
