// Export of converter row 1: the frame and the sections from System
// Identification to Communication redundancy. Config350v111ExportLists.cpp
// writes the rest.
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "config/ConfigTextFile.h"
#include "config/ValueParse.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Export.h"
#include "config/orv350/Config350v111Record.h"
#include "config/orv350/ValueNameTables.h"
#include "device/ModelCodes.h"

namespace export350v111 {

uint32_t Items350v111::num(int id) const { return num(id, 0); }

uint32_t Items350v111::num(int id, uint32_t fallback) const
{
    uint8_t v[4];
    r350v111::putLe32(v, 0, fallback);
    GetConfigItem350v111(id, record_, v, nullptr);
    // A byte or u16 item writes only its own width: the rest of a fallback
    // above that width would show, so such fallbacks stay within the width.
    return r350v111::le32(v, 0);
}

std::string Items350v111::text(int id) const
{
    char buffer[kReadResultSize] = {};
    GetConfigItem350v111(id, record_, buffer, nullptr);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

uint32_t Items350v111::net(int id) const
{
    uint32_t v = 0;
    GetConfigItem350v111(id, record_, &v, nullptr);
    return v;
}

std::string Items350v111::address(int id) const { return FormatAddress(net(id)); }

}  // namespace export350v111

namespace {

using namespace export350v111;
using namespace r350v111;

template <size_t A, size_t B>
consteval std::array<ConfigKey, A + B> Join(std::array<ConfigKey, A> a, std::array<ConfigKey, B> b)
{
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return std::array<ConfigKey, A + B>{(I < A ? a[I] : b[I - A < B ? I - A : 0])...};
    }(std::make_index_sequence<A + B>{});
}

constexpr auto kAccessIpKeys = ConfigKeyFamily<10>("D_CONF_GRANTIP_IP", 1);
constexpr auto kPortEnableKeys = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DISABLE", 1);
constexpr auto kPortSpeedKeys = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_SPEED", 1);
constexpr auto kPortFdxKeys = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FDX", 1);
constexpr auto kPortMdiKeys = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FLAG", 1);
constexpr auto kTrunkKeys = ConfigKeyFamily<8>("D_CONF_ETH_PORTTRUNKING_P", 1);
constexpr auto kStpEnableKeys = Join(ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_EN"),
                                     ConfigKeyFamily<4>("D_CONF_ETH_SPAN_TRK", 1, "_EN"));
constexpr auto kStpPortIdKeys = Join(ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_ID"),
                                     ConfigKeyFamily<4>("D_CONF_ETH_SPAN_TRK", 1, "_ID"));
constexpr auto kStpCostKeys = Join(ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PATH", 1, "_COST"),
                                   ConfigKeyFamily<4>("D_CONF_ETH_SPAN_TRK", 1, "_COST"));

// The ORV-350 codes whose ports 7 and 8 are fibre ports. The 0x3Cxx codes with
// the same names are not among them.
bool IsFibrePortModel(uint16_t modelCode)
{
    switch (modelCode) {
    case 0x0C18: case 0x0C28: case 0x0C48: case 0x0C58: case 0x0C68:
    case 0x0C78: case 0x0C88: case 0x0C98: case 0x0CA8: case 0x0CB8:
        return true;
    default:
        return false;
    }
}

// An address key line: the key alone when the address is not set (0, or for
// some keys also 255.255.255.255).
void AddressLine(ConfigStream& s, ConfigKey key, uint32_t address, bool allOnesUnset)
{
    if (address == 0 || (allOnesUnset && address == 0xFFFFFFFF))
        s.Printf("%s\n\n", Key(key));
    else
        s.Printf("%s\t\t\t%s\n\n", Key(key), FormatAddress(address).c_str());
}

void WriteIdentification(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# System Identification                           #\n"
            "###################################################\n"
            "# [SwitchName]: Switch Name\n"
            "# \t--> max. length = 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_NAME350"), it.text(16).c_str());  // SwitchName
    s.Write("# [Location]: Switch Location\n"
            "# \t--> max. length = 80 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_LOCATION"), it.text(187).c_str());  // Location
    s.Write("# [SysDescr]: Switch Description\n"
            "# \t--> max. length = 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_SYSDESCR"), it.text(18).c_str());  // SysDescr
    s.Write("# [Contact]: Maintainer Contact Info\n"
            "# \t--> max. length = 30 words\n");
    s.Printf("%s\t\t\t%s\n\n", Key("D_CONF_ETH_CONTACT"), it.text(19).c_str());  // Contact
    s.Write("# [WebConfig]: Web Configuration\n"
            "# \t--> 0 : Disable Web Configuration\n"
            "# \t--> 1 : Enable Web Configuration\n");
    s.Printf("%s\t\t%x\n\n", Key("D_CONF_ETH_FLAG_WEB"), it.num(447));  // WebConfig
    s.Write("# [TelnetConsole]: Telnet Console\n"
            "# \t--> 0 : Disable Telnet Console\n"
            "# \t--> 1 : Enable Telnet Console\n");
    s.Printf("%s\t%x\n\n", Key("D_CONF_ETH_FLAG_TELNET"), it.num(448));  // TelnetConsole
}

