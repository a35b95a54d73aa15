/*
 * Pins the fixed numbers of the configuration item table, the item ids and the changed-group
 * masks. Lookups the compiler can evaluate stand in static_assert lines, so a moved slot breaks
 * the build; the tests walk the table rows at run time. One slot number ties the two together:
 * FindConfigItem turns an item key into a slot, and that slot indexes ConfigItemTable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/ChangedGroupMask.h"
#include "config/ConfigItemId.h"
#include "config/ConfigItemTable.h"

namespace {

// The keys a converter names are checked when it compiles; these lines are such
// uses, and the build proves them.
constexpr ConfigKey kIp = "D_CONF_ETH_IPADDR";
// The last number is that of the first member, so kPortEnable[7] is D_CONF_ETH_PCFG_DISABLE8. A
// suffix follows the number, as in D_CONF_ETH_SPAN_PORT1_EN.
constexpr auto kPortEnable = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DISABLE", 1);
constexpr auto kStpEnable = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_EN");
constexpr auto kCosMap = ConfigKeyFamily<8>("D_CONF_COSMAP", 0);
static_assert(kIp.slot() == 5);
static_assert(kPortEnable[7].slot() == 79 && kStpEnable[0].slot() == 121);
static_assert(std::string_view(kCosMap[7].fileKey()) == "CosMap7");
static_assert(FindConfigItem("D_CONF_ETH_NAME") == 0);
static_assert(FindConfigItem("D_CONF_ETH_PORTTRUNKING_P8") == 365);
// A key that is not found gives kConfigItemSlots, one past the last slot, so a caller must test
// the result before indexing.
static_assert(FindConfigItem("D_CONF_NO_SUCH_KEY") == kConfigItemSlots);

TEST(ConfigItemTable, SpotChecks)
{
    const ConfigItemDescriptor& first = ConfigItemTable[0];
    EXPECT_STREQ(first.typeName, "uchar");
    EXPECT_STREQ(first.itemKey, "D_CONF_ETH_NAME");
    EXPECT_STREQ(first.fileKey, "ServerName");
    EXPECT_STREQ(first.label, "[Server Name]");
    const ConfigItemDescriptor& last = ConfigItemTable[365];
    EXPECT_STREQ(last.typeName, "ushort");
    EXPECT_STREQ(last.fileKey, "Port8_SetToTrunk");
    EXPECT_STREQ(last.label, "[Port 8]");
    EXPECT_STREQ(ConfigItemTable[5].label, "[IP Address] ");  // the trailing blank is stored
    EXPECT_STREQ(ConfigItemTable[195].label, "");
    EXPECT_STREQ(ConfigItemTable[2].fileKey, "NULL");
    for (int slot = kConfigItemRows; slot < kConfigItemSlots; ++slot) {
        const ConfigItemDescriptor& empty = ConfigItemTable[slot];
        EXPECT_STREQ(empty.typeName, "");
        EXPECT_STREQ(empty.itemKey, "");
        EXPECT_STREQ(empty.fileKey, "");
        EXPECT_STREQ(empty.label, "");
    }
    // This search matches an empty key with an empty row, whereas ConfigKey::Find refuses the
    // empty key below.
    EXPECT_EQ(FindConfigItem(""), kConfigItemRows);  // the first empty slot
    EXPECT_EQ(FindConfigItem("d_conf_eth_name"), kConfigItemSlots);
    EXPECT_EQ(ConfigKey::Find("D_CONF_ETH_LOCATION350")->slot(), 204);
    EXPECT_FALSE(ConfigKey::Find("D_CONF_ETH_IPADDRESS").has_value());
    EXPECT_FALSE(ConfigKey::Find("").has_value());
}

TEST(ConfigItemTable, FilledRowsAreWellFormed)
{
    std::set<std::string> keys;
    const std::set<std::string> types = {"uchar", "ushort", "ulong", "char"};
    for (int slot = 0; slot < kConfigItemRows; ++slot) {
        const ConfigItemDescriptor& row = ConfigItemTable[slot];
        // insert reports false for a key already in the set, so a duplicate item key fails here.
        EXPECT_TRUE(keys.insert(row.itemKey).second) << row.itemKey;
        EXPECT_EQ(std::string(row.itemKey).rfind("D_CONF_", 0), 0u) << slot;
        EXPECT_TRUE(types.count(row.typeName)) << slot;
        EXPECT_GT(std::string(row.fileKey).size(), 0u) << slot;
        EXPECT_EQ(FindConfigItem(row.itemKey), slot);
    }
    // File keys, unlike item keys, may repeat: both items read the Location line.
    EXPECT_STREQ(ConfigKey("D_CONF_ETH_LOCATION_OLD").fileKey(), "Location");
    EXPECT_STREQ(ConfigKey("D_CONF_ETH_LOCATION350").fileKey(), "Location");
    EXPECT_STREQ(ConfigKey("D_CONF_ETH_FLAG_TELNET350").fileKey(), "TelnetConsole");
}

TEST(ConfigItemId, NumberingRules)
{
    static_assert(ITEM_ETH_IPADDR == 4 && ITEM_ETH_NAME == ITEM_ETH_NAME350);
    static_assert(ITEM_ETH_PCFG_DEVIP1 == 651 && ITEM_ETH_PCFG_DEVIP12 == 662);
    static_assert(ITEM_GRANTIP_IP10 == 200 && ITEM_GRANTIP_MASK1 == 307);
    static_assert(ITEM_VLAN_TYPE1 == 400 && ITEM_VLAN_FRBVID8 == 431);
    static_assert(ITEM_ETH_FLAG_AUTOIP == 446 && ITEM_SNMP_V3UADEE == 711);
    std::set<ConfigItemId> tos;
    for (int k = 1; k <= 64; ++k)
        tos.insert(TosMapId(k));
    // A set drops duplicates, so 64 entries prove that no two of the numbers 1 to 64 share an id.
    // The ids step over 344.
    EXPECT_EQ(tos.size(), 64u);
    EXPECT_EQ(tos.count(344), 0u);
}

TEST(ChangedGroupMask, FieldMaskView)
{
    ChangedGroupMask mask;
    mask.first |= kGroupIpAddress | kGroupDns2 | PortGroupBit(3);
    mask.second |= kGroup2AddressMode;
    uint64_t field = mask.FieldMask();
    EXPECT_EQ(field & kFieldIpAddress, kFieldIpAddress);
    EXPECT_EQ(field & kFieldDns2, kFieldDns2);
    EXPECT_EQ(field & kFieldAddressMode, 0x20000000000000ull);
    EXPECT_EQ(field & kFieldNetmask, 0u);
    // The cast keeps the low 32 bits: 0x10000, 0x400 and 0x2, for the three groups set in first.
    // The address mode is bit 53 and falls away.
    EXPECT_EQ(uint32_t(field), 0x10402u);
}

}  // namespace
