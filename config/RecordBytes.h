// Fields of a configuration record by offset: integers little-endian,
// addresses kept in network order (the four bytes as they lie). The offsets
// are the record layout's own constants; a record that must guard computed
// offsets checks them before it calls these.
#pragma once
#include <cstdint>

#include "platform/ByteReader.h"

namespace recbytes {

inline uint16_t le16(const uint8_t* r, int off) { return ByteReader(r + off, 2).le16(); }
inline uint32_t le32(const uint8_t* r, int off) { return ByteReader(r + off, 4).le32(); }
inline uint32_t net32(const uint8_t* r, int off) { return ByteReader(r + off, 4).net32(); }

inline void putLe16(uint8_t* r, int off, uint16_t v) { ByteWriter(r + off, 2).le16(v); }
inline void putLe32(uint8_t* r, int off, uint32_t v) { ByteWriter(r + off, 4).le32(v); }
inline void putNet32(uint8_t* r, int off, uint32_t v) { ByteWriter(r + off, 4).net32(v); }

}  // namespace recbytes
