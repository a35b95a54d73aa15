// ORV-350 and LTS switches, converter row 1 (firmware 1.1.1 and later): the
// record size and the items that the device access layer reaches (address
// settings, DNS servers, address mode and the protected text). The text file
// converter of this row is not built yet: its row has no ExportText or
// ImportText. Row 0 (0.9.0 to 1.1.0) lives in Config350v09.h.
#pragma once
#include <cstdint>

#include "config/ConfigItemId.h"

inline constexpr int kConfig350v111Size = 12364;

int32_t ConfigSize350v111();

// Items 4, 5, 6, 9 and 10: u32 addresses in network order. Item 446: the
// AddressMode (0 static, 1 DHCP, 2 BOOTP) in bits 0 and 1 of the flag word;
// any other value leaves the bits. Item 151: the protected text (the SMTP
// password), get only, into a 46-byte buffer. index is not used.
void GetConfigItem350v111(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItem350v111(ConfigItemId id, uint8_t* record, const void* in, const int* index);
