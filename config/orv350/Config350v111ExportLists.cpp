// Export of converter row 1: the sections from Traffic Prioritization to the
// mirror port, with the three lists read straight from the record's tables.
#include "config/ConfigTextFile.h"
#include "config/ValueParse.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Export.h"
#include "config/orv350/Config350v111QosKeys.h"
#include "config/orv350/Config350v111Record.h"

namespace {

using export350v111::Items350v111;
using export350v111::Key;
using namespace qos350v111;
using namespace r350v111;

// "Bx04" in the twelfth line is the devices' own text.
constexpr const char* kTosComments[16] = {
    "#[ToS1(0x00)|ToS2(0x04)|ToS3(0x08)|ToS4(0x0C)]\n",
    "#[ToS5(0x10)|ToS6(0x14)|ToS7(0x18)|ToS8(0x1C)]\n",
    "#[ToS9(0x20)|ToS10(0x24)|ToS11(0x28)|ToS12(0x2C)]\n",
    "#[ToS13(0x30)|ToS14(0x34)|ToS15(0x38)|ToS16(0x3C)]\n",
    "#[ToS17(0x40)|ToS18(0x44)|ToS19(0x48)|ToS20(0x4C)]\n",
    "#[ToS21(0x50)|ToS22(0x54)|ToS23(0x58)|ToS24(0x5C)]\n",
    "#[ToS25(0x60)|ToS26(0x64)|ToS27(0x68)|ToS28(0x6C)]\n",
    "#[ToS29(0x70)|ToS30(0x74)|ToS31(0x78)|ToS32(0x7C)]\n",
    "#[ToS33(0x80)|ToS34(0x84)|ToS35(0x88)|ToS36(0x8C)]\n",
    "#[ToS37(0x90)|ToS38(0x94)|ToS39(0x98)|ToS40(0x9C)]\n",
    "#[ToS41(0xA0)|ToS42(0xA4)|ToS43(0xA8)|ToS44(0xAC)]\n",
    "#[ToS45(0xB0)|ToS46(Bx04)|ToS47(0xB8)|ToS48(0xBC)]\n",
    "#[ToS49(0xC0)|ToS50(0xC4)|ToS51(0xC8)|ToS52(0xCC)]\n",
    "#[ToS53(0xD0)|ToS54(0xD4)|ToS55(0xD8)|ToS56(0xDC)]\n",
    "#[ToS57(0xE0)|ToS58(0xE4)|ToS59(0xE8)|ToS60(0xEC)]\n",
    "#[ToS61(0xF0)|ToS62(0xF4)|ToS63(0xF8)|ToS64(0xFC)]\n",
};
// Each key table below is constexpr and indexed from zero, while the export counts ports from one,
// so element p belongs to the heading "Port p+1". The loops that use the eight-entry tables run p
// from 0 to 7, and a table's size and its loop bound have to change together.
constexpr auto kVlanTypeKeys = ConfigKeyFamily<8>("D_CONF_VLAN_TYPE", 1);
constexpr auto kVlanPvidKeys = ConfigKeyFamily<8>("D_CONF_VLAN_PVID", 1);
constexpr auto kFixVidKeys = ConfigKeyFamily<8>("D_CONF_VLAN_FIXVID", 1);
constexpr auto kFrbVidKeys = ConfigKeyFamily<8>("D_CONF_VLAN_FRBVID", 1);
// The ingress and egress tables are each paired with one text item per port in WriteRateLimiting,
// so a single key carries the port's whole setting.
constexpr auto kIngressKeys = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_INGRESS_P", 1);
constexpr auto kEgressKeys = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_ENGRESS_RATE", 1);
constexpr auto kPortLockKeys = ConfigKeyFamily<8>("D_CONF_PORT_LOCK", 1);
// Three mail tables and four relay tables follow the same port index. WriteWarnings takes the
// event flag, threshold and duration of a port from different tables with one p, which keeps the
// lines under a port heading together.
constexpr auto kMailPortEventKeys = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PFLAG", 1);
constexpr auto kMailThresholdKeys = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOAD", 1);
constexpr auto kMailDurationKeys = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOADTIME", 1);
constexpr auto kRelayLinkKeys = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_LINK", 1);
constexpr auto kRelayTrafficKeys = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_TRAF", 1);
constexpr auto kRelayThresholdKeys = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOAD", 1);
constexpr auto kRelayDurationKeys = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOADTIME", 1);
// Twelve entries instead of eight: WriteDeviceIp uses elements 0 to 7 for the ports and 8 to 11
// for trunks 1 to 4.
constexpr auto kDeviceIpKeys = ConfigKeyFamily<12>("D_CONF_ETH_PCFG_DEVIP", 1);

// The item of ToS code point i (0..63); there is no item 344.
int TosItem(int i) { return i < 8 ? 235 + i : i < 35 ? 317 + (i - 8) : 345 + (i - 35); }

// Port numbers of the set bits 0..11 of mask, ascending: "5,8".
void WritePortNumbers(ConfigStream& s, uint32_t mask)
{
    // Tells the first number from the later ones, so the comma goes in front of each number but
    // the first and no trailing comma needs removing. A mask with none of the twelve bits set
    // writes nothing at all.
    bool first = true;
    // Bits 0 to 7 become 1 to 8 for the ports and bits 8 to 11 become 9 to 12 for the trunks, as
    // the list headers explain to the reader of the file. Higher bits are ignored. Mask 0x0090 has
    // bits 4 and 7 set and gives "5,8".
    for (int i = 0; i < 12; ++i)
        if (mask & (1u << i)) {
            // Bit numbers start at zero and the printed numbers at one, hence i + 1. Both possible
            // formats take exactly one int, so the argument fits whichever is chosen.
            s.Printf(first ? "%d" : ",%d", i + 1);
            first = false;
        }
}

// Writes one IGMPSNOOP line for each used entry of the record's IGMP table. It needs the items as
// well as the raw record, because the management VLAN that gets special treatment is an item,
// while the entries are read from the record bytes. The caller writes the list markers around it.
void WriteIgmpList(ConfigStream& s, const Items350v111& it)
{
    // The pointer is only borrowed from the items object for reading; nothing here writes to the
    // record.
    const uint8_t* r = it.record();
    // With trunking in use, the management VLAN's entry shows "---" as its VID.
    const bool trunked = HasTrunkedPort350v111(r);
    // Item 445 is also what WriteVlan exports as the management VLAN ID, so the entry singled out
    // here is the one for the VLAN shown in that section.
    const uint32_t managementVid = it.num(445);
    for (int e = 0; e < kIgmpEntries; ++e) {
        // The first 16-bit word of an entry packs three things: the VLAN ID under kVidMask, the
        // querier flag in bit 13 and the snooping flag in bit 14. The port mask is a second 16-bit
        // word two bytes further on.
        uint16_t flags = le16(r, IgmpEntry(e));
        int vid = flags & kVidMask;
        // VID 0 marks an unused entry. It is skipped rather than taken as the end of the table, so
        // used entries behind a gap are still exported.
        if (vid == 0)
            continue;
        // Shifting first and masking with 1 afterwards yields a plain 0 or 1. A word with 0x6000
        // set gives snooping 1 and querier 1; with only 0x4000 of the two set it gives 1 and 0.
        int snooping = (flags >> 14) & 1, querier = (flags >> 13) & 1;
        // Both conditions are needed: without a trunked port every entry shows its number, and
        // with one only the management VLAN's entry changes. With management VLAN 1 and a trunk,
        // the entry for VID 1 starts with "---" while the one for VID 23 still starts with 23. As
        // vid is nonzero by now, a management ID of 0 matches no entry.
        if (trunked && uint32_t(vid) == managementVid)
            s.Printf("IGMPSNOOP\t%s\t%d\t%d\t", "---", snooping, querier);
        else
            s.Printf("IGMPSNOOP\t%d\t%d\t%d\t", vid, snooping, querier);
        // The tab before the port column is already written, so an entry without router ports ends
        // in that tab and leaves the column empty, which the header describes as "Null : no port".
        WritePortNumbers(s, le16(r, IgmpEntry(e) + 2));
        s.Write("\n");
    }
}

// Exports the static multicast table. From its reads an entry is laid out as a 16-bit in-use word,
// six address bytes at offset 2 and a 32-bit port mask at offset 8, all relative to the entry's
// start.
void WriteMulticastList(ConfigStream& s, const uint8_t* r)
{
    for (int e = 0; e < kStaticMulticastEntries; ++e) {
        const int at = StaticMulticastEntry(e);
        // A zero word means the entry is free. The loop goes on to the next one, so used entries
        // need not be contiguous and come out in table order.
        if (le16(r, at) == 0)
            continue;
        const uint8_t* mac = r + at + 2;
        // Address bytes are printed in the order they are stored, as two upper-case hex digits
        // each, so a byte of 5 becomes "05". The trailing space separates the address from the
        // port list that follows.
        s.Printf("MMAC %02X-%02X-%02X-%02X-%02X-%02X ", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
        // The mask is read as 32 bits, though WritePortNumbers looks at the lowest twelve only.
        // Mask 0x85 has bits 0, 2 and 7 set, which gives "1,3,8" as in the example line of the
        // section header.
        WritePortNumbers(s, le32(r, at + 8));
        s.Write("\n");
    }
}

// Exports the static unicast table. Unlike a multicast entry, this one names a single port by
// number instead of a mask, so the whole line can be written with one call.
void WriteUnicastList(ConfigStream& s, const uint8_t* r)
{
    for (int e = 0; e < kStaticUnicastEntries; ++e) {
        const int at = StaticUnicastEntry(e);
        // Here the in-use mark is a single byte, because the byte after it already holds the port.
        // Testing 16 bits as the multicast list does would mix the port number into the check.
        if (r[at] == 0)
            continue;
        const uint8_t* mac = r + at + 2;
        // The port is stored counting from zero and shown counting from one, while the priority at
        // offset 8 is printed as stored. Port byte 0 and priority byte 2 end the line with "1 2".
        s.Printf("UMAC %02X-%02X-%02X-%02X-%02X-%02X %d %d\n", mac[0], mac[1], mac[2], mac[3],
                 mac[4], mac[5], r[at + 1] + 1, r[at + 8]);
    }
}

}  // namespace

namespace export350v111 {

// Writes the queue settings in four steps: the global mechanism, the per-port inspection and
// default priority, the CoS map and the ToS map. Values come from numbered items, and each is
// paired by index with its key, so an item offset and its key table must be kept in step.
void WriteTrafficPrioritization(ConfigStream& s, const Items350v111& it)
{
    // The fixed texts, spelling and blank lines included, are themselves part of the exported
    // file. Editing a string here changes the output and not just the documentation.
    s.Write("\n###################################################\n"
            "# Traffic Prioritization                          #\n"
            "# Prioritize Ethernet traffic to help determinism #\n"
            "###################################################\n"
            "\n###################################################\n"
            "# QoS Classification                              #\n"
            "###################################################\n"
            "# [QosMechanism]: QOS Mechanism\n"
            "# \t--> 0 : Weight Fair(8:4:2:1)\n"
            "# \t--> 1 : Strict(High Priority First Always)\n");
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_QOS_SCHEDULE"), it.num(210));  // QosMechanism
    s.Write("# [QosInspectTos]: Inspect TOS \n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n"
            "# [QosInspectCos]: Inspect COS \n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n"
            "# [QosPortPriority]: Default Port Priority\n"
            "# \t--> 0 : Low\n"
            "# \t--> 1 : Normal\n"
            "# \t--> 2 : Medium\n"
            "# \t--> 3 : High\n\n");
    // Three separate item runs feed each port: 392 to 399 for ToS inspection, 211 to 218 for CoS
    // inspection and 219 to 226 for the default priority. Port 3 (p = 2) therefore reads items
    // 394, 213 and 221.
    for (int p = 0; p < 8; ++p) {
        s.Printf("# [Port %d]\n", p + 1);
        // Any nonzero item value is folded to 1, so the two inspection lines contain only the 0 or
        // 1 that their header announces. The priority below is a queue number from 0 to 3 in that
        // header and must not be folded.
        s.Printf("%s\t\t%d\n\n", Key(kInspectTosKeys[p]), it.num(392 + p) ? 1 : 0);
        s.Printf("%s\t\t%d\n\n", Key(kInspectCosKeys[p]), it.num(211 + p) ? 1 : 0);
        s.Printf("%s\t%d\n\n", Key(kPortPriorityKeys[p]), it.num(219 + p));
    }
    s.Write("\n###################################################\n"
            "# CoS Mapping                                     #\n"
            "###################################################\n"
            "# [CosMap]: Class of Service maps to priority queue\n"
            "# \t--> 0 : Low\n"
            "# \t--> 1 : Normal\n"
            "# \t--> 2 : Medium\n"
            "# \t--> 3 : High\n");
    // CoS values are counted from zero, so heading, key index and item offset all use c directly,
    // without the + 1 of the port loops. Items 227 to 234 are read.
    for (int c = 0; c < 8; ++c) {
        s.Printf("# [CoS %d]\n", c);
        s.Printf("%s\t\t\t%d\n\n", Key(kCosMapKeys[c]), it.num(227 + c));
    }
    s.Write("\n###################################################\n"
            "# ToS/DiffServ Mapping                            #\n"
            "###################################################\n"
            "# [ToS]: Type of Service maps to priority queue\n"
            "# \t--> 0 : Low\n"
            "# \t--> 1 : Normal\n"
            "# \t--> 2 : Medium\n"
            "# \t--> 3 : High\n");
    // The 64 ToS code points are written sixteen lines of four. Group g covers code points 4g to
    // 4g + 3, whose ToS byte values are four times the code point: g = 8 covers 32 to 35, the
    // bytes 0x80 to 0x8C.
    for (int g = 0; g < 16; ++g) {
        // The comment line and the key line below it use the same g, so the order of kTosComments
        // has to match the order of the keys.
        s.Write(kTosComments[g]);
        // TosItem is asked for each code point separately, because the item numbers are not one
        // continuous run: 235 to 242, then 317 to 343, then 345 to 373. Group 8 crosses the gap
        // and reads 341, 342, 343 and 345, so adding k to the first item of a group would go wrong
        // there.
        int q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = int(it.num(TosItem(4 * g + k)));
        // The four queue numbers share one key and are joined by "|", with none after the last.
        // Queues 0, 0, 1 and 1 give "0|0|1|1" followed by an empty line.
        s.Printf("%s %d|", Key(kTosMapKeys[g]), q[0]);
        s.Printf("%d|", q[1]);
        s.Printf("%d|", q[2]);
        s.Printf("%d\n\n", q[3]);
    }
}

// Writes the management VLAN and four settings per port. The note about trunking is text for the
// reader of the file: no trunk state is looked at here, and the items are written the same way in
// either case.
void WriteVlan(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# 802.1Q VLAN                                     #\n"
            "# Setup Virtual LAN by IEEE standard 802.1Q       #\n"
            "###################################################\n"
            "# [SysVID]: Management VLAN ID\n"
            "# \t--> Range 1 to 4094\n"
            "# [VLANType]: VLAN Port Type\n"
            "# \t--> 1 : Access\n"
            "# \t--> 0 : Trunk\n"
            "# [VLANPvid]: PVID\n"
            "# \t--> Range 1 to 4094\n"
            "# [FixVid]: Fixed VLAN (Tagged)\n"
            "# \t--> Range 1 to 4094\n"
            "# \tex: FixVid1  2,88,54\n"
            "# [FrbVid]: Forbidden VLAN\n"
            "# \t--> Range 1 to 4094\n"
            "# \tex: FrbVid1  13,1048,211,2001\n"
            "# Note :\n"
            "# If you set the port trunking settings in this configuration files,\n"
            "# the follow VLAN settings will be invaild and set to factory default automatically !\n"
            "\n# [Management VLAN]\n");
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_VLAN_SYS_VID"), it.num(445));  // SysVID
    // Each port owns four consecutive items, in the order type, PVID, fixed list, forbidden list,
    // which is why p is multiplied by 4. Port 1 uses 400 to 403 and port 8 uses 428 to 431.
    for (int p = 0; p < 8; ++p) {
        s.Printf("\n# [Port %d]\n", p + 1);
        s.Printf("%s\t%d\n", Key(kVlanTypeKeys[p]), it.num(400 + 4 * p));
        s.Printf("%s\t%d\n", Key(kVlanPvidKeys[p]), it.num(401 + 4 * p));
        // The VLAN lists are text items and go out as they are, without parsing or range checks
        // here. Taking c_str() inside the call is enough even for a string returned by value,
        // since a temporary lives until the full expression ends.
        s.Printf("%s\t%s\n", Key(kFixVidKeys[p]), it.text(402 + 4 * p).c_str());
        s.Printf("%s\t%s\n", Key(kFrbVidKeys[p]), it.text(403 + 4 * p).c_str());
    }
}

// Writes the global snooping switch and query period, then the two tables. The scalars come from
// items, the tables from the record through WriteIgmpList and WriteMulticastList.
void WriteMulticast(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Multicast Filtering                             #\n"
            "# Enable the multicast filtering capability       #\n"
            "###################################################\n"
            "\n###################################################\n"
            "# IGMP Snooping                                   #\n"
            "###################################################\n"
            "# [EnableIGMPSnoop]: Enable Switch's IGMP Snooping\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n");
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_IGMPSNOOP_ENABLE"), it.num(441));  // EnableIGMPSnoop
    s.Write("\n# [QUERY_PERIOD]: Period of Proxy Query\n"
            "# \t--> Range 20 to 600\n"
            "# \t--> unit is second\n");
    // The period is item 440, one below the enable flag written before it, so the order in the
    // file is not the order of the item numbers.
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_IGMPSNOOP_QUERY_PERIDO"), it.num(440));  // QUERY_PERIOD
    s.Write("# [IGMPSNOOP]: IGMPSnoop per VLAN\n"
            "# IGMPSNOOP [VID] [Enable IGMPSnoop] [Ebable Querier] [Static Multicast Router Port]\n"
            "# [VID]: Current VLAN ID\n"
            "# \t--> --- : Port Trunking is active\n"
            "# \t--> Range 1 to 4094\n"
            "# [Enable IGMPSnoop]\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n"
            "# [Ebable Querier]\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n"
            "# [Static Multicast Router Port]\n"
            "# \t--> Null : no port\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t--> 9,10,11,12 : Trk 1,Trk 2,Trk 3,Trk 4\n"
            "# ex: IGMPSNOOP 23 1 1 5,8\n"
            "# \t ==> vlan:23 , igmpsnooping enable , querier enable , Router ports are port5 and port8\n"
            "# begin-of-list\n");
    // The list has to be written between the begin-of-list text above and the end-of-list text
    // below. If no entry is in use, the two markers still appear with nothing between them.
    WriteIgmpList(s, it);
    s.Write("# end-of-list\n"
            "\n###################################################\n"
            "# Add Static Multicast MAC                        #\n"
            "###################################################\n"
            "# MMAC [Multicast MAC address] [join ports]\n"
            "# \t--> Max records is 128\n"
            "# [Multicast MAC address]\n"
            "# \t--> format : XX-XX-XX-XX-XX-XX\n"
            "# [join ports]\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t--> 9,10,11,12 : Trk 1,Trk 2,Trk 3,Trk 4\n"
            "# ex: MMAC 01-5A-C3-01-02-03 1,3,8\n\n"
            "# begin-of-list\n");
    // This table needs no items, so only the raw record pointer is handed over; no entry is
    // altered for trunking as in the IGMP list.
    WriteMulticastList(s, it.record());
    s.Write("# end-of-list\n");
}

