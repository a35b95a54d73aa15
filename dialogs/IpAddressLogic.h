// The four fields of the IP-address control as plain text rules.
#pragma once
#include <cstdint>
#include <string>

// One field's value: blank reads 0, digits only, above 255 reads 255.
int IpFieldValue(const std::string& text);
// The address of four fields, the first in the most significant byte (host order).
uint32_t IpAddressFromFields(const std::string fields[4]);
