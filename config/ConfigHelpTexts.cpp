// The fixed help lines that WriteItemComment writes under an item's label.
// Only the keys listed have help lines; in a numbered family only the first
// member has them (the others get the label line alone).
#include "config/ConfigHelpTexts.h"

#include "config/ConfigItemTable.h"

namespace {

struct ItemHelp {
    const char* itemKey;
    const char* lines;  // every line ends with "\n"
};

constexpr ItemHelp kItemHelp[] = {
    {"D_CONF_ETH_NAME",
     "# Server name (max. length = 30 words.)\n"},
    {"D_CONF_ETH_NAME350",
     "# Switch name (max. length = 30 words.)\n"},
    {"D_CONF_ETH_IPADDR",
     "# IP address 255.255.255.255 means not set\n"
     "# (xxx.xxx.xxx.xxx)\n"},
    {"D_CONF_ETH_IPMASK",
     "# (xxx.xxx.xxx.xxx)\n"},
    {"D_CONF_ETH_GATEWAY",
     "# (xxx.xxx.xxx.xxx)\n"},
    {"D_CONF_ETH_FLAG_DHCP",
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_ETH_FLAG_FASTRECOVERY",
     "# Enable/Disable Line-Swap fast recovery for all ports.\n"
     "# 0 Disable All Ports\n"
     "# 1 Enable All Ports\n"},
    {"D_CONF_ETH_FLAG_HIDE",
     "# Show picture on web page.\n"
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_ETH_FLAG_WEB",
     "# 1 Disable Web Configuration\n"
     "# 0 Enable Web Configuration\n"},
    {"D_CONF_ETH_FLAG_TELNET",
     "# 1 Disable Telnet Console\n"
     "# 0 Enable Telnet Console\n"},
    {"D_CONF_ETH_DNSSIP",
     "# (xxx.xxx.xxx.xxx)\n"},
    {"D_CONF_ETH_LOCATION_OLD",
     "# Server location (max. length = 30 words.)\n"},
    {"D_CONF_ETH_SYSDESCR",
     "# Server description (max. length = 30 words.)\n"},
    {"D_CONF_ETH_SYSDESCR350",
     "# Switch description (max. length = 30 words.)\n"},
    {"D_CONF_ETH_CONTACT",
     "# Server Contact Info. (max. length = 30 words.)\n"},
    {"D_CONF_ETH_CONTACT350",
     "# Switch Contact Info. (max. length = 30 words.)\n"},
    {"D_CONF_ETH_MIRROR_PORT",
     "# Mirror port number (no. 1 ~ 8).\n"
     "# Set '0' indicates not use.\n"},
    {"D_CONF_ETH_TARGET_PORT",
     "# Mirrored port number (no. 1 ~ 8).\n"
     "# Set '0' indicates not use.\n"},
    {"D_CONF_ETH_MIRROR_DIR",
     "# Watch Direction.\n"
     "# 0 Input data stream\n"
     "# 1 Output data stream\n"
     "# 2 Bi-directional\n"},
    {"D_CONF_ETH_PCFG_GROUP1",
     "# Group1(bit 0)+Group2(bit 1)+Group3(bit 2)+Group4(bit 3)\n"
     "# 00 No Group\n"
     "# 01 Group1\n"
     "# 02 Group2\n"
     "# 04 Group3\n"
     "# 08 Group4\n"},
    {"D_CONF_ETH_PCFG_DEVIP1",
     "# DeviceIP : (XXX.XXX.XXX.XXX)\n"},
    {"D_CONF_ETH_PCFG_PRIORITY1",
     "# 1 HIGH\n"
     "# 0 LOW\n"},
    {"D_CONF_ETH_WARN_SFLAG",
     "# 00\tDisable All.\n"
     "# 01\tEnable Server Cold Start.\n"
     "# 02\tEnable Server Warm Start.\n"
     "# 04\tEnable Configuration Change Activated.\n"
     "# 08\tEnable Power Transition (On->Off).\n"
     "# 10\tEnable Power Transition (Off->On).\n"
     "# 20\tEnable Authentication Failure.\n"
     "# 40\tEnable Comm. Redundancy Topology Changed.\n"},
    {"D_CONF_ETH_WARN_PFLAG1",
     "# PortEvents = LINK_ON(bit 0)+LINK_OFF(bit 1)+OVER(bit 2)\n"
     "# 00\tDisable All.\n"
     "# 01\tEnable Link-ON.\n"
     "# 02\tEnable Link-OFF.\n"
     "# 04\tEnable Traffic-Overload.\n"
     "# Traffic-Threshold : Range 0 ~ 100 %.\n"
     "# Traffic-Duration : Range 1 ~ 300 (sec.)\n"},
    {"D_CONF_ETH_SPAN_HELLO_TIME",
     "# Range 1 to 10 seconds\n"},
    {"D_CONF_ETH_SPAN_MAX_AGE",
     "# Range 6 to 40 seconds\n"},
    {"D_CONF_ETH_SPAN_FD_DELAY",
     "# Range 4 to 30 seconds\n"},
    {"D_CONF_ETH_SPAN_BRIDGE_ID",
     "#  0: 0\n"
     "#  1: 4096\n"
     "#  2: 8192\n"
     "#  3: 12288\n"
     "#  4: 16384\n"
     "#  5: 20480\n"
     "#  6: 24576\n"
     "#  7: 28672\n"
     "#  8: 32768\n"
     "#  9: 36864\n"
     "# 10: 40960\n"
     "# 11: 45056\n"
     "# 12: 49152\n"
     "# 13: 53248\n"
     "# 14: 57344\n"
     "# 15: 61440\n"},
    {"D_CONF_ETH_SPAN_REDUN",
     "# Redundant Ring quick setup.\n"
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_ETH_REDUN_PROTOCOL",
     "# Protocol of Redundancy.\n"
     "# 0 IEEE 802.1D\n"
     "# 1 Rapid Loop with KV4120 series\n"
     "# 2 Rapid Loop with ORV series\n"},
    {"D_CONF_ETH_REDUN_MASTER",
     "# Set to be Master.\n"
     "# 0 NO\n"
     "# 1 Yes\n"},
    {"D_CONF_ETH_REDUN_COUPLING",
     "# Redundant Ring Coupling.\n"
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_ETH_RELAY_SFLAG_NORMAL",
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_ETH_RELAY_SFLAG_POWER1",
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_ETH_RELAY_SFLAG_POWER2",
     "# 0 Disable\n"
     "# 1 Enable (relay 1)\n"
     "# 2 Enable (relay 2)\n"},
    {"D_CONF_ETH_RELAY_PFLAG_LINK1",
     "# 0 Ignore\n"
     "# 1 Off->On\n"
     "# 2 On->Off\n"},
    {"D_CONF_ETH_RELAY_PFLAG_TRAF1",
     "# 0 Disable\n"
     "# 1 Enable\n"
     "# Traffic-Threshold : Range 0 ~ 100 %.\n"
     "# Traffic-Duration : Range 1 ~ 300 (sec.)\n"},
    {"D_CONF_ETH_LOCATION",
     "# Server location (max. length = 80 words.)\n"},
    {"D_CONF_ETH_LOCATION350",
     "# Switch location (max. length = 80 words.)\n"},
    {"D_CONF_ETH_USERPWD",
     "# User Password (Max. length = 16 words.)\n"},
    {"D_CONF_ETH_ADMINPWD",
     "# Admin Password (Max. length = 16 words.)\n"},
    {"D_CONF_ETH_REDUN_PORT1",
     "# 1st Redundant port (1-8)\n"},
    {"D_CONF_ETH_REDUN_PORT2",
     "# 2nd Redundant port (1-8)\n"},
    {"D_CONF_ETH350_REDUN_PROTOCOL",
     "# Protocol of Redundancy.\n"
     "# 0 IEEE 802.1W/D\n"
     "# 1 Rapid Loop\n"},
    {"D_CONF_ETH_REDUN_CPL_PORT",
     "# Coupling port (1-8)\n"},
    {"D_CONF_ETH_REDUN_CPL_CTRLPORT",
     "# Coupling control port (1-8)\n"},
    {"D_CONF_QOS_SCHEDULE",
     "# Queuing Mechanism\n"
     "# Weight Fair(8:4:2:1)               : 0\n"
     "# Strict(High Priority First Always) : 1\n"},
    {"D_CONF_PORT_LOCK1",
     "# Lock Port 1\n"},
    {"D_CONF_PORT_LOCK2",
     "# Lock Port 2\n"},
    {"D_CONF_PORT_LOCK3",
     "# Lock Port 3\n"},
    {"D_CONF_PORT_LOCK4",
     "# Lock Port 4\n"},
    {"D_CONF_PORT_LOCK5",
     "# Lock Port 5\n"},
    {"D_CONF_PORT_LOCK6",
     "# Lock Port 6\n"},
    {"D_CONF_PORT_LOCK7",
     "# Lock Port 7\n"},
    {"D_CONF_PORT_LOCK8",
     "# Lock Port 8\n"},
    {"D_CONF_RELAY_SFLAG_NORMAL1",
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_RELAY_SFLAG_NORMAL2",
     "# 0 Disable\n"
     "# 1 Enable\n"},
    {"D_CONF_RELAY_SFLAG_DI1_ON2OFF",
     "# 0 Disable\n"
     "# 1 Enable(relay 1)\n"
     "# 2 Enable(relay 2)\n"},
    {"D_CONF_IGMPSNOOP_QUERY_PERIDO",
     "# range is 30-400 (second)\n"},
    {"D_CONF_ETH_RSTP_VERSION",
     "# Force Version\n"
     "# 0 STP\n"
     "# 2 RSTP\n"},
    {"D_CONF_ETH_TRAPS",
     "# IP or String (Max. length = 30 words.)\n"},
    {"D_CONF_ETH_COMMUNITY",
     "# SNMP Community name (max. length = 30 words.)\n"},
};

consteval bool EveryHelpKeyIsInTheTable()
{
    for (const ItemHelp& help : kItemHelp)
        if (FindConfigItem(help.itemKey) >= kConfigItemRows)
            return false;
    return true;
}
static_assert(EveryHelpKeyIsInTheTable());

}  // namespace

const char* ItemHelpLines(std::string_view itemKey)
{
    for (const ItemHelp& help : kItemHelp)
        if (itemKey == help.itemKey)
            return help.lines;
    return "";
}
