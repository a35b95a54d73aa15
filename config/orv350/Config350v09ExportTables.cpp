// Text export of converter row 0: the sections from 802.1Q VLAN to Setup
// Mirror Port, with the IGMP, static multicast and static unicast lists read
// straight from the record's tables.
#include "config/ValueParse.h"
#include "config/orv350/Config350v09Export.h"
#include "config/orv350/Config350v09Record.h"

namespace orv350v09 {

namespace {

constexpr const char* kRateHelp =
    "# \t--> \"NL\"   : Not Limited throughput\n"
    "# \t--> \"128K\" : Maximum 128Kbps throughput\n"
    "# \t--> \"256K\" : Maximum 256Kbps throughput\n"
    "# \t--> \"512K\" : Maximum 512Kbps throughput\n"
    "# \t--> \"1M\"   : Maximum 1Mbps throughput\n"
    "# \t--> \"2M\"   : Maximum 2Mbps throughput\n"
    "# \t--> \"4M\"   : Maximum 4Mbps throughput\n"
    "# \t--> \"8M\"   : Maximum 8Mbps throughput\n";

constexpr const char* kBigRule =
    "\n#############################################################################\n";

// The ports of a mask ascending, "1,3,8"; nothing for an empty mask.
void WritePorts(ConfigStream& s, uint8_t mask)
{
    bool first = true;
    for (int p = 0; p < 8; ++p) {
        if (!(mask & (1u << p)))
            continue;
        s.Printf(first ? "%d" : ",%d", p + 1);
        first = false;
    }
}

void WriteMac(ConfigStream& s, const uint8_t* record, int off)
{
    s.Printf("%02X-%02X-%02X-%02X-%02X-%02X", u8(record, off), u8(record, off + 1), u8(record, off + 2),
             u8(record, off + 3), u8(record, off + 4), u8(record, off + 5));
}

void WriteVlan(V09Writer& w)
{
    w.s.Write(kBigRule);
    w.s.Write("# 802.1Q VLAN -- Setup Virtual LAN by IEEE standard 802.1Q                  #\n"
              "#############################################################################\n\n"
              "# Management VLAN ID\n"
              "# \t--> Range 1 to 4094\n"
              "# Type \n"
              "# \t--> 1 : Access\n"
              "# \t--> 0 : Trunk\n"
              "# PVID\n"
              "# \t--> Range 1 to 4094\n"
              "# Fixed VLAN\n"
              "# \t--> Range 1 to 4094\n"
              "# \tex: FixVid1  2,88,54\n"
              "# Forbiden VLAN\n"
              "# \t--> Range 1 to 4094\n"
              "# \tex: FrbVid1  13,1048,211,2001\n"
              "\n# [Management VLAN]\n");
    w.line("D_CONF_VLAN_SYS_VID", "%s\t%d\n", w.u16(ITEM_VLAN_SYS_VID));
    constexpr auto kType = ConfigKeyFamily<8>("D_CONF_VLAN_TYPE", 1);
    constexpr auto kPvid = ConfigKeyFamily<8>("D_CONF_VLAN_PVID", 1);
    constexpr auto kFixed = ConfigKeyFamily<8>("D_CONF_VLAN_FIXVID", 1);
    constexpr auto kForbidden = ConfigKeyFamily<8>("D_CONF_VLAN_FRBVID", 1);
    for (int p = 0; p < 8; ++p) {
        w.s.Printf("\n# [Port %d]\n", p + 1);
        w.line(kType[p], "%s\t%d\n", w.u16(ITEM_VLAN_TYPE1 + 4 * p));
        w.line(kPvid[p], "%s\t%d\n", w.u16(ITEM_VLAN_PVID1 + 4 * p));
        w.line(kFixed[p], "%s\t%s\n", w.text(ITEM_VLAN_FIXVID1 + 4 * p));
        w.line(kForbidden[p], "%s\t%s\n", w.text(ITEM_VLAN_FRBVID1 + 4 * p));
    }
}

void WriteMulticast(V09Writer& w)
{
    w.s.Write(kBigRule);
    w.s.Write("# Multicast Filtering -- Enable the multicast filtering capability          #\n"
              "#############################################################################\n\n"
              "\n#################\n"
              "# IGMP Snooping #\n"
              "#################\n"
              "# [Enable Switch's IGMP Snooping]\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n");
    w.line("D_CONF_IGMPSNOOP_ENABLE", "%s\t%d\n\n", w.byte(ITEM_IGMPSNOOP_ENABLE));
    w.s.Write("# [Period of Proxy Query]\n"
              "# \t--> Range 20 to 600\n"
              "# \t--> unit is second\n");
    w.line("D_CONF_IGMPSNOOP_QUERY_PERIDO", "%s\t%u\n\n", w.u16(ITEM_IGMPSNOOP_QUERY_PERIDO));
    w.s.Write("# [IGMPSnoop per VLAN]\n"
              "# IGMPSNOOP [VID] [Enable IGMPSnoop] [Ebable Querier] [Static Multicast Router Port]\n"
              "# [VID] = Current VLAN ID\n"
              "# \t--> Range 1 to 4094\n"
              "# [Enable IGMPSnoop]\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n"
              "# [Ebable Querier]\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n"
              "# [Static Multicast Router Port]\n"
              "# \t--> port 1 to 8\n"
              "# \t--> no port , one port , or more than one port\n"
              "# ex: IGMPSNOOP 23 1 1 5,8\n"
              "# begin-of-list\n");
    for (int i = 0; i < kIgmpEntries; ++i) {
        int off = kIgmpEntry + i * kIgmpEntrySize;
        uint16_t word = le16(w.record, off);
        if ((word & 0x0FFF) == 0)
            continue;
        w.s.Printf("IGMPSNOOP %d %d %d ", word & 0x0FFF, (word >> 14) & 1, (word >> 13) & 1);
        WritePorts(w.s, u8(w.record, off + 2));
        w.s.Write("\n");
    }
    w.s.Write("# end-of-list\n");

    w.s.Write("\n############################\n"
              "# Add Static Multicast MAC #\n"
              "############################\n"
              "# Max records is 128\n"
              "# MMAC [MAC address] [join ports]\n"
              "# ex: MMAC 01-5A-C3-01-02-03 1,3,8\n\n"
              "# begin-of-list\n");
    for (int i = 0; i < kStaticEntries; ++i) {
        int off = kStaticMulticast + i * kMulticastEntrySize;
        if (!u8(w.record, off))
            continue;
        w.s.Write("MMAC ");
        WriteMac(w.s, w.record, off + 2);
        w.s.Write(" ");
        WritePorts(w.s, u8(w.record, off + 1));
        w.s.Write("\n");
    }
    w.s.Write("# end-of-list\n");
}

void WriteRateLimits(V09Writer& w)
{
    w.s.Write(kBigRule);
    w.s.Write("# Rate Limiting -- Setup the egress/ingress rate of packets                 #\n"
              "#############################################################################\n\n"
              "###########\n"
              "# Ingress #\n"
              "###########\n"
              "# RLI_port* [Policy] [Rate of Low Priority Queue] [Rate of Noraml Priority Queue] "
              "[Rate of Medium Priority Queue] [Rate of High Priority Queue]\n"
              "# [Policy]\n"
              "# \t--> 0 : Limit All\n"
              "# \t--> 1 : Limit Broadcast,Multicast, Flooded Unicast\n"
              "# \t--> 2 : Limit Broadcast,Multicast\n"
              "# \t--> 3 : Limit Broadcast\n"
              "# [Rate of Low Priority Queue]\n");
    w.s.Write(kRateHelp);
    w.s.Write("# [Rate of Noraml Priority Queue]\n"
              "# \t--> 1 : Double rate of low priority queue\n"
              "# \t--> 0 : Same rate of low priority queue\n"
              "# [Rate of Medium Priority Queue]\n"
              "# \t--> 1 : Double rate of normal priority queue\n"
              "# \t--> 0 : Same rate of normal priority queue\n"
              "# [Rate of High Priority Queue]\n"
              "# \t--> 1 : Double rate of medium priority queue\n"
              "# \t--> 0 : Same rate of medium priority queue\n"
              "# ex: RLI_port1 2 512K 0 0 1\n\n");
    constexpr auto kIngress = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_INGRESS_P", 1);
    for (int p = 0; p < 8; ++p)
        w.line(kIngress[p], "%s %s\n", w.text(ITEM_RATE_LIMIT_INGRESS_P1 + p));
    w.s.Write("\n##########\n"
              "# Egress #\n"
              "##########\n"
              "# ex: RLE_port1 [Rate]\n"
              "# [Rate]\n");
    w.s.Write(kRateHelp);
    w.s.Write("# ex: RLE_port1 2M\n"
              "# ex: RLE_port2 NL\n");
    constexpr auto kEgress = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_ENGRESS_RATE", 1);
    for (int p = 0; p < 8; ++p)
        w.line(kEgress[p], "%s\t%s\n", w.text(ITEM_RATE_LIMIT_ENGRESS_RATE1 + p));
}

void WritePortLockAndUnicast(V09Writer& w)
{
    w.s.Write(kBigRule);
    w.s.Write("# Port Lock -- Lock ports to prevent the intruder                           #\n"
              "#############################################################################\n\n"
              "\n#############\n"
              "# Port Lock #\n"
              "#############\n\n"
              "# \t-> Unlock : 0\n"
              "# \t-> Lock   : 1\n"
              "# [Port Lock]\n");
    constexpr auto kLock = ConfigKeyFamily<8>("D_CONF_PORT_LOCK", 1);
    for (int p = 0; p < 8; ++p) {
        w.s.Printf("# Lock Port %d\n", p + 1);
        w.line(kLock[p], "%s\t%d\n\n", w.byte(ITEM_PORT_LOCK1 + p));
    }

    w.s.Write("\n############################\n"
              "# Add Static unicast MAC   #\n"
              "############################\n"
              "# Max records is 128\n"
              "# UMAC [MAC address] [port] [Priority]\n"
              "# port : 1-8\n"
              "# [Priority]\n"
              "# \t--> 0 : Low\n"
              "# \t--> 1 : Normal\n"
              "# \t--> 2 : Medium\n"
              "# \t--> 3 : High\n"
              "# ex: UMAC 00-5A-C3-01-02-03 1 2\n\n"
              "# begin-of-list\n");
    for (int i = 0; i < kStaticEntries; ++i) {
        int off = kStaticUnicast + i * kUnicastEntrySize;
        if (!u8(w.record, off))
            continue;
        w.s.Write("UMAC ");
        WriteMac(w.s, w.record, off + 2);
        w.s.Printf(" %d %d\n", u8(w.record, off + 1) + 1, u8(w.record, off + 8));
    }
    w.s.Write("# end-of-list\n");
}

void WriteMailWarnings(V09Writer& w)
{
    w.s.Write("\n###################################\n"
              "# Auto Warnning Setting           #\n"
              "#    - Email Warnning Setting     #\n"
              "#    - Relay Warnning Setting     #\n"
              "###################################\n"
              "\n##########################\n"
              "# Email Warnning Setting #\n"
              "##########################\n"
              "# SMTPServer : SMTP server IP addr/name (max. length 30 words).\n"
              "# ex: mail.example.com \n"
              "# SMTPAccount : account of SMTP server(max. length 45 words).\n"
              "#\tex: vopix \n"
              "# SMTPPassword : account password of SMTP server(max. length 45 words).\n"
              "#\tex: qw74#8mR\n"
              "# 1st e-mail address (max. length 30 words).\n"
              "#\tex: operator@example.com \n"
              "# 2st e-mail address (max. length 30 words).\n"
              "#\tex: service@example.com \n"
              "# 3st e-mail address (max. length 30 words).\n"
              "#\tex: network@example.com \n"
              "# 4st e-mail address (max. length 30 words).\n"
              "#\tex: admin@example.com \n");
    w.comment("D_CONF_ETH_WARN_SMTPSrv");
    w.line("D_CONF_ETH_WARN_SMTPSrv", "%s\t%s\n\n", w.text(ITEM_ETH_WARN_SMTPSrv));
    w.comment("D_CONF_ETH_WARN_SMTP_UNAME");
    w.line("D_CONF_ETH_WARN_SMTP_UNAME", "%s\t%s\n\n", w.text(ITEM_ETH_WARN_SMTP_UNAME));
    w.comment("D_CONF_ETH_WARN_SMTP_PASSWD");
    w.line("D_CONF_ETH_WARN_SMTP_PASSWD", "%s\t%s\n\n", w.text(ITEM_ETH_WARN_SMTP_PASSWD));
    constexpr auto kMailTo = ConfigKeyFamily<4>("D_CONF_ETH_WARN_TO", 1);
    for (int k = 0; k < 4; ++k) {
        w.comment(kMailTo[k]);
        w.line(kMailTo[k], "%s\t%s\n\n", w.text(ITEM_ETH_WARN_TO1 + k));
    }
    w.s.Write("# [System Events(Hex.)]\n"
              "# \t--> 0000 : Disable All.\n"
              "# \t--> 0001 : Enable Server Cold Start.\n"
              "# \t--> 0002 : Enable Server Warm Start.\n"
              "# \t--> 0004 : Enable Configuration Change Activated.\n"
              "# \t--> 0008 : Enable Power Transition (On->Off).\n"
              "# \t--> 0010 : Enable Power Transition (Off->On).\n"
              "# \t--> 0020 : Enable Authentication Failure.\n"
              "# \t--> 0040 : Enable Comm. Redundancy Topology Changed.\n"
              "# \t--> 0200 : DI 1(On->Off).\n"
              "# \t--> 0400 : DI 1(Off->On).\n"
              "# \t--> 0800 : DI 2(On->Off).\n"
              "# \t--> 1000 : DI 2(Off->On).\n"
              "# ex: 0013 = [Cold start]+[Warm start]+[power transition] \n");
    w.line("D_CONF_ETH_WARN_SFLAG350", "%s\t%04x\n\n", w.value(ITEM_ETH_WARN_SFLAG350));
    w.s.Write("# [PortEvents(Hex.)]\n"
              "# PortEvents : LINK_ON(bit 0)+LINK_OFF(bit 1)+OVER(bit 2)\n"
              "# \t--> 00 : Disable All.\n"
              "# \t--> 01 : Enable Link-ON.\n"
              "# \t--> 02 : Enable Link-OFF.\n"
              "# \t--> 04 : Enable Traffic-Overload.\n"
              "# Traffic-Threshold :\n"
              "# \t--> Range 0 to 100 %.\n"
              "# Traffic-Duration :\n"
              "# \t--> Range 1 to 300 (sec.)\n");
    constexpr auto kEvents = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PFLAG", 1);
    constexpr auto kThreshold = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOAD", 1);
    constexpr auto kDuration = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOADTIME", 1);
    for (int p = 0; p < 8; ++p) {
        w.line(kEvents[p], "%s\t\t%02x\n", w.byte(ITEM_ETH_WARN_PFLAG1 + p));
        w.line(kThreshold[p], "%s\t%d%%\n", w.value(ITEM_ETH_WARN_PLOAD1 + p));
        w.line(kDuration[p], "%s\t%d sec\n\n", w.value(ITEM_ETH_WARN_PLOADTIME1 + p));
    }
}

void WriteRelayWarnings(V09Writer& w)
{
    w.s.Write("\n###########################\n"
              "# Relay Warnning Setting  #\n"
              "###########################\n"
              "# [Override Relay Warning Setting]\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : Enable\n");
    w.line("D_CONF_RELAY_SFLAG_NORMAL1", "%s\t%d\n\n", w.value(ITEM_RELAY_SFLAG_NORMAL1));
    w.line("D_CONF_RELAY_SFLAG_NORMAL2", "%s\t%d\n\n", w.value(ITEM_RELAY_SFLAG_NORMAL2));
    constexpr const char* kRelayChoice = "# \t--> 0 : Disable\n"
                                         "# \t--> 1 : Enable (relay 1)\n"
                                         "# \t--> 2 : Enable (relay 2)\n";
    w.s.Write("# [Power Events]\n");
    w.s.Write(kRelayChoice);
    w.line("D_CONF_ETH_RELAY_SFLAG_POWER1", "%s\t%d\n\n", w.value(ITEM_ETH_RELAY_SFLAG_POWER1));
    w.line("D_CONF_ETH_RELAY_SFLAG_POWER2", "%s\t%d\n\n", w.value(ITEM_ETH_RELAY_SFLAG_POWER2));
    w.s.Write("# [DI Events]\n");
    w.s.Write(kRelayChoice);
    w.s.Write("# [DI 1(On->Off)]\n");
    w.line("D_CONF_RELAY_SFLAG_DI1_ON2OFF", "%s\t%d\n\n", w.value(ITEM_RELAY_SFLAG_DI1_ON2OFF));
    w.s.Write("# [DI 1(Off->On)]\n");
    w.line("D_CONF_RELAY_SFLAG_DI1_OFF2ON", "%s\t%d\n\n", w.value(ITEM_RELAY_SFLAG_DI1_OFF2ON));
    w.s.Write("# [DI 2(On->Off)]\n");
    w.line("D_CONF_RELAY_SFLAG_DI2_ON2OFF", "%s\t%d\n\n", w.value(ITEM_RELAY_SFLAG_DI2_ON2OFF));
    w.s.Write("# [DI 2(Off->On)]\n");
    w.line("D_CONF_RELAY_SFLAG_DI2_OFF2ON", "%s\t%d\n\n", w.value(ITEM_RELAY_SFLAG_DI2_OFF2ON));
    w.s.Write("# [Port Link Event]\n"
              "# \t--> 0 : Disable\n"
              "# \t--> 1 : On (relay 1)\n"
              "# \t--> 2 : On (relay 2)\n"
              "# \t--> 3 : Off (relay 1)\n"
              "# \t--> 4 : Off (relay 2)\n\n");
    constexpr auto kLink = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_LINK", 1);
    for (int p = 0; p < 8; ++p)
        w.line(kLink[p], "%s\t%d\n\n", w.byte(ITEM_ETH_RELAY_PFLAG_LINK1 + p));
    w.s.Write("# Traffic-Overload :\n");
    w.s.Write(kRelayChoice);
    w.s.Write("# Traffic-Threshold :\n"
              "# \t--> Range 0 to 100 %.\n"
              "# Traffic-Duration :\n"
              "# \t--> Range 1 to 300 (sec.)\n");
    constexpr auto kTraffic = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_TRAF", 1);
    constexpr auto kThreshold = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOAD", 1);
    constexpr auto kDuration = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOADTIME", 1);
    for (int p = 0; p < 8; ++p) {
        w.line(kTraffic[p], "%s\t\t%d\n", w.byte(ITEM_ETH_RELAY_PFLAG_TRAF1 + p));
        w.line(kThreshold[p], "%s\t%d%%\n", w.value(ITEM_ETH_RELAY_PLOAD1 + p));
        w.line(kDuration[p], "%s\t%d sec\n\n", w.value(ITEM_ETH_RELAY_PLOADTIME1 + p));
    }
}

void WriteLineSwapDeviceIpAndMirror(V09Writer& w)
{
    w.s.Write("\n#################################\n"
              "# Setup Line-Swap fast recovery #\n"
              "#################################\n"
              "# [Line-Swap fast recovery]\n"
              "# Enable/Disable Line-Swap fast recovery for all ports.\n"
              "# \t--> 0 : Disable All Ports\n"
              "# \t--> 1 : Enable All Ports\n");
    w.line("D_CONF_ETH_FLAG_FASTRECOVERY", "%s\t%x\n\n", w.value(ITEM_ETH_FLAG_FASTRECOVERY));

    w.s.Write("\n############################################################\n"
              "# Setup Set device IP                                      #\n"
              "# The 'Set device IP' function is used to automatically    #\n"
              "# assign IP address to connected devices that are equipped #\n"
              "# with 'DHCP-Client' or 'RARP'protocol.                    #\n"
              "############################################################\n");
    constexpr auto kDeviceIp = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DEVIP", 1);
    w.comment(kDeviceIp[0]);
    for (int p = 0; p < 8; ++p) {
        const char* end = p == 7 ? "\n\n" : "\n";
        uint32_t a = w.value(ITEM_ETH_PCFG_DEVIP1 + p);
        w.s.Printf("%s\t%s%s", kDeviceIp[p].fileKey(), a ? FormatAddress(a).c_str() : "", end);
    }

    w.s.Write("\n####################################################\n"
              "# Setup Mirror Port                                #\n"
              "# Mirror port and Mirrored port can't set the same.#\n"
              "####################################################\n");
    w.comment("D_CONF_ETH_MIRROR_PORT");
    w.line("D_CONF_ETH_MIRROR_PORT", "%s\t%d\n\n", w.byte(ITEM_ETH_MIRROR_PORT));
    w.comment("D_CONF_ETH_TARGET_PORT");
    w.line("D_CONF_ETH_TARGET_PORT", "%s\t%d\n\n", w.byte(ITEM_ETH_TARGET_PORT));
    w.s.Write("# [Watch Direction]\n"
              "# \t--> 1 : Output data stream\n"
              "# \t--> 2 : Bi-directional\n");
    w.line("D_CONF_ETH_MIRROR_DIR", "%s\t%d\n\n", w.byte(ITEM_ETH_MIRROR_DIR));
}

}  // namespace

void WriteTableSections350v09(V09Writer& w)
{
    WriteVlan(w);
    WriteMulticast(w);
    WriteRateLimits(w);
    WritePortLockAndUnicast(w);
    WriteMailWarnings(w);
    WriteRelayWarnings(w);
    WriteLineSwapDeviceIpAndMirror(w);
}

}  // namespace orv350v09
