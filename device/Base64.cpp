#include "device/Base64.h"

#include <cstring>
#include <mutex>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for alphabet characters, 0xFF for the rest.
const unsigned char* BuildBase64DecodeTable()
{
    static unsigned char table[256];
    static std::once_flag built;
    std::call_once(built, [] {
        std::memset(table, 0xFF, sizeof table);
        for (int i = 0; i < 64; ++i)
            table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    });
    return table;
}

}  // namespace

char* Base64Encode(const char* text)
{
    if (!text)
        return nullptr;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    size_t n = std::strlen(text);
    char* out = new char[4 * ((n + 2) / 3) + 1];
    char* p = out;
    size_t i = 0;
    for (; i + 2 < n; i += 3) {
        unsigned b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
        *p++ = kAlphabet[b0 >> 2];
        *p++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *p++ = kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        *p++ = kAlphabet[b2 & 63];
    }
    if (n - i == 1) {
        unsigned b0 = in[i];
        *p++ = kAlphabet[b0 >> 2];
        *p++ = kAlphabet[(b0 & 3) << 4];
        *p++ = '=';
        *p++ = '=';
    } else if (n - i == 2) {
        unsigned b0 = in[i], b1 = in[i + 1];
        *p++ = kAlphabet[b0 >> 2];
        *p++ = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        *p++ = kAlphabet[(b1 & 15) << 2];
        *p++ = '=';
    }
    *p = '\0';
    return out;
}

int Base64Decode(char* output, const char* text, size_t size)
{
    if (!output || !text || size == 0)
        return -1;
    const unsigned char* table = BuildBase64DecodeTable();
    size_t written = 0;
    unsigned accumulator = 0;
    int bits = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && *p != '='; ++p) {
        unsigned char v = table[*p];
        if (v == 0xFF) {
            output[written < size ? written : size - 1] = '\0';
            return -1;
        }
        accumulator = (accumulator << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (written + 1 >= size) {
                output[written] = '\0';
                return -1;
            }
            output[written++] = static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    output[written] = '\0';
    return 0;
}

unsigned char* Base64DecodeAlloc(const char* text, size_t* length, int dropTrailingZeros)
{
    if (length)
        *length = 0;
    if (!text)
        return nullptr;
    const unsigned char* table = BuildBase64DecodeTable();
    char* work = AllocStringBuffer(text);
    size_t n = std::strlen(text);
    size_t groups = n / 4;
    size_t out = 0;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(work);
    for (size_t g = 0; g < groups; ++g) {
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            unsigned char d = table[static_cast<unsigned char>(text[g * 4 + k])];
            v = (v << 6) | (d == 0xFF ? 0 : d);
        }
        bytes[out++] = static_cast<unsigned char>(v >> 16);
        bytes[out++] = static_cast<unsigned char>(v >> 8);
        bytes[out++] = static_cast<unsigned char>(v);
    }
    if (dropTrailingZeros)
        while (out > 0 && bytes[out - 1] == 0)
            --out;
    unsigned char* result = new unsigned char[out ? out : 1];
    std::memcpy(result, bytes, out);
    delete[] work;
    if (length)
        *length = out;
    return result;
}

char* AllocStringBuffer(const char* text)
{
    if (!text)
        return nullptr;
    return new char[std::strlen(text) + 1];
}

char* DuplicateString(const char* text)
{
    if (!text)
        return nullptr;
    char* copy = AllocStringBuffer(text);
    std::strcpy(copy, text);
    return copy;
}
