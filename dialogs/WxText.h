// Device texts stay raw bytes in the record; this is the one conversion for
// display (UTF-8 when valid, else Latin-1, never an empty string by accident).
#pragma once
#include <wx/string.h>

#include <cstring>
#include <string>

inline wxString DeviceText(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

// A NUL-terminated record field of capacity N.
template <size_t N>
wxString DeviceText(const char (&field)[N])
{
    return DeviceText(std::string(field, strnlen(field, N)));
}
