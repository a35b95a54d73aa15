// Text export of converter row 0: the frame of the file and the sections from
// System Identification to the TOS/DiffServ map.
#include <array>
#include <cstring>
#include <vector>

#include "config/ValueParse.h"
#include "config/orv350/Config350v09Export.h"
#include "config/orv350/Config350v09Keys.h"
#include "config/orv350/ValueNameTables.h"
#include "device/ModelCodes.h"

using namespace orv350v09;

namespace {

constexpr uint32_t kNoAddress = 0xFFFFFFFF;

void WriteIdentification(V09Writer& w)
{
    w.s.Write("################################\n"
              "#     System Identification    #\n"
              "################################\n");
    w.comment("D_CONF_ETH_NAME350");
    w.line("D_CONF_ETH_NAME350", "%s\t\t%s\n\n", w.text(ITEM_ETH_NAME350));
    w.comment("D_CONF_ETH_LOCATION350");
    w.line("D_CONF_ETH_LOCATION350", "%s\t\t%s\n\n", w.text(ITEM_ETH_LOCATION));
    w.comment("D_CONF_ETH_SYSDESCR350");
    w.line("D_CONF_ETH_SYSDESCR350", "%s\t\t%s\n\n", w.text(ITEM_ETH_SYSDESCR));
    w.comment("D_CONF_ETH_CONTACT350");
    w.line("D_CONF_ETH_CONTACT350", "%s\t\t%s\n\n", w.text(ITEM_ETH_CONTACT));
    w.s.Write("# [Web Configuration]\n"
              "# \t--> 0 : Disable Web Configuration\n"
              "# \t--> 1 : Enable Web Configuration\n");
    w.line("D_CONF_ETH_FLAG_WEB350", "%s\t\t%x\n\n", w.value(ITEM_ETH_FLAG_WEB350));
    w.s.Write("# [Telnet Console]\n"
              "# \t--> 0 : Disable Telnet Console\n"
              "# \t--> 1 : Enable Telnet Console\n");
    w.line("D_CONF_ETH_FLAG_TELNET350", "%s\t%x\n\n", w.value(ITEM_ETH_FLAG_TELNET350));

    w.s.Write("\n##############################\n"
              "#     Password Setting       #\n"
              "##############################\n");
    w.comment("D_CONF_ETH_USERPWD");
    w.line("D_CONF_ETH_USERPWD", "%s\t%s\n\n", w.text(ITEM_ETH_USERPWD));
}

void WriteAccessList(V09Writer& w)
{
    constexpr auto kAccessIpKeys = ConfigKeyFamily<10>("D_CONF_GRANTIP_IP", 1);
    w.s.Write("\n#############################\n"
              "#     Accessible IP List    #\n"
              "#############################\n"
              "# [Enable the accessible IP list] (\"Disable\" will allow all IP's connection)\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n");
    w.line("D_CONF_GRANTIP_INUSED", "%s\t%d\n\n", w.value(ITEM_GRANTIP_INUSED));
    w.s.Write("# [Access IP list]\n"
              "# ex: AccessIP1 192.168.127.253/255.255.255.0\n");
    for (int i = 0; i < 10; ++i)
        w.line(kAccessIpKeys[i], "%s\t%s\n", w.text(ITEM_GRANTIP_IP1 + i));
}

void WritePorts(V09Writer& w)
{
    constexpr auto kEnable = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DISABLE", 1);
    constexpr auto kSpeed = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_SPEED", 1);
    constexpr auto kFdx = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FDX", 1);
    constexpr auto kMdi = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FLAG", 1);
    w.s.Write("\n##################\n"
              "#     Port       #\n"
              "##################\n"
              "# [LAN Port Setting]\n"
              "# PortEnable : Enable/Disable Port flag.\n"
              "#\t\t--> 0  : DISABLE\n"
              "#\t\t--> 1  : ENABLE\n"
              "# PortSpeed : Port Speed.\n"
              "#\t\t--> 0  : AUTO\n"
              "#\t\t--> 1  : 100FULL\n"
              "#\t\t--> 2  : 100HALF\n"
              "#\t\t--> 3  : 10FULL\n"
              "#\t\t--> 4  : 10HALF\n"
              "# PortFDX : Port FDX Flow Ctrl.\n"
              "#\t\t--> 0  : Disable\n"
              "#\t\t--> 1  : Enable\n"
              "# ProtMDIFlag : Set Cable Type is MDI or MDIX.\n"
              "#\t\t--> 0  : AUTO\n"
              "#\t\t--> 1  : MDIX\n"
              "#\t\t--> 2  : MDI\n");
    const bool fixed78 = HasFixedPorts7And8(w.modelCode);
    for (int p = 0; p < 8; ++p) {
        int base = ITEM_ETH_PCFG_DISABLE1 + 6 * p;
        w.s.Printf("# [LAN Port %d Setting]\n", p + 1);
        w.line(kEnable[p], "%s\t%d\n", w.byte(base));
        w.line(kSpeed[p], "%s\t\t%d\n", w.byte(base + 2));
        if (fixed78 && p >= 6) {
            w.s.Printf("%s\t\t\n", kFdx[p].fileKey());
            w.s.Printf("%s\t\n\n", kMdi[p].fileKey());
            continue;
        }
        w.line(kFdx[p], "%s\t\t%d\n", w.byte(base + 3));
        w.line(kMdi[p], "%s\t%d\n\n", w.byte(base + 1));
    }
}

// An address line, or the key alone when the value is one the export leaves out.
void AddressLine(V09Writer& w, ConfigKey key, const char* format, const char* empty, ConfigItemId id,
                 bool allOnesEmpty)
{
    uint32_t a = w.value(id);
    if (a == 0 || (allOnesEmpty && a == kNoAddress))
        w.s.Printf(empty, key.fileKey());
    else
        w.line(key, format, FormatAddress(a));
}

void WriteNetwork(V09Writer& w)
{
    w.s.Write("\n##################\n"
              "#     Network    #\n"
              "##################\n"
              "# [Auto IP Configuration]\n"
              "#\t\t--> 0 : Disable\n"
              "#\t\t--> 1 : Enable DHCP\n"
              "#\t\t--> 2 : Enable BOOTP\n");
    w.line("D_CONF_ETH_FLAG_AUTOIP", "%s\t%x\n\n", w.value(ITEM_ETH_FLAG_AUTOIP));
    w.comment("D_CONF_ETH_IPADDR");
    w.line("D_CONF_ETH_IPADDR", "%s\t%s\n\n", FormatAddress(w.value(ITEM_ETH_IPADDR)));
    w.comment("D_CONF_ETH_IPMASK");
    AddressLine(w, "D_CONF_ETH_IPMASK", "%s\t\t%s\n\n", "%s\t\t\n\n", ITEM_ETH_IPMASK, false);
    w.comment("D_CONF_ETH_GATEWAY");
    AddressLine(w, "D_CONF_ETH_GATEWAY", "%s\t\t%s\n\n", "%s\t\t\n\n", ITEM_ETH_GATEWAY, true);
    w.comment("D_CONF_ETH_DNSSIP");
    AddressLine(w, "D_CONF_ETH_DNSSIP", "%s\t%s\n\n", "%s\t\n\n", ITEM_ETH_DNSSIP, true);
    AddressLine(w, "D_CONF_ETH_DNSSIP1", "%s\t%s\n\n", "%s\t\n\n", ITEM_ETH_DNSSIP1, true);
    w.comment("D_CONF_ETH_TRAPS");
    w.line("D_CONF_ETH_TRAPS", "%s\t%s\n\n", w.text(ITEM_ETH_TRAPS));
    w.comment("D_CONF_ETH_COMMUNITY");
    w.line("D_CONF_ETH_COMMUNITY", "%s\t%s\n\n", w.text(ITEM_ETH_COMMUNITY));
}

void WriteTime(V09Writer& w)
{
    w.s.Write("\n##################\n"
              "#       Time     #\n"
              "##################\n"
              "# [Time Zone] \n");
    for (int i = 0; i < kTimeZoneCount; ++i)
        w.s.Printf("# \t--> %-2d : %s\n", i, TimeZoneNames[i]);
    w.line("D_CONF_ETH_DTIME_TZONE", "%s\t%d\n", w.byte(ITEM_ETH_DTIME_TZONE));
    w.s.Write("# [1st Time Server IP/Name]\n");
    w.line("D_CONF_ETH_DTIME_SRV1", "%s\t%s\n", w.text(ITEM_ETH_DTIME_SRV1));
    w.s.Write("# [2nd Time Server IP/Name]\n");
    w.line("D_CONF_ETH_DTIME_SRV2", "%s\t%s\n", w.text(ITEM_ETH_DTIME_SRV2));
    w.s.Write("# [Time Server Query Period]\n"
              "# \t--> Range 1 to 9999\n"
              "# \t--> unit is second.\n");
    w.line("D_CONF_ETH_DTIME_PERIOD", "%s\t%d\n", w.value(ITEM_ETH_DTIME_PERIOD));
}

void WriteRedundancy(V09Writer& w)
{
    w.s.Write("\n###################################################\n"
              "# Communication redundancy                        #\n"
              "# Establish Ethernet communication redundant path #\n"
              "###################################################\n"
              "# [Redundancy Protocol]\n"
              "# Protocol of Redundancy.\n"
              "# \t--> 0 : IEEE 802.1W/1D\n"
              "# \t--> 1 : Rapid Loop\n");
    w.line("D_CONF_ETH350_REDUN_PROTOCOL", "%s\t%d\n\n", w.value(ITEM_ETH350_REDUN_PROTOCOL));

    w.s.Write("\n###################################################\n"
              "# Rapid Loop Setting.                             #\n"
              "###################################################\n"
              "# [Set to be Master]\n"
              "# Set to be Master.\n"
              "# \t--> 0 : NO\n"
              "# \t--> 1 : Yes\n");
    w.line("D_CONF_ETH_REDUN_MASTER", "%s\t%d\n\n", w.value(ITEM_ETH_REDUN_MASTER));
    w.comment("D_CONF_ETH_REDUN_PORT1");
    w.line("D_CONF_ETH_REDUN_PORT1", "%s\t%d\n\n", w.byte(ITEM_ETH_REDUN_PORT1));
    w.comment("D_CONF_ETH_REDUN_PORT2");
    w.line("D_CONF_ETH_REDUN_PORT2", "%s\t%d\n\n", w.byte(ITEM_ETH_REDUN_PORT2));
    w.s.Write("# [Redundant Ring Coupling]\n"
              "# Redundant Ring Coupling.\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n");
    w.line("D_CONF_ETH_REDUN_COUPLING", "%s\t%d\n\n", w.byte(ITEM_ETH_REDUN_COUPLING));
    w.comment("D_CONF_ETH_REDUN_CPL_PORT");
    w.line("D_CONF_ETH_REDUN_CPL_PORT", "%s\t%d\n\n", w.byte(ITEM_ETH_REDUN_CPL_PORT));
    w.comment("D_CONF_ETH_REDUN_CPL_CTRLPORT");
    w.line("D_CONF_ETH_REDUN_CPL_CTRLPORT", "%s\t%d\n\n", w.byte(ITEM_ETH_REDUN_CPL_CTRLPORT));

    w.s.Write("\n###################################################\n"
              "# RSTP (IEEE 802.1W/D) Setting.                   #\n"
              "###################################################\n"
              "# [Bridge Id]\n");
    for (int i = 0; i < 16; ++i)
        w.s.Printf("# \t--> %2d : %d\n", i, i * 4096);
    w.line("D_CONF_ETH_SPAN_BRIDGE_ID", "%s\t%d\n\n", w.u16(ITEM_ETH_SPAN_BRIDGE_ID));
    w.s.Write("# [Hello Time]\n"
              "# \t--> Range 1 to 10 seconds\n");
    w.line("D_CONF_ETH_SPAN_HELLO_TIME", "%s\t%dsec.\n\n", w.u16(ITEM_ETH_SPAN_HELLO_TIME));
    w.s.Write("# [Max Age]\n"
              "# \t--> Range 6 to 40 seconds\n");
    w.line("D_CONF_ETH_SPAN_MAX_AGE", "%s\t\t%dsec.\n\n", w.u16(ITEM_ETH_SPAN_MAX_AGE));
    w.s.Write("# [Forwarding Delay]\n"
              "# \t--> Range 4 to 30 seconds\n");
    w.line("D_CONF_ETH_SPAN_FD_DELAY", "%s\t%dsec.\n\n", w.u16(ITEM_ETH_SPAN_FD_DELAY));

    w.s.Write("#################################\n"
              "# IEEE 802.1W/D Port Settings.  #\n"
              "#################################\n"
              "# SPT_EN : Enable/Disable IEEE 802.1W/1D function.\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n"
              "# Port_ID :\n");
    for (int i = 0; i < 16; ++i)
        w.s.Printf("# \t--> %2d : %d\n", i, i * 16);
    w.s.Write("# PortCost : \n\n"
              "# \t--> Range 1 to 200000000\n\n");
    constexpr auto kStpEnable = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_EN");
    constexpr auto kPortId = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_ID");
    constexpr auto kPortCost = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PATH", 1, "_COST");
    for (int p = 0; p < 8; ++p) {
        w.s.Printf("# [Port %d]\n", p + 1);
        w.line(kStpEnable[p], "%s\t\t%d\n", w.byte(ITEM_ETH_SPAN_PORT1_EN + p));
        w.line(kPortId[p], "%s\t%d\n", w.byte(ITEM_ETH_SPAN_PORT1_ID + p));
        w.line(kPortCost[p], "%s\t%d\n\n", w.value(ITEM_ETH_SPAN_PATH1_COST + p));
    }
}

void WriteTrafficPrioritization(V09Writer& w)
{
    w.s.Write("\n#############################################################################\n"
              "# Traffic Prioritization -- Prioritize Ethernet traffic to help determinism #\n"
              "#############################################################################\n\n"
              "######################\n"
              "# QoS Classification #\n"
              "######################\n"
              "# [QOS Mechanism]\n"
              "# Queuing Mechanism\n"
              "# \t--> 0 : Weight Fair(8:4:2:1)\n"
              "# \t--> 1 : Strict(High Priority First Always)\n");
    w.line("D_CONF_QOS_SCHEDULE", "%s\t%d\n\n", w.byte(ITEM_QOS_SCHEDULE));
    w.s.Write("# Inspect TOS \n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n"
              "# Inspect COS \n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n"
              "# Default Port Priority \n"
              "# \t--> 0 : Low\n"
              "# \t--> 1 : Normal\n"
              "# \t--> 2 : Medium\n"
              "# \t--> 3 : High\n\n");
    constexpr auto kInspectTos = ConfigKeyFamily<8>("D_CONF_QOS_INSPECT", 1, "_TOS");
    constexpr auto kInspectCos = ConfigKeyFamily<8>("D_CONF_QOS_INSPECT", 1, "_COS");
    constexpr auto kPriority = ConfigKeyFamily<8>("D_CONF_QOS_PRIORITY", 1);
    for (int p = 0; p < 8; ++p) {
        w.s.Printf("# [Port %d]\n", p + 1);
        w.line(kInspectTos[p], "%s\t%d\n", uint32_t(w.flag(ITEM_QOS_INSPECT1_TOS + p)));
        w.line(kInspectCos[p], "%s\t%d\n", uint32_t(w.flag(ITEM_QOS_INSPECT1_COS + p)));
        w.line(kPriority[p], "%s\t%d\n", w.byte(ITEM_QOS_PRIORITY1 + p));
    }

    w.s.Write("\n######################\n"
              "# CoS Mapping        #\n"
              "######################\n"
              "# Priority Queue \n"
              "# \t--> 0 : Low\n"
              "# \t--> 1 : Normal\n"
              "# \t--> 2 : Medium\n"
              "# \t--> 3 : High\n");
    constexpr auto kCosMap = ConfigKeyFamily<8>("D_CONF_COSMAP", 0);
    for (int c = 0; c < 8; ++c) {
        w.s.Printf("# [CoS %d]\n", c);
        w.line(kCosMap[c], "%s\t%d\n\n", w.byte(ITEM_COSMAP0 + c));
    }

    w.s.Write("\n########################\n"
              "# TOS/DiffServ Mapping #\n"
              "########################\n"
              "# Level \n"
              "# \t--> 0 : Low\n"
              "# \t--> 1 : Normal\n"
              "# \t--> 2 : Medium\n"
              "# \t--> 3 : High\n");
    for (const TosGroup& g : kTosGroups) {
        w.s.Write(g.comment);
        std::array<uint32_t, 4> level;
        for (int k = 0; k < 4; ++k)
            level[k] = w.byte(TosItem(g, k));
        w.s.Printf("%s %u|%u|%u|%u\n\n", g.key.fileKey(), level[0], level[1], level[2], level[3]);
    }
}

}  // namespace

