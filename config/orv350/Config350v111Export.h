// The writer of the 1.1.1 configuration text file, split in two files by
// sections: the item reader both halves use and the sections of the second half.
#pragma once
#include <cstdint>
#include <string>

#include "config/ConfigItemTable.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

namespace export350v111 {

// Values through GetConfigItem350v111, as the file shows them.
class Items350v111 {
public:
    explicit Items350v111(const uint8_t* record) : record_(record) {}
    const uint8_t* record() const { return record_; }
    // A number item of any width (byte, u16, u32) as an unsigned value.
    uint32_t num(int id) const;
    // As num, but fallback when the item gives nothing for the stored code.
    uint32_t num(int id, uint32_t fallback) const;
    std::string text(int id) const;
    // An address item as the record holds it (network order).
    uint32_t net(int id) const;
    // The dotted form of an address item.
    std::string address(int id) const;

private:
    const uint8_t* record_;
};

// The file key of an item key, as the key of a key line.
inline const char* Key(ConfigKey key) { return key.fileKey(); }

void WriteTrafficPrioritization(ConfigStream& s, const Items350v111& it);
void WriteVlan(ConfigStream& s, const Items350v111& it);
void WriteMulticast(ConfigStream& s, const Items350v111& it);
void WriteRateLimiting(ConfigStream& s, const Items350v111& it);
void WriteStaticUnicast(ConfigStream& s, const Items350v111& it);
void WritePortLock(ConfigStream& s, const Items350v111& it);
void WriteWarnings(ConfigStream& s, const Items350v111& it);
void WriteLineSwap(ConfigStream& s, const Items350v111& it);
void WriteDeviceIp(ConfigStream& s, const Items350v111& it);
void WriteMirror(ConfigStream& s, const Items350v111& it);

}  // namespace export350v111
