// ORV-570 switches, converter row 6: the record size and the items that the
// device access layer reaches. The row keeps the address mode as its own item
// 11; item 446 of the other rows is not one of its items. The text file
// converter of this row is not built yet: its row has no ExportText or
// ImportText.
#pragma once
#include <cstdint>

#include "config/ConfigItemId.h"

inline constexpr int kConfig570Size = 21136;

// The ORV-570's own number for the address mode (bits 0 and 1 of the flag word).
inline constexpr ConfigItemId ITEM_570_ADDRESS_MODE = 11;

int32_t ConfigSize570();

// Items 4, 5, 6, 9 and 10: u32 addresses in network order. Item 11: get gives
// one byte (1 DHCP, 2 BOOTP, 0 static); set takes a u32 AddressMode and leaves
// the bits for any other value. Item 151: the protected text (the SMTP
// password), get only, into a 46-byte buffer. These items have no index; the
// index pointer may be null.
void GetConfigItem570(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItem570(ConfigItemId id, uint8_t* record, const void* in, const int* index);