void WritePassword(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Password Setting                                #\n"
            "###################################################\n"
            "# [UserPassword]: User Password\n"
            "# \t--> Max. length = 16 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_USERPWD"), it.text(189).c_str());  // UserPassword
}

void WriteAccessibleIp(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Accessible IP                                   #\n"
            "###################################################\n"
            "# [Enable_AccessIp]: Enable the accessible IP list\n"
            "# \t--> \"Disable\" will allow all IP's connection\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n");
    s.Printf("%s\t%u\n\n", Key("D_CONF_GRANTIP_INUSED"), it.num(190));  // Enable_AccessIp
    s.Write("# [AccessIp]: Access IP list\n"
            "# ex: AccessIP1 192.168.127.253/255.255.255.0\n");
    for (int k = 0; k < 10; ++k)
        s.Printf("%s\t\t%s\n", Key(kAccessIpKeys[k]), it.text(191 + k).c_str());
}

void WritePorts(ConfigStream& s, const Items350v111& it, uint16_t modelCode)
{
    s.Write("\n###################################################\n"
            "# Port                                            #\n"
            "###################################################\n"
            "# [LAN Port Setting]\n"
            "# [Port_Enable]: Enable/Disable Port flag.\n"
            "# \t--> 0  : Disable\n"
            "# \t--> 1  : Enable\n"
            "# [Port_Speed]: Port Speed.\n"
            "# \t--> 0  : AUTO\n"
            "# \t--> 1  : 100FULL\n"
            "# \t--> 2  : 100HALF\n"
            "# \t--> 3  : 10FULL\n"
            "# \t--> 4  : 10HALF\n"
            "# [Port_FDX]: Port FDX Flow Ctrl.\n"
            "# \t--> 0  : Disable\n"
            "# \t--> 1  : Enable\n"
            "# [Port_MDIFlag]: Set Cable Type is MDI or MDIX.\n"
            "# \t--> 0  : AUTO\n"
            "# \t--> 1  : MDIX\n"
            "# \t--> 2  : MDI\n"
            "# Note :\n"
            "# If you want to aggregate some ports to one trunking group,\n"
            "# the speed of those ports in a trunking group must be same.\n");
    const bool fibre = IsFibrePortModel(modelCode);
    for (int p = 0; p < 8; ++p) {
        s.Printf("# [LAN Port %d Setting]\n", p + 1);
        s.Printf("%s\t%d\n\n", Key(kPortEnableKeys[p]), it.num(26 + 6 * p));
        s.Printf("%s\t\t%d\n\n", Key(kPortSpeedKeys[p]), it.num(28 + 6 * p));
        if (fibre && p >= 6) {
            // Ports 7 and 8 of these models are fibre: no flow control or cable type.
            s.Printf("%s\t\t\n\n", Key(kPortFdxKeys[p]));
            s.Printf(p == 6 ? "%s\t\n\n" : "%s\t\t\n\n", Key(kPortMdiKeys[p]));
            continue;
        }
        s.Printf("%s\t\t%d\n\n", Key(kPortFdxKeys[p]), it.num(29 + 6 * p));
        s.Printf("%s\t%d\n\n", Key(kPortMdiKeys[p]), it.num(27 + 6 * p));
    }
}