// Writes one text value per port for each direction. The rates are not formatted here: the item
// text must already be in the form that the section header describes.
void WriteRateLimiting(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Rate Limiting                                   #\n"
            "# Setup the egress/ingress rate of packets        #\n"
            "###################################################\n"
            "\n###################################################\n"
            "# Ingress                                         #\n"
            "###################################################\n"
            "# RLI_port [Policy] [Rate of Low Priority Queue] [Rate of Noraml Priority Queue] [Rate of Medium Priority Queue] [Rate of High Priority Queue]\n"
            "# [Policy]\n"
            "# \t--> 0 : Limit All\n"
            "# \t--> 1 : Limit Broadcast,Multicast, Flooded Unicast\n"
            "# \t--> 2 : Limit Broadcast,Multicast\n"
            "# \t--> 3 : Limit Broadcast\n"
            "# [Rate of Low Priority Queue]\n"
            "# \t--> \"NL\"   : Not Limited throughput\n"
            "# \t--> \"128K\" : Maximum 128Kbps throughput\n"
            "# \t--> \"256K\" : Maximum 256Kbps throughput\n"
            "# \t--> \"512K\" : Maximum 512Kbps throughput\n"
            "# \t--> \"1M\"   : Maximum 1Mbps throughput\n"
            "# \t--> \"2M\"   : Maximum 2Mbps throughput\n"
            "# \t--> \"4M\"   : Maximum 4Mbps throughput\n"
            "# \t--> \"8M\"   : Maximum 8Mbps throughput\n"
            "# [Rate of Noraml Priority Queue]\n"
            "# \t--> 0 : Same rate of low priority queue\n"
            "# \t--> 1 : Double rate of low priority queue\n"
            "# [Rate of Medium Priority Queue]\n"
            "# \t--> 0 : Same rate of normal priority queue\n"
            "# \t--> 1 : Double rate of normal priority queue\n"
            "# [Rate of High Priority Queue]\n"
            "# \t--> 0 : Same rate of medium priority queue\n"
            "# \t--> 1 : Double rate of medium priority queue\n"
            "# ex: RLI_port1 2 512K 0 0 1\n\n");
    // Items 251 to 258 are the ingress settings. One string holds all five fields of the header,
    // policy first, in the manner of "2 512K 0 0 1", so a single %s is enough.
    for (int p = 0; p < 8; ++p) {
        s.Printf("\n# [Port %d]\n", p + 1);
        s.Printf("%s\t\t%s\n\n", Key(kIngressKeys[p]), it.text(251 + p).c_str());
    }
    s.Write("\n###################################################\n"
            "# Egress                                          #\n"
            "###################################################\n"
            "# RLE_port [Rate]\n"
            "# [Rate]\n"
            "# \t--> \"NL\"   : Not Limited throughput\n"
            "# \t--> \"128K\" : Maximum 128Kbps throughput\n"
            "# \t--> \"256K\" : Maximum 256Kbps throughput\n"
            "# \t--> \"512K\" : Maximum 512Kbps throughput\n"
            "# \t--> \"1M\"   : Maximum 1Mbps throughput\n"
            "# \t--> \"2M\"   : Maximum 2Mbps throughput\n"
            "# \t--> \"4M\"   : Maximum 4Mbps throughput\n"
            "# \t--> \"8M\"   : Maximum 8Mbps throughput\n"
            "# ex: RLE_port1 2M\n"
            "# ex: RLE_port2 NL\n");
    // The egress items are 283 to 290, a run of their own that does not follow on from the ingress
    // items. By the header the value is a rate alone, such as "2M" or "NL".
    for (int p = 0; p < 8; ++p) {
        s.Printf("\n# [Port %d]\n", p + 1);
        s.Printf("%s\t\t%s\n\n", Key(kEgressKeys[p]), it.text(283 + p).c_str());
    }
}

