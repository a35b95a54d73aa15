// Model codes, the model-name table and the family predicates.
#pragma once
#include <cstdint>

struct ModelNameRow {
    uint16_t code;
    const char* name;
};

extern const ModelNameRow ModelNameTable[51];

// 1 when the low 16 bits of code are a code of the family, else 0.
int IsKV4120Model(int code);
int IsOrv350Model(int code);
int IsOrv570Model(int code);

// The name of the first row whose code equals code's low 16 bits, or nullptr.
const char* ModelNameFromCode(int code);

// address in network order: false for 224-239 in the first octet or 255 in the last.
bool IsHostAddress(uint32_t address);