void WriteNetwork(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Network                                         #\n"
            "###################################################\n"
            "# [AUTOIP]: Auto IP Configuration\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable DHCP\n"
            "# \t--> 2 : Enable BOOTP\n");
    s.Printf("%s\t\t\t%x\n\n", Key("D_CONF_ETH_FLAG_AUTOIP"), it.num(446));  // AUTOIP
    s.Write("# [IPAddress]: IP Address\n"
            "# \t--> format : (xxx.xxx.xxx.xxx)\n"
            "# \t--> ex : 192.168.12.1\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_IPADDR"), it.address(4).c_str());  // IPAddress
    s.Write("# [Netmask]: Subnet Mask\n"
            "# \t--> format : (xxx.xxx.xxx.xxx)\n"
            "# \t--> ex : 255.255.0.0\n");
    AddressLine(s, "D_CONF_ETH_IPMASK", it.net(5), false);
    s.Write("# [Gateway]: Default Gateway\n"
            "# \t--> format : (xxx.xxx.xxx.xxx)\n"
            "# \t--> ex : 192.168.1.55\n");
    AddressLine(s, "D_CONF_ETH_GATEWAY", it.net(6), true);
    s.Write("# [DNSIP]: DNS Server IP Address\n"
            "# \t--> format : (xxx.xxx.xxx.xxx)\n"
            "# \t--> ex : 192.168.1.56\n");
    AddressLine(s, "D_CONF_ETH_DNSSIP", it.net(9), true);
    AddressLine(s, "D_CONF_ETH_DNSSIP1", it.net(10), true);
}

void WriteTrunking(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Port Trunking                                   #\n"
            "###################################################\n"
            "# [Port_SetToTrunk]: Trunking Group Set\n"
            "# \t--> 0 : Not set\n"
            "# \t--> 1 : Set to Trunking Group 1 (Trk1)\n"
            "# \t--> 2 : Set to Trunking Group 2 (Trk2)\n"
            "# \t--> 3 : Set to Trunking Group 3 (Trk3)\n"
            "# \t--> 4 : Set to Trunking Group 4 (Trk4)\n"
            "# Note :\n"
            "# If you want to set the port trunking settings , the follow functions will set to default factory values !\n"
            "# Even those functions will be disabled !\n"
            "# 802.1Q VLAN , Mirror , Port Lock , Static Unicast MAC Address\n");
    for (int p = 0; p < 8; ++p) {
        s.Printf("# [Port %d]\n", p + 1);
        s.Printf("%s\t\t%d\n\n", Key(kTrunkKeys[p]), it.num(291 + p));
    }
}

void WriteSnmp(ConfigStream& s, const Items350v111& it)
{
    // A code outside an item's set reads as nothing: the file then shows a
    // number the import refuses (the stored code where it can), rather than one
    // that takes another value.
    const uint8_t* rec = it.record();
    s.Write("\n###################################################\n"
            "# SNMP                                            #\n"
            "###################################################\n"
            "# [SNMPVERSION]: SNMP Version\n"
            "# \t--> 0: V1, V2c, V3\n"
            "# \t--> 1: V1, V2c\n"
            "# \t--> 2: V3 only\n");
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_SNMP_VERSION"),
             it.num(701, RefusedSmallValue(rec[kSnmpVersion], 2)));  // SNMPVERSION
    s.Write("# [V1_V2c_RCommunity]: V1,V2c Read Community\n"
            "# \t--> max. length = 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_SNMP_V1V2CROCOMM"), it.text(702).c_str());  // V1_V2c_RCommunity
    s.Write("# [V1_V2c_RWCommunity]: V1,V2c Read/Write Community\n"
            "# \t--> max. length = 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_SNMP_V1V2CRWCOMM"), it.text(703).c_str());  // V1_V2c_RWCommunity
    s.Write("# [Admin_AuthType]: Admin Auth. Type\n"
            "# \t--> 0: NO-AUTH\n"
            "# \t--> 1: MD5\n"
            "# \t--> 2: SHA\n"
            "# Note :\n"
            "# If you want to set MD5 or SHA,\n"
            "# the admin password must be more than 8 words in the switch.\n");
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_SNMP_V3AAUTHTYPE"), it.num(704, rec[kSnmpAdminAuth]));  // Admin_AuthType
    s.Write("# [Admin_ADEEnable]: Admin Auth. Data Encryption Enable\n"
            "# \t--> 0: Disable\n"
            "# \t--> 1: Enable\n"
            "# Note :\n"
            "# If you want to enable data encryption for admin,\n"
            "# the admin data encryption key must be more than 8 words in the configuration file.\n");
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_SNMP_V3AADEE"), it.num(710, rec[kSnmpPrivacyFlags] & 0x0F));  // Admin_ADEEnable
    s.Write("# [Admin_DataEncryption]: Admin Data Encryption Key\n"
            "# \t--> max. length = 30 words\n"
            "# \t--> min. length = 8 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_SNMP_V3ADATAENCR"), it.text(705).c_str());  // Admin_DataEncryption
    s.Write("# [User_AuthType]: User Auth. Type\n"
            "# \t--> 0: NO-AUTH\n"
            "# \t--> 1: MD5\n"
            "# \t--> 2: SHA\n"
            "# Note :\n"
            "# If you want to set MD5 or SHA,\n"
            "# the user password must be more than 8 words in the switch.\n");
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_SNMP_V3UAUTHTYPE"), it.num(706, rec[kSnmpUserAuth]));  // User_AuthType
    s.Write("# [User_ADEEnable]: User Auth. Data Encryption Enable\n"
            "# \t--> 0: Disable\n"
            "# \t--> 1: Enable\n"
            "# Note :\n"
            "# If you want to enable data encryption for user,\n"
            "# the user data encryption key must be more than 8 words in the configuration file.\n");
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_SNMP_V3UADEE"), it.num(711, rec[kSnmpPrivacyFlags] >> 4));  // User_ADEEnable
    s.Write("# [User_DataEncryption]: User Data Encryption Key\n"
            "# \t--> max. length = 30 words\n"
            "# \t--> min. length = 8 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_SNMP_V3UDATAENCR"), it.text(707).c_str());  // User_DataEncryption
    s.Write("# [TRAP]: Trap Server IP Address\n"
            "# \t--> IP or String (Max. length = 30 words.)\n");
    s.Printf("%s\t\t\t%s\n\n", Key("D_CONF_SNMP_TRAPSERVER"), it.text(708).c_str());  // TRAP
    s.Write("# [TRAP Community]: TRAP Community\n"
            "# \t--> TRAP Community name (max. length = 30 words.)\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_SNMP_TRAPCOMM"), it.text(709).c_str());  // TRAP_Community
}

