// Device texts (and the names of files) stay raw bytes in the record; these are
// the one conversion for the window (platform/DisplayText: UTF-8 when valid,
// else Latin-1, never an empty string by accident).
#pragma once
#include <wx/string.h>

#include <cstring>
#include <string>

#include "platform/DisplayText.h"

// For display: control and direction characters shown as visible escapes, so
// a device's text never moves, hides or reorders the text around it.
inline wxString DeviceText(const std::string& bytes)
{
    return wxString::FromUTF8(DisplayText(bytes));
}

// A NUL-terminated record field of capacity N, for display.
template <size_t N>
wxString DeviceText(const char (&field)[N])
{
    return DeviceText(std::string(field, strnlen(field, N)));
}

// Decoded only: for a value put into an edit field and read back, and for a
// text whose line breaks are the program's own (its device texts already shown
// through DisplayText).
inline wxString WxDecoded(const std::string& bytes)
{
    return wxString::FromUTF8(DecodedText(bytes));
}
