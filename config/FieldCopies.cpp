#include "config/FieldCopies.h"

#include <cstring>

namespace {

// Copies the text's characters up to its terminator, at most n, and NUL-fills
// the rest of the n bytes.
void CopyBounded(char* dest, const char* text, size_t n)
{
    size_t length = ::strnlen(text, n);
    std::memcpy(dest, text, length);
    std::memset(dest + length, 0, n - length);
}

// Turns trailing blanks and NULs of the n bytes into NUL; returns the kept length.
size_t StripTrailing(char* bytes, size_t n)
{
    size_t kept = n;
    while (kept > 0 && (bytes[kept - 1] == ' ' || bytes[kept - 1] == '\0'))
        bytes[--kept] = '\0';
    return kept;
}

}  // namespace

void CopyNulPadded(char* dest, const void* field, size_t n)
{
    CopyBounded(dest, static_cast<const char*>(field), n);
    dest[n] = '\0';
}

void CopyTrimmed16(char* dest17, const void* field)
{
    // The whole field is taken before the trailing blanks go: a blank that
    // stands before an inner NUL is part of the text up to that NUL.
    std::memcpy(dest17, field, 16);
    size_t kept = StripTrailing(dest17, 16);
    dest17[kept] = '\0';
}

void CopyTrimmed(void* field, const char* text, size_t n)
{
    char* dest = static_cast<char*>(field);
    CopyBounded(dest, text, n);
    StripTrailing(dest, n);
}

void CopyString30To32(void* field32, const char* text)
{
    char* dest = static_cast<char*>(field32);
    CopyBounded(dest, text, 30);
    dest[30] = '\0';
    dest[31] = '\0';
}

void CopyBlankPadded16(void* field16, const char* text)
{
    char* dest = static_cast<char*>(field16);
    size_t length = ::strnlen(text, 16);
    std::memcpy(dest, text, length);
    std::memset(dest + length, ' ', 16 - length);
}