// Frames the unicast table with its header and markers. Unlike the multicast lists, this one has
// an empty line after the begin marker and another before the end marker, and both are there even
// when the table has no used entry.
void WriteStaticUnicast(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Add Static unicast MAC                          #\n"
            "###################################################\n"
            "# UMAC [Unixast MAC address] [port] [Priority]\n"
            "# \t--> Max records is 128\n"
            "# [Unixast MAC address]\n"
            "# \t--> format: XX-XX-XX-XX-XX-XX\n"
            "# [port]\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# [Priority]\n"
            "# \t--> 0 : Low\n"
            "# \t--> 1 : Normal\n"
            "# \t--> 2 : Medium\n"
            "# \t--> 3 : High\n"
            "# ex: UMAC 00-5A-C3-01-02-03 1 2\n\n"
            "# Note :\n"
            "# If you set the port trunking settings in this configuration files,\n"
            "# the follow unicast mac settings will be invaild and set to factory default automatically !\n\n"
            "# begin-of-list\n\n");
    WriteUnicastList(s, it.record());
    s.Write("\n"
            "# end-of-list\n\n");
}

// Writes one lock flag per port from items 243 to 250. The values are printed as they come,
// without the folding to 0 or 1 that the inspection flags get.
void WritePortLock(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Port Lock                                       #\n"
            "# Lock ports to prevent the intruder              #\n"
            "###################################################\n"
            "\n###################################################\n"
            "# Port Lock                                       #\n"
            "###################################################\n"
            " # Note :\n"
            " # If you set the port trunking settings in this configuration files,\n"
            " # the follow Port Lock settings will be invaild and set to factory default automatically !\n"
            " # [LockPort]: Port Lock\n"
            " # \t-> 0 : Unlock\n"
            " # \t-> 1 : Lock\n");
    for (int p = 0; p < 8; ++p) {
        s.Printf("\n# [Lock Port %d]\n", p + 1);
        s.Printf("%s\t\t%d\n\n", Key(kPortLockKeys[p]), it.num(243 + p));
    }
}

