// The text writer of converter row 0, shared by its two halves: the sections
// from Basic settings to Traffic Prioritization, and those from 802.1Q VLAN to
// Setup Mirror Port.
#pragma once
#include <cstdint>
#include <string>

#include "config/ConfigTextFile.h"
#include "config/orv350/Config350v09.h"

namespace orv350v09 {

struct V09Writer {
    ConfigStream& s;
    const uint8_t* record;  // a copy that carries the protected text as item 151
    uint16_t modelCode;

    // The item as the item access gives it, in a zeroed 32-bit buffer.
    uint32_t value(ConfigItemId id) const
    {
        uint32_t v = 0;
        GetConfigItem350v09(id, record, &v, nullptr);
        return v;
    }
    uint32_t byte(ConfigItemId id) const { return value(id) & 0xFF; }
    uint32_t u16(ConfigItemId id) const { return value(id) & 0xFFFF; }
    int flag(ConfigItemId id) const { return byte(id) ? 1 : 0; }
    std::string text(ConfigItemId id) const
    {
        char buf[330] = {};
        GetConfigItem350v09(id, record, buf, nullptr);
        return buf;
    }

    // A table-key line: the item's file key and one value.
    void line(ConfigKey key, const char* format, uint32_t v) { s.Printf(format, key.fileKey(), v); }
    void line(ConfigKey key, const char* format, const std::string& v)
    {
        s.Printf(format, key.fileKey(), v.c_str());
    }
    void comment(ConfigKey key) { WriteItemComment(s, key); }
};

void WriteBasicSections350v09(V09Writer& w);
void WriteTableSections350v09(V09Writer& w);

}  // namespace orv350v09
