// Ports 7 and 8 of some KV4120 models have fixed cabling and speed, so their
// files carry no MDI flag line and their readers refuse those values. The rows
// state the rule in two ways: by the models whose port is fixed, or by the
// models whose port can be set. Over the KV4120 model codes the two agree; for
// any other code they do not, so each row keeps the wording its firmware uses.
#pragma once
#include <cstdint>

inline bool IsKV4120Port7Fixed(uint16_t m)
{
    return m == 0x4B38 || m == 0x4B48 || m == 0x4B88 || m == 0x4B98;
}

inline bool IsKV4120Port8Fixed(uint16_t m)
{
    switch (m) {
    case 0x4B18: case 0x4B28: case 0x4B38: case 0x4B48:
    case 0x4B68: case 0x4B78: case 0x4B88: case 0x4B98: return true;
    default: return false;
    }
}

inline bool IsKV4120Port7Settable(uint16_t m)
{
    return m == 0x4B08 || m == 0x4B18 || m == 0x4B28 || m == 0x4B58 || m == 0x4B68 || m == 0x4B78;
}

inline bool IsKV4120Port8Settable(uint16_t m) { return m == 0x4B08 || m == 0x4B58; }