void WriteTime(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Time\t\t\t\t                              #\n"
            "###################################################\n"
            "# [Time Zone]: Time Zone\n");
    for (int i = 0; i < kTimeZoneCount; ++i)
        s.Printf("# \t--> %-2d : %s\n", i, TimeZoneNames[i]);
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_ETH_DTIME_TZONE"), it.num(207));  // TimeZone
    s.Write("# [1stTimeSrv]: 1st Time Server IP/Name\n"
            "# \t--> max. length = 30 words.\n");
    s.Printf("%s\t\t\t%s\n\n", Key("D_CONF_ETH_DTIME_SRV1"), it.text(208).c_str());  // 1stTimeSrv
    s.Write("# [2ndTimeSrv]: 2nd Time Server IP/Name\n");
    s.Printf("%s\t\t\t%s\n\n", Key("D_CONF_ETH_DTIME_SRV2"), it.text(209).c_str());  // 2ndTimeSrv
    s.Write("# [QueryTimePeriod]: Time Server Query Period\n"
            "# \t--> Range 1 to 9999\n"
            "# \t--> unit is second.\n");
    s.Printf("%s\t\t%u\n\n", Key("D_CONF_ETH_DTIME_PERIOD"), it.num(206));  // QueryTimePeriod
}

void WriteRedundancy(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Communication redundancy                        #\n"
            "# Establish Ethernet communication redundant path #\n"
            "###################################################\n"
            "# [RedundantProtol]: Protocol of Redundancy\n"
            "# \t--> 0 : IEEE 802.1W/D\n"
            "# \t--> 1 : Rapid Loop\n");
    s.Printf("%s\t\t%u\n\n", Key("D_CONF_ETH350_REDUN_PROTOCOL"), it.num(141));  // RedundantProtol
    s.Write("\n###################################################\n"
            "# Rapid Loop Setting.                             #\n"
            "###################################################\n"
            "# [IsMaster]: Set to be Master\n"
            "# \t--> 0 : NO\n"
            "# \t--> 1 : Yes\n");
    s.Printf("%s\t\t%u\n\n", Key("D_CONF_ETH_REDUN_MASTER"), it.num(442));  // IsMaster
    s.Write("# [RapidLoopPort1]: 1st Redundant port\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t--> 9,10,11,12 : Trk 1,Trk 2,Trk 3,Trk 4\n");
    s.Printf("%s\t%d\n\n", Key("D_CONF_ETH_REDUN_PORT1"), it.num(384));  // RapidLoopPort1
    s.Write("# [RapidLoopPort2]: 2nd Redundant port\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t--> 9,10,11,12 : Trk 1,Trk 2,Trk 3,Trk 4\n");
    s.Printf("%s\t%d\n\n", Key("D_CONF_ETH_REDUN_PORT2"), it.num(385));  // RapidLoopPort2
    s.Write("# [Coupling]: Redundant Ring Coupling\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n");
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_ETH_REDUN_COUPLING"), it.num(383));  // Coupling
    s.Write("# [CouplingPort]: Coupling Port\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t--> 9,10,11,12 : Trk 1,Trk 2,Trk 3,Trk 4\n");
    s.Printf("%s\t%d\n\n", Key("D_CONF_ETH_REDUN_CPL_PORT"), it.num(386));  // CouplingPort
    s.Write("# [ControlPort]: Coupling Control Port\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t--> 9,10,11,12 : Trk 1,Trk 2,Trk 3,Trk 4\n");
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_ETH_REDUN_CPL_CTRLPORT"), it.num(387));  // ControlPort
    s.Write("\n###################################################\n"
            "# RSTP (IEEE 802.1W/1D) Setting.                  #\n"
            "###################################################\n"
            "# [BridgeId]: Bridge Id\n");
    for (int i = 0; i < 16; ++i)
        s.Printf("# \t--> %2d : %d\n", i, i * 4096);
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_ETH_SPAN_BRIDGE_ID"), it.num(140) / 4096);  // BridgeId
    s.Write("# [HelloTime]: Hello Time\n"
            "# \t--> Range 1 to 10\n"
            "# \t--> unit is second.\n");
    s.Printf("%s\t\t%d(sec.)\n\n", Key("D_CONF_ETH_SPAN_HELLO_TIME"), it.num(137));  // HelloTime
    s.Write("# [MaxAge]: Max Age\n"
            "# \t--> Range 6 to 40\n"
            "# \t--> unit is second.\n");
    s.Printf("%s\t\t\t%d(sec.)\n\n", Key("D_CONF_ETH_SPAN_MAX_AGE"), it.num(138));  // MaxAge
    s.Write("# [Forwarding]: Forwarding Delay\n"
            "# \t--> Range 4 to 30\n"
            "# \t--> unit is second.\n");
    s.Printf("%s\t\t%d(sec.)\n\n", Key("D_CONF_ETH_SPAN_FD_DELAY"), it.num(139));  // Forwarding
    s.Write("# [SPT_EN]: Enable/Disable IEEE 802.1W/1D function on the port.\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n"
            "# [Port_ID]\n");
    for (int i = 0; i < 16; ++i)
        s.Printf("# \t--> %2d : %d\n", i, i * 16);
    s.Write("# [PortCost] \n"
            "# \t--> Range 1 to 200000000\n\n");
    for (int e = 0; e < 12; ++e) {
        if (e < 8)
            s.Printf("# [Port %d]\n", e + 1);
        else
            s.Printf("# [Trk %d]\n", e - 7);
        s.Printf(e < 9 ? "%s\t\t\t%d\n\n" : "%s\t\t%d\n\n", Key(kStpEnableKeys[e]), it.num(501 + e));
        s.Printf("%s\t\t%d\n\n", Key(kStpPortIdKeys[e]), it.num(551 + e) / 16);
        s.Printf("%s\t\t%u\n\n", Key(kStpCostKeys[e]), it.num(601 + e));
    }
}

}  // namespace

