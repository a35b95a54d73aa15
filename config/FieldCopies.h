// Copies between the fixed-width text fields of configuration records and
// ordinary NUL-terminated texts. Record fields are not always terminated.
//
// Every copy reads at most the field's width from a text source and stops at its
// terminator (bytes after it count as NUL), so a caller's shorter buffer is never
// read past its end. A copy into a record writes only the field's own bytes: a
// setter whose record slot has a spare byte for a terminator writes it itself.
#pragma once
#include <cstddef>

// Record to text: the N bytes of field into dest[N + 1]; every byte from the
// field's first NUL on becomes NUL, and dest[N] is NUL.
void CopyNulPadded(char* dest, const void* field, size_t n);
inline void CopyNulPadded30(char* dest31, const void* field) { CopyNulPadded(dest31, field, 30); }
inline void CopyNulPadded45(char* dest46, const void* field) { CopyNulPadded(dest46, field, 45); }
inline void CopyNulPadded80(char* dest81, const void* field) { CopyNulPadded(dest81, field, 80); }

// Record to text: the 16 bytes of a blank-padded field into dest[17]; its
// trailing blanks and NULs become NUL, scanning from byte 15 down, and a NUL
// follows the last byte kept (dest[16] when nothing is stripped). The text is
// dest up to its first NUL, so a blank before an inner NUL stays.
void CopyTrimmed16(char* dest17, const void* field);

// Text to record: up to N characters of text into the N-byte field, the rest NUL,
// then trailing blanks and NULs become NUL. A full field carries no terminator.
void CopyTrimmed(void* field, const char* text, size_t n);
inline void CopyTrimmed30(void* field, const char* text) { CopyTrimmed(field, text, 30); }
inline void CopyTrimmed45(void* field, const char* text) { CopyTrimmed(field, text, 45); }
inline void CopyTrimmed80(void* field, const char* text) { CopyTrimmed(field, text, 80); }

// Text to record: up to 30 characters of text into a 32-byte field, NUL-padded;
// bytes 30 and 31 are NUL. Trailing blanks stay.
void CopyString30To32(void* field32, const char* text);

// Text to record: up to 16 characters of text into a 16-byte field, the rest
// blanks; no terminator.
void CopyBlankPadded16(void* field16, const char* text);

// Other names of the same copies.
inline void CopyTrimmed16Dup(char* dest17, const void* field) { CopyTrimmed16(dest17, field); }
inline void CopyBlankPadded16Dup(void* field16, const char* text) { CopyBlankPadded16(field16, text); }
inline void CopyNulPadded30Dup(char* dest31, const void* field) { CopyNulPadded30(dest31, field); }
