// The 8508-byte configuration record of ORV-350 and LTS switches with firmware
// 0.9.0 to 1.1.0 (converter row 0): offsets of its fields and the bounded byte
// access that every part of the row-0 converter goes through. Integers are
// little-endian; addresses are kept in network order, as the device sends them.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "config/RecordBytes.h"

namespace orv350v09 {

static_assert(std::endian::native == std::endian::little,
              "item values pass through caller buffers in host order");

inline constexpr int kRecordSize = 8508;

inline constexpr int kSystemFlags = 24;
inline constexpr int kAccessIp = 112;    // 10 addresses
inline constexpr int kAccessMask = 152;  // 10 masks, one per address
inline constexpr int kAccessEntries = 10;

inline constexpr int kStaticMulticast = 844;  // 128 entries of 8 bytes
inline constexpr int kMulticastEntrySize = 8;
inline constexpr int kStaticUnicast = 1868;   // 128 entries of 12 bytes
inline constexpr int kUnicastEntrySize = 12;
inline constexpr int kStaticEntries = 128;

inline constexpr int kRateLimit = 3412;  // 8 entries of 4 bytes
inline constexpr int kPortEntry = 3448;  // 8 entries of 68 bytes
inline constexpr int kPortEntrySize = 68;
inline constexpr int kPortDevice = 3992;  // 8 blocks of 108 bytes, deviceIp first
inline constexpr int kPortDeviceSize = 108;

inline constexpr int kRelayEventEnable = 5332;
inline constexpr int kRelayEventRelay2 = 5336;
inline constexpr int kRelayPortEnable = 5340;
inline constexpr int kRelayPortRelay2 = 5348;

inline constexpr int kVlanPort = 5388;   // 8 words of 32 bits
inline constexpr int kVlanEntry = 5452;  // 64 entries at a stride of 40
inline constexpr int kVlanEntryStride = 40;
inline constexpr int kVlanEntries = 64;
inline constexpr int kVlanMembers = 4;   // offset of members inside an entry
inline constexpr int kManagementVid = 7980;

inline constexpr int kIgmpFlags = 7984;
inline constexpr int kIgmpEntry = 7988;  // 64 entries of 8 bytes
inline constexpr int kIgmpEntrySize = 8;
inline constexpr int kIgmpEntries = 64;

inline constexpr int kPorts = 8;

// The last VLAN entry ends with its members word: the bytes after it belong to
// the management VID and the IGMP fields.
static_assert(kVlanEntry + (kVlanEntries - 1) * kVlanEntryStride + kVlanMembers + 4 == kManagementVid);
static_assert(kIgmpEntry + kIgmpEntries * kIgmpEntrySize + 4 + 4 == kRecordSize);

// Record bytes by offset and width. An access that would leave the record
// reads 0 and writes nothing, so no computed offset can reach past its end.
inline bool InRecord(int offset, int width)
{
    return offset >= 0 && width >= 0 && offset + width <= kRecordSize;
}

inline uint8_t u8(const uint8_t* r, int off) { return InRecord(off, 1) ? r[off] : 0; }
inline uint16_t le16(const uint8_t* r, int off) { return InRecord(off, 2) ? recbytes::le16(r, off) : 0; }
inline uint32_t le32(const uint8_t* r, int off) { return InRecord(off, 4) ? recbytes::le32(r, off) : 0; }
// An address as its four bytes in transmission order.
inline uint32_t net32(const uint8_t* r, int off) { return InRecord(off, 4) ? recbytes::net32(r, off) : 0; }

inline void put8(uint8_t* r, int off, uint8_t v)
{
    if (InRecord(off, 1))
        r[off] = v;
}
inline void putLe16(uint8_t* r, int off, uint16_t v)
{
    if (InRecord(off, 2))
        recbytes::putLe16(r, off, v);
}
inline void putLe32(uint8_t* r, int off, uint32_t v)
{
    if (InRecord(off, 4))
        recbytes::putLe32(r, off, v);
}
inline void putNet32(uint8_t* r, int off, uint32_t v)
{
    if (InRecord(off, 4))
        recbytes::putNet32(r, off, v);
}

}  // namespace orv350v09