void ExportConfig350v111(ConfigStream& s, const ServerInfo& server, const uint8_t* record)
{
    // The SMTP password shown is the protected text the walker just fetched,
    // put into a copy of the record (the caller's record is read-only here).
    std::vector<uint8_t> copy(record, record + kRecordSize);
    SetConfigItem350v111(151, copy.data(), server.protectedText, nullptr);

    const char* name = ModelNameFromCode(server.modelCode);
    s.Write(kConfigFileHeader);
    s.Write("\n");
    s.Write("# Model Name\n");
    s.Printf("ModelName\t%s\n", name ? name : "");

    const Items350v111 it(copy.data());
    WriteIdentification(s, it);
    WritePassword(s, it);
    WriteAccessibleIp(s, it);
    WritePorts(s, it, server.modelCode);
    WriteNetwork(s, it);
    WriteTrunking(s, it);
    WriteSnmp(s, it);
    WriteTime(s, it);
    WriteRedundancy(s, it);
    WriteTrafficPrioritization(s, it);
    WriteVlan(s, it);
    WriteMulticast(s, it);
    WriteRateLimiting(s, it);
    WriteStaticUnicast(s, it);
    WritePortLock(s, it);
    WriteWarnings(s, it);
    WriteLineSwap(s, it);
    WriteDeviceIp(s, it);
    WriteMirror(s, it);

    s.Write("\n");
    s.Write(kConfigFileEnd);
    s.Write("\n");
}

