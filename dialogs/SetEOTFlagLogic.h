// The burn-hours entry of the Set EOT Flag dialog: an integer from 1 to 255,
// read the way the class library reads an integer field.
#pragma once
#include <string>

inline constexpr int kBurnHoursMin = 1;
inline constexpr int kBurnHoursMax = 255;

enum class BurnHoursError { None, NotInteger, OutOfRange };

struct BurnHoursEntry {
    BurnHoursError error = BurnHoursError::None;
    int value = 0;  // valid when error is None
};

// Blanks and tabs around the number are allowed, nothing else.
BurnHoursEntry ParseBurnHours(const std::string& text);

// "Please enter an integer." or "Please enter an integer between 1 and 255.".
std::string BurnHoursMessage(BurnHoursError error);
