// The second half of the ORV-570 export: communication redundancy to the
// mirror port, and the end line.
#include <cstdint>
#include <string>

#include "config/orv570/Export570Writer.h"
#include "config/orv570/Record570.h"

namespace export570 {
namespace {

void WriteRedundancy(Writer& o)
{
    o.banner({"# Communication redundancy                        #",
              "# Establish Ethernet communication redundant path #"});
    o.w("# [RedundantProtol]: Protocol of Redundancy\n# \t--> 0 : IEEE 802.1W/D\n# \t--> 1 : Rapid Loop\n");
    o.f("%s\t\t%d\n\n", "RedundantProtol", o.n(ITEM_ETH_REDUN_PROTOCOL));

    o.banner({"# Rapid Loop Setting.                             #"});
    o.w("# [IsMaster]: Set to be Master\n# \t--> 0 : NO\n# \t--> 1 : Yes\n");
    o.f("%s\t\t%d\n\n", "IsMaster", o.n(ITEM_ETH_REDUN_MASTER));
    o.w("# [RapidLoopPort1]: 1st Redundant port\n");
    o.w(kPortHelp);
    o.f("RapidLoopPort1\t%s\n\n", o.port(ITEM_ETH_REDUN_PORT1).c_str());
    o.w("# [RapidLoopPort2]: 2nd Redundant port\n");
    o.w(kPortHelp);
    o.f("RapidLoopPort2\t%s\n\n", o.port(ITEM_ETH_REDUN_PORT2).c_str());
    o.w("# [Coupling]: Redundant Ring Coupling\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("%s\t\t%d\n\n", "Coupling", o.n(ITEM_570_COUPLING));
    o.w("# [CouplingPort]: Coupling Port\n");
    o.w(kPortHelp);
    o.f("%s\t%s\n\n", "CouplingPort", o.port(ITEM_570_COUPLING_PORT).c_str());
    o.w("# [ControlPort]: Coupling Control Port\n");
    o.w(kPortHelp);
    o.f("%s\t\t%s\n\n", "ControlPort", o.port(ITEM_570_CONTROL_PORT).c_str());

    o.banner({"# RSTP (IEEE 802.1W/1D) Setting.                  #"});
    o.w("# [BridgeId]: Bridge Id\n");
    for (int i = 0; i < 16; ++i)
        o.f("# \t--> %2d : %d\n", i, i * 4096);
    o.f("%s\t\t%d\n\n", "BridgeId", o.n(ITEM_570_BRIDGE_PRIORITY) / 4096);
    o.w("# [HelloTime]: Hello Time\n# \t--> Range 1 to 10\n# \t--> unit is second.\n");
    o.f("%s\t\t%d(sec.)\n\n", "HelloTime", o.n(ITEM_ETH_SPAN_HELLO_TIME));
    o.w("# [MaxAge]: Max Age\n# \t--> Range 6 to 40\n# \t--> unit is second.\n");
    o.f("%s\t\t\t%d(sec.)\n\n", "MaxAge", o.n(ITEM_ETH_SPAN_MAX_AGE));
    o.w("# [Forwarding]: Forwarding Delay\n# \t--> Range 4 to 30\n# \t--> unit is second.\n");
    o.f("%s\t\t%d(sec.)\n\n", "Forwarding", o.n(ITEM_ETH_SPAN_FD_DELAY));
    o.w("# [SPT_EN]: Enable/Disable IEEE 802.1W/1D function on the port.\n# \t--> 0 : Disable\n"
        "# \t--> 1 : Enable\n# [SPT_ID]\n");
    for (int i = 0; i < 16; ++i)
        o.f("# \t--> %2d : %d\n", i, i * 16);
    o.w("# [STP_Cost]\n# \t--> Range 1 to 200000000\n");
    for (int i = 0; i < rec570::kPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        o.f(i >= rec570::kFirstTrunk ? "# [%s]\n" : "# [Port %s]\n", name.c_str());
        o.f("STP_EN_%s\t\t%d\n", name.c_str(), o.n(ITEM_570_STP_ENABLE, i));
        o.f("STP_ID_%s\t\t%d\n", name.c_str(), o.n(ITEM_570_STP_PRIORITY, i) / 16);
        o.f("STP_Cost_%s\t%u\n\n", name.c_str(), o.num(ITEM_570_STP_COST, i));
    }
}

void WritePortBlockHead(Writer& o, int i, const std::string& name)
{
    o.f(i >= rec570::kFirstTrunk ? "# [%s]\n" : "# [Port %s]\n", name.c_str());
}

void WriteQos(Writer& o)
{
    o.banner({"# Traffic Prioritization                          #",
              "# Prioritize Ethernet traffic to help determinism #"});
    o.banner({"# QoS Classification                              #"});
    o.w("# [QosMechanism]: QOS Mechanism\n# \t--> 0 : Weight Fair(8:4:2:1)\n"
        "# \t--> 1 : Strict(High Priority First Always)\n");
    o.f("%s\t\t%d\n\n", "QosMechanism", o.n(ITEM_QOS_SCHEDULE));
    o.w("# [InspectTosPortGroup]: Port Group Inspect TOS \n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    for (int g = 0; g < 5; ++g)
        o.f("InspectTosPortGroup_%d\t\t%d\n", g + 1, o.n(ITEM_570_INSPECT_TOS_GROUP, g));
    o.w("\n");
    o.w("# [InspectCos]: Inspect COS \n# \t--> 0 : Disable\n# \t--> 1 : Enable\n"
        "# [PortPriority]: Default Port Priority \n# \t--> Range 0 to 7 ( according to CoS mapping )\n");
    for (int i = 0; i < rec570::kPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        WritePortBlockHead(o, i, name);
        o.f("InspectCos_%s\t\t%d\n", name.c_str(), o.n(ITEM_570_INSPECT_COS, i));
        o.f("PortPriority_%s\t%d\n\n", name.c_str(), o.n(ITEM_570_PORT_PRIORITY, i));
    }

    o.banner({"# CoS Mapping                                     #"});
    o.w("# [CoSMap]: Class of Service maps to priority queue\n# \t--> 0 : Low\n# \t--> 1 : Normal\n"
        "# \t--> 2 : Medium\n# \t--> 3 : High\n");
    for (int c = 0; c < 8; ++c) {
        o.f("# [CoS %d]\n", c);
        o.f("CoSMap_%d\t\t%d\n\n", c, o.n(ITEM_570_COS_MAP, c));
    }

    o.banner({"# ToS/DiffServ Mapping                            #"});
    o.w("# [ToS]: Type of Service maps to priority queue\n# \t--> Range 0 to 7 ( according to CoS mapping )\n");
    for (int t = 0; t < 64; ++t) {
        o.f("#[ToS%d(%02x)]\n", t + 1, t * 4);
        o.f("ToSMap_%d\t\t%d\n\n", t, o.n(ITEM_570_TOS_MAP, t));
    }
}

void WriteVlanAndMulticast(Writer& o, const uint8_t* r)
{
    o.banner({"# 802.1Q VLAN                                     #",
              "# Setup Virtual LAN by IEEE standard 802.1Q       #"});
    o.w("\n");
    o.w("# [SysVID]: Management VLAN ID\n# \t--> Range 1 to 4094\n# [VLANType]: VLAN Port Type \n"
        "# \t--> 1 : Access\n# \t--> 0 : Trunk\n# [VLANPvid]: PVID\n# \t--> Range 1 to 4094\n"
        "# [FixVid]: Fixed VLAN (Tagged)\n# \t--> Range 1 to 4094\n# \tex: FixVid1  2,88,54\n"
        "# [FrbVid]: Forbidden VLAN\n# \t--> Range 1 to 4094\n# \tex: FrbVid1  13,1048,211,2001\n"
        "# Note :\n# If you set the port trunking settings in this configuration files,\n"
        "# the follow VLAN settings will be invaild and set to factory default automatically !\n"
        "\n# [Management VLAN]\n");
    o.f("%s\t\t\t%d\n\n", "SysVID", o.n(ITEM_VLAN_SYS_VID));
    for (int i = 0; i < rec570::kPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        WritePortBlockHead(o, i, name);
        o.f("VLANType_%s\t\t%d\n", name.c_str(), o.n(ITEM_570_VLAN_ACCESS, i));
        o.f("VLANPvid_%s\t\t%d\n", name.c_str(), o.n(ITEM_570_VLAN_PVID, i));
        o.f("FrbVid_%s\t\t\t%s\n", name.c_str(), o.t(ITEM_570_FORBIDDEN_VIDS, i));
        o.f("FixVid_%s\t\t\t%s\n\n", name.c_str(), o.t(ITEM_570_FIXED_VIDS, i));
    }

    o.banner({"# Multicast Filtering                             #",
              "# Enable the multicast filtering capability       #"});
    o.banner({"# IGMP Snooping                                   #"});
    o.w("\n# [EnableIGMPSnoop]: Enable Switch's IGMP Snooping\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("%s\t\t%d\n\n", "EnableIGMPSnoop", o.n(ITEM_IGMPSNOOP_ENABLE));
    o.w("\n# [QUERY_PERIOD]: Period of Proxy Query\n# \t--> Range 20 to 600\n# \t--> unit is second\n");
    o.f("%s\t\t%d\n\n", "QUERY_PERIOD", o.n(ITEM_570_IGMP_QUERY_PERIOD));
    o.w("# [IGMPSNOOP]: IGMPSnoop per VLAN\n"
        "# IGMPSNOOP [VID] [Enable IGMPSnoop] [Ebable Querier] [Static Multicast Router Port]\n"
        "# [VID]: Current VLAN ID\n# \t--> Range 1 to 4094\n# [Enable IGMPSnoop]\n# \t--> 0 : Disable\n"
        "# \t--> 1 : Enable\n# [Ebable Querier]\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n"
        "# [Static Multicast Router Port]\n# \t--> Null : no port\n");
    o.w(kPortHelp);
    o.w("# ex: IGMPSNOOP 23 1 1 2-1,2-4\n"
        "# \t ==> vlan:23 , igmpsnooping enable , querier enable , Static Router ports include port 2-1 and port 2-4\n"
        "# begin-of-list\n");
    for (int k = 0; k < rec570::kIgmpEntries; ++k) {
        int at = rec570::IgmpEntry(k);
        uint16_t head = rec570::le16(r, at);
        if ((head & 0x0FFF) == 0)
            continue;
        o.f("IGMPSNOOP\t%d\t%d\t%d\t", head & 0x0FFF, (head >> 14) & 1, (head >> 13) & 1);
        o.w(PortListText570(rec570::le32(r, at + rec570::kIgmpRouterPorts)).c_str());
        o.w("\n");
    }
    o.w("# end-of-list\n");

    o.banner({"# Add Static Multicast MAC                        #"});
    o.w("# MMAC [Multicast MAC address] [join ports]\n# \t--> Max records is 128\n# [Multicast MAC address]\n"
        "# \t--> format : XX-XX-XX-XX-XX-XX\n# [join ports]\n");
    o.w(kPortHelp);
    o.w("# ex: MMAC 01-5A-C3-01-02-03 1-1,1-3,2-4\n"
        "# \t ==> Add static multicast mac 01-5A-C3-01-03 on port 1-1, port 1-3, port 2-4\n\n"
        "# begin-of-list\n");
    for (int k = 0; k < rec570::kMacEntries; ++k) {
        const uint8_t* e = r + rec570::kMulticastTable + rec570::kMacEntrySize * k;
        if (!e[rec570::kMacValid])
            continue;
        const uint8_t* m = e + rec570::kMacOctets;
        o.f("MMAC %02X-%02X-%02X-%02X-%02X-%02X ", m[0], m[1], m[2], m[3], m[4], m[5]);
        o.w(PortListText570(rec570::le32(e, rec570::kMacPorts)).c_str());
        o.w("\n");
    }
    o.w("# end-of-list\n");

    o.banner({"# GMRP\t\t\t\t                              #"});
    o.w("# [GMRPEnable]: Enable GMRP \n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    for (int i = 0; i < rec570::kPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        WritePortBlockHead(o, i, name);
        o.f(i >= rec570::kFirstTrunk ? "GMRP_EN_%s\t%d\n\n" : "GMRP_EN_%s\t\t%d\n\n", name.c_str(),
            o.n(ITEM_570_GMRP_ENABLE, i));
    }

    o.banner({"# Multicast Filtering Base\t\t                 #"});
    o.w("# [GMRPMode]: GMRP Port Mode \n# \t--> 1 : Forward All\n# \t--> 2 : Forward Unknown\n"
        "# \t--> 3 : Filter Unknown\n");
    for (int i = 0; i < rec570::kPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        WritePortBlockHead(o, i, name);
        o.f("MFBMODE_%s\t\t%d\n\n", name.c_str(), o.n(ITEM_570_MULTICAST_MODE, i));
    }
}

void WriteBandwidthAndPortLock(Writer& o, const uint8_t* r)
{
    o.banner({"# Bandwidth Management                            #"});
    o.banner({"# Broadcast Storm Protection                      #"});
    o.w("# [BSPEnable]: Enable Broadcast Storm Protection \n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("BSPEnable\t%d\n\n", o.n(ITEM_570_STORM_PROTECTION));
    o.w("# [IncludeMulticast]: Include Multicast Packet \n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("IncludeMulticast\t%d\n\n", o.n(ITEM_570_STORM_MULTICAST));

    o.banner({"# Ingress                                         #"});
    o.w("# [RLI_SET]\n# \t--> \"0\" : Not Limit\n");
    const char* const kPercents[] = {"3", "5", "10", "15", "25", "35", "50", "65", "85"};
    for (int c = 1; c <= 9; ++c)
        o.f("# \t--> \"%d\" : Maximum %s%% throughput\n", c, kPercents[c - 1]);
    for (int i = 0; i < rec570::kFastPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        WritePortBlockHead(o, i, name);
        o.f("RLI_SET_%s\t\t%d\n\n", name.c_str(), o.n(ITEM_570_RATE_LIMIT, i));
    }

    o.banner({"# Static Port Lock                                #"});
    o.w("# UMAC [Unicast MAC address] [port]\n# \t--> Max unicast mac is 128\n# [Unixast MAC address]\n"
        "# \t--> format: XX-XX-XX-XX-XX-XX\n# [port]\n"
        "# \t--> 1-1,1-2,...G-1,G-2 : Port 1-1,Port 1-2,...Port G-1,Port G-2\n"
        "# ex: UMAC 00-5A-C3-01-02-03 1-1\n\n# begin-of-list\n");
    for (int k = 0; k < rec570::kMacEntries; ++k) {
        const uint8_t* e = r + rec570::kUnicastTable + rec570::kMacEntrySize * k;
        if (!e[rec570::kMacValid])
            continue;
        const uint8_t* m = e + rec570::kMacOctets;
        o.f("UMAC %02X-%02X-%02X-%02X-%02X-%02X %s\n", m[0], m[1], m[2], m[3], m[4], m[5],
            PortName570(int(rec570::le32(e, rec570::kMacPorts))).c_str());
    }
    o.w("# end-of-list\n\n");
}

void WriteDot1x(Writer& o, const uint8_t* r)
{
    o.banner({"# 802.1x                                \t\t   #"});
    o.banner({"# 802.1x Settings                                 #"});
    o.w("# [Dot1x_DataBase]: DataBase Option \n# \t--> 1 : Local\n# \t--> 2 : Radius\n# \t--> 3 : Radius,Local\n");
    o.f("Dot1x_DataBase\t\t%d\n\n", o.n(ITEM_570_DOT1X_DATABASE));
    o.w("# [Radius_Server]: Radius Server\n# \t--> max. length = 30 words\n");
    o.f("%s\t\t%s\n\n", "Radius_Server", o.t(ITEM_570_RADIUS_SERVER));
    o.w("# [Radius_SerPort]: Radius Server Port\n# \t--> Range 1 to 65535\n");
    o.f("%s\t\t%01d\n\n", "Radius_SerPort", o.n(ITEM_570_RADIUS_PORT));
    o.w("# [Radius_SerKey]: Radius Server Key\n# \t--> max. length = 30 words\n");
    o.f("%s\t\t%s\n\n", "Radius_SerKey", o.t(ITEM_570_RADIUS_KEY));
    o.w("# [Dot1x_ReAuth]: Dot1x ReAuth\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("%s\t\t%d\n\n", "Dot1x_ReAuth", o.n(ITEM_570_DOT1X_REAUTH));
    o.w("# [Dot1x_ReAuthPeriod]: Dot1x ReAuth\n");
    o.f("# \t--> Range %d to %d\n", 60, 65535);
    o.w("# \t--> unit is second.\n");
    o.f("%s\t\t%d\n\n", "Dot1x_ReAuthPeriod", o.n(ITEM_570_DOT1X_REAUTH_PERIOD));
    o.w("# [Dot1x_EN]: Dot1x Enable \n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    for (int i = 0; i < rec570::kFastPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        o.f("# [Port %s]\n", name.c_str());
        o.f("Dot1x_EN_%s\t\t%d\n\n", name.c_str(), o.n(ITEM_570_DOT1X_PORT_ENABLE, i));
    }

    o.banner({"# 802.1x Loacl DataBase                           #"});
    o.w("# begin-of-list\n");
    int n = 0;
    for (int k = 0; k < rec570::kDot1xUsers; ++k) {
        if (!r[rec570::kDot1xUserTable + rec570::kDot1xUserSize * k + rec570::kDot1xUserInUse])
            continue;
        ++n;  // the key number is the position among the users in use
        o.f("# [User List %d]\n", n);
        o.f("Dot1xDB_User_%d\t\t%s\n", n, o.t(ITEM_570_DOT1X_USER, k));
        o.f("Dot1xDB_Passwd_%d\t%s\n", n, o.t(ITEM_570_DOT1X_PASSWORD, k));
        o.f("Dot1xDB_Desr_%d\t\t%s\n\n", n, o.t(ITEM_570_DOT1X_DESCRIPTION, k));
    }
    o.w("# end-of-list\n\n");
}

void WriteWarnings(Writer& o)
{
    o.banner({"# Auto Warnning Setting                           #",
              "#    - Email Warnning Setting                     #",
              "#    - Relay Warnning Setting                     #"});
    o.banner({"# Email Warnning Setting                          #"});
    o.banner({"# Email Information Setting                       #"});
    o.w("# [SMTPServer]: SMTP server IP addr/name\n# \t --> max. length 30 words\n");
    o.f("# ex: %s \n", kExampleMailServer);
    o.f("%s\t%s\n\n", "SMTPServer", o.t(ITEM_ETH_WARN_SMTPSrv));
    o.w("# [SMTPAccount]: account of SMTP server\n# \t --> max. length 45 words\n");
    o.f("%s\t%s\n\n", "SMTPAccount", o.t(ITEM_ETH_WARN_SMTP_UNAME));
    o.w("# [SMTPPassword]: account password of SMTP server\n# \t --> max. length 45 words\n");
    o.f("%s\t%s\n\n", "SMTPPassword", o.t(ITEM_ETH_WARN_SMTP_PASSWD));
    const char* const kNth[] = {"1st", "2nd", "3rd", "4th"};
    for (int k = 0; k < 4; ++k) {
        o.f("# [%s_e-mail_address]: %s e-mail address\n", kNth[k], kNth[k]);
        o.w("# \t --> max. length 30 words\n");
        o.f("%s_e-mail_address\t%s\n\n", kNth[k], o.t(ITEM_570_MAIL_ADDRESS, k));
    }

    o.banner({"# Email Warning Events Setting                    #"}, false);
    o.w("# [SystemEvents]: System Events(Hex.)\n# \t--> 0x0000 : Disable All.\n"
        "# \t--> 0x0001 : Enable Server Cold Start.\n# \t--> 0x0002 : Enable Server Warm Start.\n"
        "# \t--> 0x0004 : Enable Configuration Change Activated.\n"
        "# \t--> 0x0008 : Enable Power Transition (On->Off).\n"
        "# \t--> 0x0010 : Enable Power Transition (Off->On).\n"
        "# \t--> 0x0020 : Enable Authentication Failure.\n"
        "# \t--> 0x0040 : Enable Comm. Redundancy Topology Changed.\n"
        "# \t--> 0x0200 : DI 1(On->Off).\n# \t--> 0x0400 : DI 1(Off->On).\n"
        "# \t--> 0x0800 : DI 2(On->Off).\n# \t--> 0x1000 : DI 2(Off->On).\n"
        "# ex: SystemEvents 0x0013\n"
        "#     ==>Set Email Warning Event : Cold start , Warm start , Power transition \n");
    o.f("EW_SystemEvents\t\t0x%04x\n\n", o.num(ITEM_ETH_WARN_SFLAG));
    o.w("\n# [EW_PortEvents]: PortEvents(Hex.)\n"
        "# \t--> format: PortEvents [LINK_ON(bit 0)+LINK_OFF(bit 1)+OVER(bit 2)]\n"
        "# \t--> 0x00 : Disable All.\n# \t--> 0x01 : Enable Link-ON.\n# \t--> 0x02 : Enable Link-OFF.\n"
        "# \t--> 0x04 : Enable Traffic-Overload.\n# ex: PortEvents 0x06\n"
        "#     ==>Set Email Warning Event for this port: Enable Link-OFF , Enable Traffic-Overload\n"
        "# [EW_TrafThreshold]\n");
    o.f("# \t--> Range 0 to 100 %% \n");
    o.w("# [EW_TrafDuration]\n# \t--> Range 1 to 300 sec\n");
    for (int i = 0; i < rec570::kFastPorts; ++i) {
        if (!o.fitted(i))
            continue;
        std::string name = PortName570(i);
        o.f("# [Port %s]\n", name.c_str());
        o.f("EW_PortEvents_%s\t\t0x%02x\n", name.c_str(), o.n(ITEM_570_MAIL_PORT_EVENTS, i));
        o.f("EW_TrafThreshold_%s\t%u %%\n", name.c_str(), o.num(ITEM_570_MAIL_THRESHOLD, i));
        o.f("EW_TrafDuration_%s\t\t%u sec\n\n", name.c_str(), o.num(ITEM_570_MAIL_DURATION, i));
    }

    o.banner({"# Relay Warnning Setting                          #"});
    o.banner({"# System Events                                   #"});
    o.w("# [RelayOverride]: Override Relay Warning Setting\n# \t--> 0 : Disable\n# \t--> 1 : Enable\n");
    o.f("%s\t%u\n\n", "Relay1Override", o.num(ITEM_570_RELAY1_OVERRIDE));
    o.f("%s\t%u\n\n", "Relay2Override", o.num(ITEM_570_RELAY2_OVERRIDE));
    o.w("\n# [Power_Input_failure(On->Off)]\n# \t--> 0 : Disable\n# \t--> 1 : Enable (relay 1)\n"
        "# \t--> 2 : Enable (relay 2)\n");
    o.f("%s\t%u\n\n", "Power_Input_1_failure(On->Off)", o.num(ITEM_570_RELAY_POWER1));
    o.f("%s\t%u\n\n", "Power_Input_2_failure(On->Off)", o.num(ITEM_570_RELAY_POWER2));
    o.w("\n# [DI Events]\n# \t--> 0 : Disable\n# \t--> 1 : Enable (relay 1)\n# \t--> 2 : Enable (relay 2)\n");
    o.w("# [RW_DI1_N2F]: DI 1(Off)\n");
    o.f("%s\t%u\n\n", "RW_DI1_N2F", o.num(ITEM_570_RELAY_DI1_N2F));
    o.w("# [RW_DI1_F2N]: DI 1(On)\n");
    o.f("%s\t%u\n\n", "RW_DI1_F2N", o.num(ITEM_570_RELAY_DI1_F2N));
    o.w("# [RW_DI2_N2F]: DI 2(Off)\n");
    o.f("%s\t%u\n\n", "RW_DI2_N2F", o.num(ITEM_570_RELAY_DI2_N2F));
    o.w("# [RW_DI2_F2N]: DI 2(On)\n");
    o.f("%s\t%u\n\n", "RW_DI2_F2N", o.num(ITEM_570_RELAY_DI2_F2N));

    o.banner({"# Port Events                                     #"});
    o.w("# [RW_PortLink]: Port Link Alarm Event\n# \t--> 0 : Disable\n# \t--> 1 : On (relay 1)\n"
        "# \t--> 2 : On (relay 2)\n# \t--> 3 : Off (relay 1)\n# \t--> 4 : Off (relay 2)\n"
        "# [RW_PortTraf]: Traffic-Overload\n# \t--> 0 : Disable\n# \t--> 1 : Enable (relay 1)\n"
        "# \t--> 2 : Enable (relay 2)\n# [RW_TrafficThreshold]: Traffic-Threshold\n");
    o.f("# \t--> Range 0 to 100 %%\n");
    o.w("# [RW_TrafficDuration]: Traffic-Duration\n# \t--> Range 1 to 300 sec\n");
    for (int i = 0; i < rec570::kFastPorts; ++i) {
        if (!o.fitted(i))
            continue;
        std::string name = PortName570(i);
        o.f("# [Port %s]\n", name.c_str());
        o.f("RW_PortLink_%s\t\t\t%d\n", name.c_str(), o.n(ITEM_570_RELAY_PORT_LINK, i));
        o.f("RW_PortTraf_%s\t\t\t%d\n", name.c_str(), o.n(ITEM_570_RELAY_PORT_TRAFFIC, i));
        o.f("RW_TrafThreshold_%s\t%u %%\n", name.c_str(), o.num(ITEM_570_RELAY_THRESHOLD, i));
        o.f("RW_TrafDuration_%s\t\t%u sec\n\n", name.c_str(), o.num(ITEM_570_RELAY_DURATION, i));
    }
}

void WriteRecoveryDeviceIpMirror(Writer& o)
{
    o.banner({"# Setup Line-Swap fast recovery                   #"});
    o.w("# [FASTRECOVERY]: Line-Swap fast recovery\n# Enable/Disable Line-Swap fast recovery for all ports.\n"
        "# \t--> 0 : Disable All Ports\n# \t--> 1 : Enable All Ports\n");
    o.f("%s\t%x\n\n", "FASTRECOVERY", o.num(ITEM_570_FAST_RECOVERY));

    o.banner({"# Setup Set device IP                             #",
              "# The function is used to automatically assign IP #",
              "# address to connected devices that are equipped  #",
              "# with 'DHCP-Client' or 'RARP'protocol.           #"});
    o.w("# [DeviceIP]\n# \t--> ex: DeviceIP_1-1 XXX.XXX.XXX.XXX\n");
    for (int i = 0; i < rec570::kPorts; ++i) {
        if (!o.exported(i))
            continue;
        std::string name = PortName570(i);
        WritePortBlockHead(o, i, name);
        uint32_t address = o.num(ITEM_570_DEVICE_IP, i);
        if (address == 0)
            o.f("DeviceIP_%s\t\n\n", name.c_str());
        else
            o.f("DeviceIP_%s\t%s\n\n", name.c_str(), FormatAddress(address).c_str());
    }

    o.w("\n####################################################\n"
        "# Setup Mirror Port                                #\n"
        "# Mirror port and Mirrored port can't set the same.#\n"
        "####################################################\n");
    o.w("# [MonitoredPort]: Monitored Port\n"
        "# \t--> 1-1,1-2,...G-1,G-2,Trk1,Trk2,Trk3,Trk4 : Port 1-1,Port 1-2,...Port G-1,Port G-2,Trk1,Trk2,Trk3,Trk4\n"
        "# \t==> Set '0' indicates not use.\n");
    if (o.num(ITEM_ETH_TARGET_PORT) == 0)
        o.f("%s\t%d\n\n", "MonitoredPort", 0);
    else
        o.f("%s\t%s\n\n", "MonitoredPort", o.port(ITEM_ETH_TARGET_PORT).c_str());
    o.w("# [WatchDirection]: Watch Direction\n# \t--> 0 : Input data stream\n# \t--> 1 : Output data stream\n"
        "# \t--> 2 : Bi-directional\n");
    o.f("%s\t%d\n\n", "WatchDirection", o.n(ITEM_ETH_MIRROR_DIR));
    o.w("# [MirrorPort]: Mirror Port\n"
        "# \t--> 1-1,1-2,...G-1,G-2 : Port 1-1,Port 1-2,...,Port G-1,Port G-2\n"
        "# \t--> Set '0' indicates not use.\n");
    if (o.num(ITEM_ETH_MIRROR_PORT) == 0)
        o.f("%s\t%d\n\n", "MirrorPort", 0);
    else
        o.f("%s\t%s\n\n", "MirrorPort", o.port(ITEM_ETH_MIRROR_PORT).c_str());

    o.w("\n# ----------End of File----------\n");
}

}  // namespace

void WriteRedundancyToMirror(Writer& o)
{
    const uint8_t* r = o.record();
    WriteRedundancy(o);
    WriteQos(o);
    WriteVlanAndMulticast(o, r);
    WriteBandwidthAndPortLock(o, r);
    WriteDot1x(o, r);
    WriteWarnings(o);
    WriteRecoveryDeviceIpMirror(o);
}

}  // namespace export570
