// The ORV-570 configuration text file writer. Every comment, banner and key
// line is this family's own; the core's item table is not used.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/ConfigTextFile.h"
#include "config/ValueParse.h"
#include "config/orv350/ValueNameTables.h"
#include "config/orv570/Config570.h"
#include "config/orv570/Export570Writer.h"
#include "config/orv570/Record570.h"
#include "device/ModelCodes.h"

namespace export570 {
namespace {

void WriteIdentification(Writer& o)
{
    o.banner({"# System Identification                           #"});
    o.w("# [SwitchName]: Switch Name\n# \t--> max. length = 30 words\n");
    o.f("%s\t\t%s\n\n", "SwitchName", o.t(ITEM_ETH_NAME));
    o.w("# [Location]: Switch Location\n# \t--> max. length = 80 words\n");
    o.f("%s\t\t%s\n\n", "Location", o.t(ITEM_ETH_LOCATION));
    o.w("# [SysDescr]: Switch Description\n# \t--> max. length = 30 words\n");
    o.f("%s\t\t%s\n\n", "SysDescr", o.t(ITEM_ETH_SYSDESCR));
    o.w("# [Contact]: Maintainer Contact Info\n# \t--> max. length = 30 words\n");
    o.f("%s\t\t\t%s\n\n", "Contact", o.t(ITEM_ETH_CONTACT));
    o.w("# [WebConfig]: Web Configuration\n# \t--> 0 : Disable Web Configuration\n"
        "# \t--> 1 : Enable Web Configuration\n");
    o.f("%s\t\t%x\n\n", "WebConfig", o.num(ITEM_ETH_FLAG_WEB350));
    o.w("# [TelnetConsole]: Telnet Console\n# \t--> 0 : Disable Telnet Console\n"
        "# \t--> 1 : Enable Telnet Console\n");
    o.f("%s\t%x\n\n", "TelnetConsole", o.num(ITEM_ETH_FLAG_TELNET350));

    o.banner({"# CF Operation                                    #"});
    o.w("# [CF_Operation_En]: CF Save/Load Enable\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("CF_Operation_En\t%d\n\n", o.n(ITEM_570_CF_OPERATION));
    o.w("# [CF_Config_En]: CF Import/Export Configuration Enable\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("CF_Config_En\t%d\n\n", o.n(ITEM_570_CF_CONFIG));
    o.w("# [CF_Firm_En]: CF Load Firmware Enable\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("CF_Firm_En\t%d\n\n", o.n(ITEM_570_CF_FIRMWARE));

    o.banner({"# Password Setting                                #"});
    o.w("# [AdminPassword]: Admin Password\n# \t--> Max. length = 16 words\n");
    o.f("AdminPassword\t\t%s\n\n", o.t(ITEM_570_PASSWORD, 1));
    o.w("# [UserPassword]: User Password\n# \t--> Max. length = 16 words\n");
    o.f("UserPassword\t\t%s\n\n", o.t(ITEM_570_PASSWORD, 0));
    o.w("# [ResetPasswd_En]: Reset Password Enable\n");
    o.f("ResetPasswd_En\t\t%d\n\n", o.n(ITEM_570_RESET_PASSWORD));

    o.banner({"# Accessible IP                                   #"});
    o.w("# [Enable_AccessIp]: Enable the accessible IP list\n"
        "# \t--> \"Disable\" will allow all IP's connection\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("Enable_AccessIp\t\t%d\n\n", o.n(ITEM_GRANTIP_INUSED));
    o.w("# [AccessIp]: Access IP list\n# ex: AccessIP1 192.168.127.253/255.255.255.0\n");
    for (int k = 0; k < 10; ++k)
        o.f("AccessIp_%d\t\t%s\n", k + 1, o.t(ITEM_570_ACCESS_IP, k));
}

void WritePortsAndNetwork(Writer& o)
{
    o.banner({"# Port                                            #"});
    o.w("# [LAN Port Setting]\n# [Port_EN]: Enable/Disable Port flag.\n# \t--> 0  : Disable\n# \t--> 1  : Enable\n"
        "# [Port_Speed]: Port Speed.\n# \t--> 0  : AUTO\n# \t--> 1  : 100-FULL\n# \t--> 2  : 100-HALF\n"
        "# \t--> 3  : 10-FULL\n# \t--> 4  : 10-HALF\n# \t--> 5  : 1G-FULL\n"
        "# [Port_FDX]: Port FDX Flow Ctrl.\n# \t--> 0  : Disable\n# \t--> 1  : Enable\n"
        "# [Port_MDI]: Set Cable Type is MDI or MDIX.\n# \t--> 0  : AUTO\n# \t--> 1  : MDIX\n"
        "# \t--> 2  : MDI\n# \t--> 3  : No Support\n");
    for (int i = 0; i < rec570::kPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        bool trunk = i >= rec570::kFirstTrunk;
        o.f(trunk ? "# [%s]\n" : "# [Port %s]\n", name.c_str());
        o.f(trunk ? "Port_%s_EN\t\t%d\n" : "Port_%s_EN\t\t\t%d\n", name.c_str(), o.n(ITEM_570_PORT_ENABLE, i));
        o.f("Port_%s_Speed\t\t%d\n", name.c_str(), o.n(ITEM_570_PORT_SPEED, i));
        o.f("Port_%s_FDX\t\t%d\n", name.c_str(), o.n(ITEM_570_PORT_FDX, i));
        if (trunk)
            o.w("\n");
        else
            o.f("Port_%s_MDI\t\t%d\n\n", name.c_str(), o.n(ITEM_570_PORT_MDI, i));
    }

    o.banner({"# Network                                         #"});
    o.w("# [AUTOIP]: Auto IP Configuration\n# \t--> 0 : Disable\n# \t--> 1 : Enable DHCP\n# \t--> 2 : Enable BOOTP\n");
    o.f("%s\t\t\t%d\n\n", "AUTOIP", o.n(ITEM_570_ADDRESS_MODE));
    o.w("# [IPAddress]: IP Address\n# \t--> format : (xxx.xxx.xxx.xxx)\n# \t--> ex : 192.168.12.1\n");
    o.f("%s\t\t%s\n\n", "IPAddress", o.address(ITEM_ETH_IPADDR).c_str());
    // An address that is not set (0 or all ones) is written as the bare key.
    auto optional = [&](const char* key, ConfigItemId id, const char* end) {
        uint32_t a = o.num(id);
        if (a == 0 || a == 0xFFFFFFFF)
            o.f("%s%s", key, end);
        else
            o.f("%s\t\t\t%s%s", key, o.address(id).c_str(), end);
    };
    o.w("# [Netmask]: Subnet Mask\n# \t--> format : (xxx.xxx.xxx.xxx)\n# \t--> ex : 255.255.0.0\n");
    optional("Netmask", ITEM_ETH_IPMASK, "\n\n");
    o.w("# [Gateway]: Default Gateway\n# \t--> format : (xxx.xxx.xxx.xxx)\n# \t--> ex : 192.168.1.55\n");
    optional("Gateway", ITEM_ETH_GATEWAY, "\n\n");
    o.w("# [DNSIP]: DNS Server IP Address\n# \t--> format : (xxx.xxx.xxx.xxx)\n# \t--> ex : 192.168.1.56\n");
    optional("DNSIP", ITEM_ETH_DNSSIP, "\n");
    optional("DNSIP1", ITEM_ETH_DNSSIP1, "\n\n");

    o.banner({"# Port Trunking                                   #"});
    o.w("# [Port_TrunkType]: Trunking Group Type \n# \t--> 0 : Set to static\n# \t--> 1 : Set to LACP\n"
        "# [Port_TrunkGroup]: Trunking Group Set \n# \t--> 0 : Not set\n"
        "# \t--> 1 : Set to Trunking Group 1 (Trk1)\n# \t--> 2 : Set to Trunking Group 2 (Trk2)\n"
        "# \t--> 3 : Set to Trunking Group 3 (Trk3)\n# \t--> 4 : Set to Trunking Group 4 (Trk4)\n");
    for (int i = 0; i < rec570::kFastPorts; ++i) {
        std::string name = PortName570(i);
        o.f("# [Port %s]\n", name.c_str());
        o.f("Port_%s_TrunkType\t\t%d\n", name.c_str(), o.n(ITEM_570_TRUNK_TYPE, i));
        o.f("Port_%s_TrunkGroup\t\t%d\n\n", name.c_str(), o.n(ITEM_570_TRUNK_GROUP, i));
    }
}

void WriteSnmpAndTime(Writer& o)
{
    o.banner({"# SNMP                                            #"});
    o.w("# [SNMPVERSION]: SNMP Version\n# \t--> 0: V1, V2c, V3\n# \t--> 1: V1, V2c\n# \t--> 2: V3 only\n");
    // A stored code outside an item's set reads as nothing: the file then shows a
    // number the import refuses, never one that takes another value.
    const uint8_t* r = o.record();
    auto code = [&](ConfigItemId id, uint8_t stored, uint8_t max) {
        return int(o.num(id, 0, RefusedSmallValue(stored, max)));
    };
    o.f("%s\t\t\t%d\n\n", "SNMPVERSION", code(ITEM_SNMP_VERSION, r[rec570::kSnmpVersion], 2));
    o.w("# [V1_V2c_RCommunity]: V1,V2c Read Community\n# \t--> max. length = 30 words\n");
    o.f("%s\t\t%s\n\n", "V1_V2c_RCommunity", o.t(ITEM_570_READ_COMMUNITY));
    o.w("# [V1_V2c_RWCommunity]: V1,V2c Read/Write Community\n# \t--> max. length = 30 words\n");
    o.f("%s\t\t%s\n\n", "V1_V2c_RWCommunity", o.t(ITEM_570_WRITE_COMMUNITY));
    o.w("# [Admin_AuthType]: Admin Auth. Type\n# \t--> 0: NO-AUTH\n# \t--> 1: MD5\n# \t--> 2: SHA\n# Note :\n"
        "# If you want to set MD5 or SHA,\n# the admin password must be more than 8 words in the switch.\n");
    o.f("%s\t\t\t%d\n\n", "Admin_AuthType", o.n(ITEM_570_ADMIN_AUTH_TYPE));
    o.w("# [Admin_ADEEnable]: Admin Auth. Data Encryption Enable\n# \t--> 0: Disable\n# \t--> 1: Enable\n"
        "# Note :\n# If you want to enable data encryption for admin,\n"
        "# the admin data encryption key must be more than 8 words in the configuration file.\n");
    o.f("%s\t\t\t%d\n\n", "Admin_ADEEnable", code(ITEM_SNMP_V3AADEE, r[rec570::kSnmpEncryptFlags] & 0x0F, 1));
    o.w("# [Admin_DataEncryption]: Admin Data Encryption Key\n# \t--> max. length = 30 words\n"
        "# \t--> min. length = 8 words\n");
    o.f("%s\t%s\n\n", "Admin_DataEncryption", o.t(ITEM_570_ADMIN_ENCRYPT_KEY));
    o.w("# [User_AuthType]: User Auth. Type\n# \t--> 0: NO-AUTH\n# \t--> 1: MD5\n# \t--> 2: SHA\n# Note :\n"
        "# If you want to set MD5 or SHA,\n# the user password must be more than 8 words in the configuration file.\n");
    o.f("%s\t\t\t%d\n\n", "User_AuthType", o.n(ITEM_570_USER_AUTH_TYPE));
    o.w("# [User_ADEEnable]: User Auth. Data Encryption Enable\n# \t--> 0: Disable\n# \t--> 1: Enable\n"
        "# Note :\n# If you want to enable data encryption for user,\n"
        "# the user data encryption key must be more than 8 words in the configuration file.\n");
    o.f("%s\t\t\t%d\n\n", "User_ADEEnable", code(ITEM_SNMP_V3UADEE, r[rec570::kSnmpEncryptFlags] >> 4, 1));
    o.w("# [User_DataEncryption]: User Data Encryption Key\n# \t--> max. length = 30 words\n"
        "# \t--> min. length = 8 words\n");
    o.f("%s\t%s\n\n", "User_DataEncryption", o.t(ITEM_570_USER_ENCRYPT_KEY));
    o.w("# [TRAP Serer]: Trap Server IP Address\n# \t--> IP or String (Max. length = 30 words.)\n");
    o.f("%s\t\t\t\t%s\n\n", "TRAP_Serer", o.t(ITEM_570_TRAP_SERVER));
    o.w("# [TRAP Community]: TRAP Community\n# \t--> TRAP Community name (max. length = 30 words.)\n");
    o.f("%s\t\t%s\n\n", "TRAP_Community", o.t(ITEM_570_TRAP_COMMUNITY));

    o.banner({"# Time                                            #"});
    o.w("# [TimeZone]: Time Zone\n");
    for (int z = 0; z < kTimeZoneCount; ++z)
        o.f("# \t--> %-2d : %s\n", z, TimeZoneNames[z]);
    o.f("%s\t\t\t%d\n\n", "TimeZone", o.n(ITEM_ETH_DTIME_TZONE));
    o.w("# [1stTimeSrv]: 1st Time Server IP/Name\n# \t--> max. length = 30 words.\n");
    o.f("%s\t\t\t%s\n\n", "1stTimeSrv", o.t(ITEM_ETH_DTIME_SRV1));
    o.w("# [2ndTimeSrv]: 2nd Time Server IP/Name\n# \t--> max. length = 30 words.\n");
    o.f("%s\t\t\t%s\n\n", "2ndTimeSrv", o.t(ITEM_ETH_DTIME_SRV2));
    o.w("# [QueryTimePeriod]: Time Server Query Period\n# \t--> Range 1 to 9999\n# \t--> unit is second.\n");
    o.f("%s\t\t%u\n\n", "QueryTimePeriod", o.num(ITEM_ETH_DTIME_PERIOD));
}

}  // namespace
}  // namespace export570

void ExportConfig570(ConfigStream& stream, const ServerInfo& server, const uint8_t* record)
{
    // The walker's record is not ours to change: the SMTP password line carries
    // the protected text that the device gave separately.
    std::vector<uint8_t> copy(record, record + kConfig570Size);
    char protectedText[46] = {};
    std::memcpy(protectedText, server.protectedText, 45);
    SetConfigItem570(ITEM_ETH_WARN_SMTP_PASSWD, copy.data(), protectedText, nullptr);

    using namespace export570;
    Writer o(stream, server, copy.data());
    const char* model = ModelNameFromCode(server.modelCode);
    o.w(kConfigFileHeader);
    o.w("\n");
    o.w("# Model Name\n");
    o.f("ModelName\t%s\n", model ? model : "");
    WriteIdentification(o);
    WritePortsAndNetwork(o);
    WriteSnmpAndTime(o);
    WriteRedundancyToMirror(o);
}