namespace orv350v09 {

void WriteBasicSections350v09(V09Writer& w)
{
    WriteIdentification(w);
    WriteAccessList(w);
    WritePorts(w);
    WriteNetwork(w);
    WriteTime(w);
    WriteRedundancy(w);
    WriteTrafficPrioritization(w);
}

}  // namespace orv350v09

void ExportConfig350v09(ConfigStream& stream, const ServerInfo& server, const uint8_t* record)
{
    // The file's SMTP password is the protected text just fetched from the
    // device. The caller's record stays as it came; the copy carries the text.
    std::vector<uint8_t> copy(record, record + kConfig350v09Size);
    char protectedText[46] = {};
    std::memcpy(protectedText, server.protectedText, strnlen(server.protectedText, 45));
    SetConfigItem350v09(ITEM_ETH_WARN_SMTP_PASSWD, copy.data(), protectedText, nullptr);

    const char* model = ModelNameFromCode(server.modelCode);
    stream.Write(kConfigFileHeader);
    stream.Write("\n# Model Name\n");
    stream.Printf("ModelName\t%s\n", model ? model : "");
    stream.Write("\n#########################################################\n"
                 "# Basic settings -- for network and system parameter    #\n"
                 "#########################################################\n\n");

    V09Writer w{stream, copy.data(), server.modelCode};
    WriteBasicSections350v09(w);
    WriteTableSections350v09(w);
    stream.Write("\n");
    stream.Write(kConfigFileEnd);
    stream.Write("\n");
}