// Writes the mail half first and the relay half second. Both use the same idea of events,
// threshold and duration, but with separate keys and items, so a change to one half does not carry
// over to the other.
void WriteWarnings(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Auto Warnning Setting                           #\n"
            "#    - Email Warnning Setting                     #\n"
            "#    - Relay Warnning Setting                     #\n"
            "###################################################\n"
            "\n###################################################\n"
            "# Email Warnning Setting                          #\n"
            "###################################################\n"
            "\n###################################################\n"
            "# Email Information Setting                       #\n"
            "###################################################\n"
            "# [SMTPServer]: SMTP server IP addr/name\n"
            "# \t--> max. length 30 words\n");
    s.Write("# ex: mail.example.com\n");
    // The mail texts are spread over two item ranges: the server is 74 and the four recipients are
    // 75 to 78, while account and password are 150 and 151. An empty item still leaves its key
    // line in the file, with no value after the tabs.
    s.Printf("%s\t\t\t%s\n\n", Key("D_CONF_ETH_WARN_SMTPSrv"), it.text(74).c_str());  // SMTPServer
    s.Write("# [SMTPAccount]: account of SMTP server\n"
            "# \t--> max. length 45 words\n");
    s.Printf("%s\t\t\t%s\n\n", Key("D_CONF_ETH_WARN_SMTP_UNAME"), it.text(150).c_str());  // SMTPAccount
    s.Write("# [SMTPPassword]: account password of SMTP server\n"
            "# \t--> max. length 45 words\n");
    s.Printf("%s\t\t\t%s\n\n", Key("D_CONF_ETH_WARN_SMTP_PASSWD"), it.text(151).c_str());  // SMTPPassword
    s.Write("# [1st_e-mail_address]: 1st e-mail address\n"
            "# \t--> max. length 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_WARN_TO1"), it.text(75).c_str());  // 1st_e-mail_address
    s.Write("# [2nd_e-mail_address]: 2nd e-mail address\n"
            "# \t--> max. length 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_WARN_TO2"), it.text(76).c_str());  // 2nd_e-mail_address
    s.Write("# [3rd_e-mail_address]: 3rd e-mail address\n"
            "# \t--> max. length 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_WARN_TO3"), it.text(77).c_str());  // 3rd_e-mail_address
    s.Write("# [4th_e-mail_address]: 4th e-mail address\n"
            "# \t--> max. length 30 words\n");
    s.Printf("%s\t\t%s\n\n", Key("D_CONF_ETH_WARN_TO4"), it.text(78).c_str());  // 4th_e-mail_address
    s.Write("###################################################\n"
            "# Email Alarm Events Setting                      #\n"
            "###################################################\n"
            "# [SystemEvents]: System Events(Hex.)\n"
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
            "# ex: SystemEvents 0013\n"
            "#     ==>Set Email Warning Event : Cold start , Warm start , Power transition \n");
    // The event mask is printed as four hex digits with leading zeros and no 0x prefix, since the
    // bit list above is given that way. Value 19 becomes "0013", which is 0001 + 0002 + 0010: cold
    // start, warm start and power Off->On. All four DI events together give "1e00", in lower case.
    s.Printf("%s\t\t%04x\n\n", Key("D_CONF_ETH_WARN_SFLAG350"), it.num(79));  // SystemEvents
    s.Write("\n# [PortEvents]: PortEvents(Hex.)\n"
            "# \t--> format: PortEvents [LINK_ON(bit 0)+LINK_OFF(bit 1)+OVER(bit 2)]\n"
            "# \t--> 00 : Disable All.\n"
            "# \t--> 01 : Enable Link-ON.\n"
            "# \t--> 02 : Enable Link-OFF.\n"
            "# \t--> 04 : Enable Traffic-Overload.\n"
            "# ex: PortEvents 06\n"
            "#     ==>Set Email Warning Event for this port: Enable Link-OFF , Enable Traffic-Overload\n"
            "# [Traffic-Threshold]\n");
    // The lone percent sign is fine in text passed to Write, but in a Printf format it would begin
    // a conversion. Merging this line into a Printf call would require doubling it.
    s.Write("# \t--> Range 0 to 100 % \n");
    s.Write("# [Traffic-Duration]\n"
            "# \t--> Range 1 to 300 sec\n");
    // The items for a port are not in output order: events are 88 to 95, thresholds 80 to 87 and
    // durations 142 to 149. Port 1 therefore reads 88, 80 and 142.
    for (int p = 0; p < 8; ++p) {
        s.Printf("\n# [Port %d]\n", p + 1);
        // Two hex digits hold the port's event bits: value 6 is printed as "06", meaning Link-OFF
        // (2) plus Traffic-Overload (4).
        s.Printf("%s\t\t%02x\n", Key(kMailPortEventKeys[p]), it.num(88 + p));
        // "%%" puts a literal percent sign right behind the number, so a threshold of 50 reads
        // "50%". The duration below likewise carries its unit in the line, as in "10 sec".
        s.Printf("%s\t%d%%\n", Key(kMailThresholdKeys[p]), it.num(80 + p));
        s.Printf("%s\t%d sec\n\n", Key(kMailDurationKeys[p]), it.num(142 + p));
    }
    s.Write("\n###################################################\n"
            "# Relay Warnning Setting                          #\n"
            "###################################################\n"
            "\n###################################################\n"
            "# System Events                                   #\n"
            "###################################################\n"
            "# [RelayOverride]: Override Relay Warning Setting\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable\n");
    // The override flags for the two relays are items 438 and 439, directly after the DI event
    // items 434 to 437 that are written further down.
    s.Printf("%s\t%d\n\n", Key("D_CONF_RELAY_SFLAG_NORMAL1"), it.num(438));
    s.Printf("%s\t%d\n\n", Key("D_CONF_RELAY_SFLAG_NORMAL2"), it.num(439));
    s.Write("# [Power_Input_failure(On->Off)]\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable (relay 1)\n"
            "# \t--> 2 : Enable (relay 2)\n");
    // From here on the number also selects the relay: 0 is off, 1 is relay 1 and 2 is relay 2.
    // Reducing these values to 0 or 1 would lose the choice of relay.
    s.Printf("%s\t%d\n\n", Key("D_CONF_ETH_RELAY_SFLAG_POWER1"), it.num(153));
    s.Printf("%s\t%d\n\n", Key("D_CONF_ETH_RELAY_SFLAG_POWER2"), it.num(154));
    s.Write("# [DI Events]\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable (relay 1)\n"
            "# \t--> 2 : Enable (relay 2)\n"
            "# [RW_DI1_N2F]: DI 1(Off)\n");
    // The DI events come in pairs, On->Off before Off->On for input 1 and then for input 2,
    // matching items 434 to 437 in ascending order.
    s.Printf("%s\t%d\n\n", Key("D_CONF_RELAY_SFLAG_DI1_ON2OFF"), it.num(434));
    s.Write("# [RW_DI1_F2N]: DI 1(On)\n");
    s.Printf("%s\t%d\n\n", Key("D_CONF_RELAY_SFLAG_DI1_OFF2ON"), it.num(435));
    s.Write("# [RW_DI2_N2F]: DI 2(Off)\n");
    s.Printf("%s\t%d\n\n", Key("D_CONF_RELAY_SFLAG_DI2_ON2OFF"), it.num(436));
    s.Write("# [RW_DI2_F2N]: DI 2(On)\n");
    s.Printf("%s\t%d\n\n", Key("D_CONF_RELAY_SFLAG_DI2_OFF2ON"), it.num(437));
    s.Write("\n###################################################\n"
            "# Port Events                                     #\n"
            "###################################################\n"
            "# [PortLink]: Port Link Event\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : On (relay 1)\n"
            "# \t--> 2 : On (relay 2)\n"
            "# \t--> 3 : Off (relay 1)\n"
            "# \t--> 4 : Off (relay 2)\n\n");
    // One number combines the link direction with the relay: 1 and 2 stand for link on, 3 and 4
    // for link off, with the odd value of each pair meaning relay 1. Items 155 to 162 are used.
    for (int p = 0; p < 8; ++p) {
        s.Printf("\n# [Port %d]\n", p + 1);
        s.Printf("%s\t%d\n\n", Key(kRelayLinkKeys[p]), it.num(155 + p));
    }
    s.Write("# [PortTraf]: Traffic-Overload\n"
            "# \t--> 0 : Disable\n"
            "# \t--> 1 : Enable (relay 1)\n"
            "# \t--> 2 : Enable (relay 2)\n"
            "# [Traffic_Threshold]: Traffic-Threshold\n");
    s.Write("# \t--> Range 0 to 100 %\n");
    s.Write("# [Traffic_Duration]: Traffic-Duration\n"
            "# \t--> Range 1 to 300 sec\n");
    // Three adjoining runs of eight serve the overload settings: 163 to 170 for the relay choice,
    // 171 to 178 for the threshold and 179 to 186 for the duration. The relay choice is decimal
    // here, unlike the hex event mask of the mail section.
    for (int p = 0; p < 8; ++p) {
        s.Printf("\n# [Port %d]\n", p + 1);
        s.Printf("%s\t\t%d\n", Key(kRelayTrafficKeys[p]), it.num(163 + p));
        s.Printf("%s\t%d%%\n", Key(kRelayThresholdKeys[p]), it.num(171 + p));
        s.Printf("%s\t%d sec\n\n", Key(kRelayDurationKeys[p]), it.num(179 + p));
    }
}

