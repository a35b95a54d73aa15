// The text reader of converter row 0, shared by its two halves. Each key is
// read, checked by its kind and stored through the row's item access; a value
// that fails its check refuses the file in the group of its section, with its
// key and line noted on the stream, and no later key is read. Values are
// taken whole from the readers' buffer (up to 329 characters), so long VLAN
// lists and list lines are never cut.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigTextFile.h"
#include "config/orv350/Config350v09.h"

namespace orv350v09 {

struct V09Reader {
    ConfigStream& s;
    uint8_t* record;
    const uint8_t* device;  // the record as the device gave it
    uint16_t modelCode;
    uint32_t group = 0;   // the ConfigImportError bit of the section being read
    uint32_t errors = 0;  // the groups refused
    // The framed lists whose begin/end pair the file holds, in the order the
    // export writes them: IGMP snooping, static multicast, static unicast.
    std::vector<bool> framed;

    void store(ConfigItemId id, uint32_t v) { SetConfigItem350v09(id, record, &v, nullptr); }
    void storeText(ConfigItemId id, const std::string& v)
    {
        SetConfigItem350v09(id, record, v.c_str(), nullptr);
    }

    // A text a reader gave, unless it is "donothing".
    void storeFound(ConfigItemId id, const char* v);

    // The key's first word, or nullopt when the file has no line for it or a
    // value has been refused.
    std::optional<std::string> word(ConfigKey key);
    // The value just read for key cannot be taken.
    void refuse(ConfigKey key);

    void text(ConfigKey key, ConfigItemId id);       // ReadItemText
    void wholeText(ConfigKey key, ConfigItemId id);  // ReadItemWholeText: user names, passwords
    void textShort(ConfigKey key, ConfigItemId id);  // ReadItemTextShort
    void wordItem(ConfigKey key, ConfigItemId id);   // the word, unchecked
    void number(ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi);
    void byte(ConfigKey key, ConfigItemId id, uint8_t lo, uint8_t hi);
    // A number whose low bits (8 or 16) the item access keeps when lo..hi.
    void lowBits(ConfigKey key, ConfigItemId id, int bits, uint32_t lo, uint32_t hi);
    // Empty or all ones leave the address as it is (how the export writes one not set).
    void address(ConfigKey key, ConfigItemId id, bool allOnesMask = false);
    void hexNumber(ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi);
    void hexByte(ConfigKey key, ConfigItemId id, uint8_t max);
};

// The framed lists of the row, by the key of their lines, in the export's order.
inline constexpr std::string_view kFramedLists350v09[] = {"IGMPSNOOP", "MMAC", "UMAC"};

void ReadBasicKeys350v09(V09Reader& r);
void ReadTableKeys350v09(V09Reader& r);

// sscanf "%x" of a value that starts with a hexadecimal digit.
std::optional<uint32_t> HexOf(const std::string& v);

// Six "XX-" separated hexadecimal octets, exactly 17 characters.
bool ParseMac(const std::string& text, uint8_t mac[6]);

}  // namespace orv350v09
