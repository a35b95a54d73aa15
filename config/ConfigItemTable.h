// The configuration item table: every item key with its file key and comment
// label, and the compile-time checked key type that the writers and readers take.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

struct ConfigItemDescriptor {
    const char* typeName = "";  // "uchar", "ushort", "ulong" or "char"; informative only
    const char* itemKey = "";   // D_CONF_...; unique
    const char* fileKey = "";   // key written in the text file; shared by some items
    const char* label = "";     // written after "# " above the item
};

inline constexpr int kConfigItemSlots = 400;
inline constexpr int kConfigItemRows = 366;  // slots 366..399 are empty

inline constexpr std::array<ConfigItemDescriptor, kConfigItemSlots> ConfigItemTable = {{
#include "config/ConfigItemTableData.inc"
}};

// Slot of itemKey by linear exact (case-sensitive) search, kConfigItemSlots when absent.
constexpr int FindConfigItem(std::string_view itemKey)
{
    for (int slot = 0; slot < kConfigItemSlots; ++slot)
        if (itemKey == ConfigItemTable[slot].itemKey)
            return slot;
    return kConfigItemSlots;
}

// Reached only during constant evaluation, where it stops the build: the item key
// named at the call site is not in ConfigItemTable.
void ItemKeyIsNotInConfigItemTable();

// An item key known to be in the table. Built from a literal, the check runs at
// compile time, so a converter cannot name a key that the table lacks:
//   ReadItemValue("D_CONF_ETH_IPADDR", stream);
class ConfigKey {
public:
    consteval ConfigKey(const char* itemKey) : slot_(CheckedSlot(itemKey)) {}

    // Run-time lookup, for keys that are not literals.
    static constexpr std::optional<ConfigKey> Find(std::string_view itemKey)
    {
        int slot = FindConfigItem(itemKey);
        if (slot >= kConfigItemRows)
            return std::nullopt;
        return ConfigKey(slot, Slot{});
    }

    constexpr int slot() const { return slot_; }
    constexpr const ConfigItemDescriptor& row() const { return ConfigItemTable[slot_]; }
    constexpr const char* itemKey() const { return row().itemKey; }
    constexpr const char* fileKey() const { return row().fileKey; }
    constexpr const char* label() const { return row().label; }
    constexpr bool operator==(const ConfigKey&) const = default;

private:
    struct Slot {};
    constexpr ConfigKey(int slot, Slot) : slot_(slot) {}

    static consteval int CheckedSlot(const char* itemKey)
    {
        int slot = FindConfigItem(itemKey);
        if (slot >= kConfigItemRows)
            ItemKeyIsNotInConfigItemTable();
        return slot;
    }

    int slot_;
};

namespace config_detail {

consteval ConfigKey NumberedKey(const char* prefix, int number, const char* suffix)
{
    char text[96] = {};
    size_t n = 0;
    for (const char* p = prefix; *p; ++p)
        text[n++] = *p;
    char digits[12] = {};
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0)
        text[n++] = digits[--count];
    for (const char* p = suffix; *p; ++p)
        text[n++] = *p;
    return ConfigKey(text);
}

template <size_t... I>
consteval std::array<ConfigKey, sizeof...(I)> KeyFamily(const char* prefix, int first,
                                                        const char* suffix, std::index_sequence<I...>)
{
    return {NumberedKey(prefix, first + int(I), suffix)...};
}

}  // namespace config_detail

// The N numbered keys prefix<first>suffix .. prefix<first+N-1>suffix, each checked
// at compile time:
//   constexpr auto kPortEnable = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DISABLE", 1);
//   constexpr auto kStpEnable = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_EN");
template <size_t N>
consteval std::array<ConfigKey, N> ConfigKeyFamily(const char* prefix, int first,
                                                   const char* suffix = "")
{
    return config_detail::KeyFamily(prefix, first, suffix, std::make_index_sequence<N>{});
}