void WriteLineSwap(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Setup Line-Swap fast recovery                   #\n"
            "###################################################\n"
            "# [FASTRECOVERY]: Line-Swap fast recovery\n"
            "# Enable/Disable Line-Swap fast recovery for all ports.\n"
            "# \t--> 0 : Disable All Ports\n"
            "# \t--> 1 : Enable All Ports\n");
    // Printed in hex without padding. For the documented values 0 and 1 this looks the same as
    // decimal; a stored 16 would appear as "10".
    s.Printf("%s\t%x\n\n", Key("D_CONF_ETH_FLAG_FASTRECOVERY"), it.num(8));
}

// Writes an address line for each of the eight ports and four trunks. A key is written even when
// no address is set, so the section has all twelve lines whatever the items hold.
void WriteDeviceIp(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n###################################################\n"
            "# Setup Set device IP                             #\n"
            "# The function is used to automatically assign IP #\n"
            "# address to connected devices that are equipped  #\n"
            "# with 'DHCP-Client' or 'RARP'protocol.           #\n"
            "###################################################\n"
            "# [Device_IP]\n"
            "# \t--> format: Device_IP XXX.XXX.XXX.XXX\n"
            "# \t--> Device1 ~ Device8: Port1, Port2, ...Port8\n"
            "# \t--> Device9 ~ Device12: Trk1, Trk 2, Trk3, Trk4\n");
    for (int d = 0; d < 8; ++d) {
        s.Printf("\n# [Port %d]\n", d + 1);
        // Only the last port is followed by an empty line, which sets the trunk block apart. Both
        // branches below use this ending, so the layout does not depend on whether port 8 has an
        // address.
        const char* end = d == 7 ? "\n\n" : "\n";  // an empty line after the last port
        // The condition declares the address and tests it at once: zero means none is set, and
        // then the key is followed by a tab and nothing else, rather than by 0.0.0.0.
        if (uint32_t address = it.net(651 + d))
            s.Printf("%s\t%s%s", Key(kDeviceIpKeys[d]), FormatAddress(address).c_str(), end);
        else
            s.Printf("%s\t%s", Key(kDeviceIpKeys[d]), end);
    }
    // Trunks continue both numberings of the ports: keys 8 to 11 and items 659 to 662, the latter
    // following directly on 658 of port 8. Trunk 1 thus uses the ninth key.
    for (int t = 0; t < 4; ++t) {
        s.Printf("# [Trk %d]\n", t + 1);
        // Same zero test as for the ports, but the spacing differs: a set address follows two
        // tabs, an unset one leaves a single tab, and each trunk ends with an empty line.
        if (uint32_t address = it.net(659 + t))
            s.Printf("%s\t\t%s\n\n", Key(kDeviceIpKeys[8 + t]), FormatAddress(address).c_str());
        else
            s.Printf("%s\t\n\n", Key(kDeviceIpKeys[8 + t]));
    }
}

