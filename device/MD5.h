// MD5 (RFC 1321) with the reference interface, on 32-bit words.
#pragma once
#include <cstddef>
#include <cstdint>

struct MD5_CTX {
    uint32_t state[4];   // A, B, C, D
    uint32_t count[2];   // message length in bits, low word first
    uint8_t buffer[64];  // incomplete block
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const uint8_t* input, size_t length);
// Writes the digest and clears the whole context.
void MD5Final(uint8_t digest[16], MD5_CTX* context);

// MD5 of length bytes at data (any bytes) into digest.
void MD5Digest(const void* data, size_t length, uint8_t digest[16]);

// Inner steps of the reference code, exposed for completeness.
void MD5Transform(uint32_t state[4], const uint8_t block[64]);
void Encode(uint8_t* output, const uint32_t* input, size_t length);
void Decode(uint32_t* output, const uint8_t* input, size_t length);
void MD5_memcpy(uint8_t* output, const uint8_t* input, size_t length);
void MD5_memset(uint8_t* output, int value, size_t length);
