// Base64 (RFC 4648 alphabet, "=" padding) for HTTP Basic authorization.
#pragma once
#include <cstddef>

// New heap buffer (free with delete[]) holding the encoding of a NUL-terminated
// text; nullptr for nullptr.
char* Base64Encode(const char* text);

// Decodes into output (size bytes, kept NUL-terminated), stopping at "=" or NUL.
// -1 on a character outside the alphabet or when the result would not fit.
int Base64Decode(char* output, const char* text, size_t size);

// Decodes whole groups of four (unknown characters and "=" count as 0) into a
// new buffer of exactly the decoded bytes (no terminator); *length receives its
// size. Trailing zero bytes are dropped when dropTrailingZeros is non-zero.
unsigned char* Base64DecodeAlloc(const char* text, size_t* length, int dropTrailingZeros);

// A new uninitialised buffer of strlen(text) + 1 bytes, or nullptr for nullptr.
char* AllocStringBuffer(const char* text);
// A new copy of text, or nullptr for nullptr.
char* DuplicateString(const char* text);