// Writes the mirror port, the monitored port and the direction from items 22 to 24. The header's
// rule that the two ports must differ is only stated to the reader; the values are not compared
// here.
void WriteMirror(ConfigStream& s, const Items350v111& it)
{
    s.Write("\n####################################################\n"
            "# Setup Mirror Port                                #\n"
            "# Mirror port and Mirrored port can't set the same.#\n"
            "####################################################\n"
            "# Note :\n"
            "# If you set the port trunking settings in this configuration files,\n"
            "# the follow Mirror settings will be invaild and set to factory default automatically !\n"
            "# [MirrorPort]: Mirror Port\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t--> Set '0' indicates not use.\n");
    // Port numbers are stored counting from one, with 0 for "not used", so unlike the port byte of
    // a unicast entry they are printed without adding 1. The same holds for the monitored port
    // below.
    s.Printf("%s\t\t\t%d\n\n", Key("D_CONF_ETH_MIRROR_PORT"), it.num(22));  // MirrorPort
    s.Write("# [MirroredPort]: Monitored Port\n"
            "# \t--> 1,2,...8 : Port 1,Port 2,...Port 8\n"
            "# \t==> Set '0' indicates not use.\n");
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_ETH_TARGET_PORT"), it.num(23));  // MirroredPort
    s.Write("# [WatchDirection]: Watch Direction\n"
            "# \t--> 1 : Output data stream\n"
            "# \t--> 2 : Bi-directional\n");
    s.Printf("%s\t\t%d\n\n", Key("D_CONF_ETH_MIRROR_DIR"), it.num(24));  // WatchDirection

}

}  // namespace export350v111
