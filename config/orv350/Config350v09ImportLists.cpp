// Text import of converter row 0: the keys from 802.1Q VLAN to Setup Mirror
// Port, with the IGMP, static multicast and static unicast lists, which are
// read line by line; the two static lists replace the record's tables.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "config/ValueParse.h"
#include "config/orv350/Config350v09Import.h"
#include "config/orv350/Config350v09Record.h"
#include "config/orv350/DeviceVlans350.h"
#include "device/ConfigImportError.h"
#include "platform/Long32.h"

namespace orv350v09 {

namespace {

// The blank-separated words of a list line, as "%s" reads them.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// sscanf "%d" of a whole word's leading number; false when it has none.
bool Number(const std::string& word, int32_t& value) { return ScanDec32(word.c_str(), &value); }

// Every list line of a key word, in file order, until fn says to stop.
template <typename Fn>
void ForEachListLine(ConfigStream& s, ConfigKey key, Fn fn)
{
    const char* v = ReadItemText(key, s);
    while (!IsDoNothing(v)) {
        std::string line(v);  // the next read overwrites the readers' buffer
        if (!line.empty() && !fn(line))
            return;
        v = ReadNextItemText(key, s);
    }
}

// The table is emptied only for a file with VLAN lists, and what the file
// leaves out is then the device's.
void ReadVlan(V09Reader& r)
{
    r.group = kImportErrVlan;
    constexpr auto kType = ConfigKeyFamily<8>("D_CONF_VLAN_TYPE", 1);
    constexpr auto kPvid = ConfigKeyFamily<8>("D_CONF_VLAN_PVID", 1);
    constexpr auto kFixed = ConfigKeyFamily<8>("D_CONF_VLAN_FIXVID", 1);
    constexpr auto kForbidden = ConfigKeyFamily<8>("D_CONF_VLAN_FRBVID", 1);
    const VlanLines350 lines = FindVlanLines350(r.s);
    for (uint32_t& trunk : PortIsTrunk350v09)
        trunk = 0;
    if (lines.lists())
        ClearVlanTable350v09(r.record);
    r.number("D_CONF_VLAN_SYS_VID", ITEM_VLAN_SYS_VID, 1, 4094);
    for (int p = 0; p < 8; ++p) {
        r.number(kType[p], ITEM_VLAN_TYPE1 + 4 * p, 0, 1);
        r.lowBits(kPvid[p], ITEM_VLAN_PVID1 + 4 * p, 16, 1, 4094);
        r.wordItem(kFixed[p], ITEM_VLAN_FIXVID1 + 4 * p);
        r.wordItem(kForbidden[p], ITEM_VLAN_FRBVID1 + 4 * p);
    }
    if (lines.lists() && !r.errors)
        KeepDeviceVlans350<GetConfigItem350v09, FormatFixedVlans350v09, FormatForbiddenVlans350v09,
                           ParseFixedVlans350v09, ParseForbiddenVlans350v09, FindOrAddVlan350v09>(
            lines, r.device, r.record);
}

// "VID snooping querier [ports]": changes the flags and router ports of the
// entry that already has the VID; a line without its three numbers is
// passed over.
void ReadIgmpLine(uint8_t* record, const std::string& line)
{
    std::vector<std::string> w = Words(line);
    int32_t vid, snoop, querier;
    if (w.size() < 3 || !Number(w[0], vid) || !Number(w[1], snoop) || !Number(w[2], querier))
        return;
    for (int i = 0; i < kIgmpEntries; ++i) {
        int off = kIgmpEntry + i * kIgmpEntrySize;
        uint16_t word = le16(record, off);
        if ((word & 0x0FFF) != vid)
            continue;
        word = snoop > 0 ? uint16_t(word | 0x4000) : uint16_t(word & ~0x4000);
        word = querier > 0 ? uint16_t(word | 0x2000) : uint16_t(word & ~0x2000);
        putLe16(record, off, word);
        uint8_t ports = 0;
        if (w.size() > 3)
            ParsePortList(&ports, w[3].c_str());
        put8(record, off + 2, ports);
        return;
    }
}

int FindMac(const uint8_t* record, int table, int entrySize, int count, const uint8_t mac[6])
{
    for (int i = 0; i < count; ++i)
        if (std::memcmp(record + table + i * entrySize + 2, mac, 6) == 0)
            return i;
    return -1;
}

void ReadMulticastList(V09Reader& r)
{
    if (!HoldsFramedList(r.s, "D_CONF_MULTICAST_ADDR", r.framed[1]))
        return;
    std::memset(r.record + kStaticMulticast, 0, kStaticEntries * kMulticastEntrySize);
    int count = 0;
    ForEachListLine(r.s, "D_CONF_MULTICAST_ADDR", [&](const std::string& line) {
        std::vector<std::string> w = Words(line);
        std::string macText = w.size() > 0 ? w[0] : "", ports = w.size() > 1 ? w[1] : "";
        int next = kStaticMulticast + count * kMulticastEntrySize;
        uint8_t mask = 0;
        ParsePortList(&mask, ports.c_str());
        // As the device's own reader does, the mask lands in the next free
        // entry even when the line is then passed over.
        put8(r.record, next + 1, mask);
        uint8_t mac[6];
        if (mask == 0 || !ParseMac(macText, mac) || !(mac[0] & 0x01))
            return true;
        int i = FindMac(r.record, kStaticMulticast, kMulticastEntrySize, count, mac);
        if (i >= 0) {
            put8(r.record, kStaticMulticast + i * kMulticastEntrySize + 1, mask);
            return true;
        }
        put8(r.record, next, 1);
        std::memcpy(r.record + next + 2, mac, 6);
        return ++count < kStaticEntries;
    });
}

void ReadUnicastList(V09Reader& r)
{
    if (!HoldsFramedList(r.s, "D_CONF_UNICAST_ADDR", r.framed[2]))
        return;
    std::memset(r.record + kStaticUnicast, 0, kStaticEntries * kUnicastEntrySize);
    int count = 0;
    ForEachListLine(r.s, "D_CONF_UNICAST_ADDR", [&](const std::string& line) {
        std::vector<std::string> w = Words(line);
        int32_t port = 0, priority = 9;  // what a line without them counts as
        if (w.size() > 1 && Number(w[1], port) && w.size() > 2)
            Number(w[2], priority);
        uint8_t port8 = uint8_t(port), priority8 = uint8_t(priority);
        uint8_t mac[6];
        if (w.empty() || port8 < 1 || port8 > 8 || priority8 > 3 || !ParseMac(w[0], mac) || (mac[0] & 0x01))
            return true;
        int i = FindMac(r.record, kStaticUnicast, kUnicastEntrySize, count, mac);
        int off = kStaticUnicast + (i >= 0 ? i : count) * kUnicastEntrySize;
        put8(r.record, off + 1, uint8_t(port8 - 1));
        put8(r.record, off + 8, priority8);
        if (i >= 0)
            return true;
        put8(r.record, off, 1);
        std::memcpy(r.record + off + 2, mac, 6);
        return ++count < kStaticEntries;
    });
}

void ReadMulticastAndRates(V09Reader& r)
{
    r.group = kImportErrIgmpSnooping;
    r.number("D_CONF_IGMPSNOOP_ENABLE", ITEM_IGMPSNOOP_ENABLE, 0, 1);
    r.lowBits("D_CONF_IGMPSNOOP_QUERY_PERIDO", ITEM_IGMPSNOOP_QUERY_PERIDO, 16, 20, 600);
    ForEachListLine(r.s, "D_CONF_IGMPSNOOP_ENTRY", [&](const std::string& line) {
        ReadIgmpLine(r.record, line);
        return true;
    });
    ReadMulticastList(r);

    r.group = kImportErrRateLimiting;
    constexpr auto kIngress = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_INGRESS_P", 1);
    constexpr auto kEgress = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_ENGRESS_RATE", 1);
    for (int p = 0; p < 8; ++p)
        r.text(kIngress[p], ITEM_RATE_LIMIT_INGRESS_P1 + p);
    for (int p = 0; p < 8; ++p)
        r.wordItem(kEgress[p], ITEM_RATE_LIMIT_ENGRESS_RATE1 + p);

    r.group = kImportErrPortLock;
    constexpr auto kLock = ConfigKeyFamily<8>("D_CONF_PORT_LOCK", 1);
    for (int p = 0; p < 8; ++p)
        r.number(kLock[p], ITEM_PORT_LOCK1 + p, 0, 1);
    ReadUnicastList(r);
}

void ReadWarnings(V09Reader& r)
{
    r.group = kImportErrEmailWarning;
    r.text("D_CONF_ETH_WARN_SMTPSrv", ITEM_ETH_WARN_SMTPSrv);
    r.wholeText("D_CONF_ETH_WARN_SMTP_UNAME", ITEM_ETH_WARN_SMTP_UNAME);
    r.wholeText("D_CONF_ETH_WARN_SMTP_PASSWD", ITEM_ETH_WARN_SMTP_PASSWD);
    constexpr auto kMailTo = ConfigKeyFamily<4>("D_CONF_ETH_WARN_TO", 1);
    for (int k = 0; k < 4; ++k)
        r.text(kMailTo[k], ITEM_ETH_WARN_TO1 + k);
    r.hexNumber("D_CONF_ETH_WARN_SFLAG350", ITEM_ETH_WARN_SFLAG350, 0, 0x10000);
    constexpr auto kEvents = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PFLAG", 1);
    constexpr auto kThreshold = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOAD", 1);
    constexpr auto kDuration = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOADTIME", 1);
    for (int p = 0; p < 8; ++p)
        r.hexByte(kEvents[p], ITEM_ETH_WARN_PFLAG1 + p, 7);
    for (int p = 0; p < 8; ++p)
        r.number(kThreshold[p], ITEM_ETH_WARN_PLOAD1 + p, 0, 100);
    for (int p = 0; p < 8; ++p)
        r.number(kDuration[p], ITEM_ETH_WARN_PLOADTIME1 + p, 1, 300);

    // The relay settings as the item access keeps them: overrides 0 and 1,
    // events 0, 1 and 2.
    r.group = kImportErrRelayAlarm;
    r.number("D_CONF_RELAY_SFLAG_NORMAL1", ITEM_RELAY_SFLAG_NORMAL1, 0, 1);
    r.number("D_CONF_RELAY_SFLAG_NORMAL2", ITEM_RELAY_SFLAG_NORMAL2, 0, 1);
    r.number("D_CONF_ETH_RELAY_SFLAG_POWER1", ITEM_ETH_RELAY_SFLAG_POWER1, 0, 2);
    r.number("D_CONF_ETH_RELAY_SFLAG_POWER2", ITEM_ETH_RELAY_SFLAG_POWER2, 0, 2);
    r.number("D_CONF_RELAY_SFLAG_DI1_ON2OFF", ITEM_RELAY_SFLAG_DI1_ON2OFF, 0, 2);
    r.number("D_CONF_RELAY_SFLAG_DI1_OFF2ON", ITEM_RELAY_SFLAG_DI1_OFF2ON, 0, 2);
    r.number("D_CONF_RELAY_SFLAG_DI2_ON2OFF", ITEM_RELAY_SFLAG_DI2_ON2OFF, 0, 2);
    r.number("D_CONF_RELAY_SFLAG_DI2_OFF2ON", ITEM_RELAY_SFLAG_DI2_OFF2ON, 0, 2);
    constexpr auto kLink = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_LINK", 1);
    constexpr auto kTraffic = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_TRAF", 1);
    constexpr auto kRelayThreshold = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOAD", 1);
    constexpr auto kRelayDuration = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOADTIME", 1);
    for (int p = 0; p < 8; ++p)
        r.hexByte(kLink[p], ITEM_ETH_RELAY_PFLAG_LINK1 + p, 4);
    for (int p = 0; p < 8; ++p)
        r.lowBits(kTraffic[p], ITEM_ETH_RELAY_PFLAG_TRAF1 + p, 8, 0, 2);
    for (int p = 0; p < 8; ++p)
        r.number(kRelayThreshold[p], ITEM_ETH_RELAY_PLOAD1 + p, 0, 100);
    for (int p = 0; p < 8; ++p)
        r.number(kRelayDuration[p], ITEM_ETH_RELAY_PLOADTIME1 + p, 1, 300);
}

void ReadDeviceIpLineSwapAndMirror(V09Reader& r)
{
    r.group = kImportErrDeviceIp;
    constexpr auto kDeviceIp = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DEVIP", 1);
    for (int p = 0; p < 8; ++p)
        r.address(kDeviceIp[p], ITEM_ETH_PCFG_DEVIP1 + p);
    r.group = kImportErrLineSwap;
    r.number("D_CONF_ETH_FLAG_FASTRECOVERY", ITEM_ETH_FLAG_FASTRECOVERY, 0, 1);
    r.group = kImportErrMirror;
    r.byte("D_CONF_ETH_MIRROR_PORT", ITEM_ETH_MIRROR_PORT, 0, 8);
    r.byte("D_CONF_ETH_TARGET_PORT", ITEM_ETH_TARGET_PORT, 0, 8);
    r.byte("D_CONF_ETH_MIRROR_DIR", ITEM_ETH_MIRROR_DIR, 1, 2);
}

}  // namespace

bool ParseMac(const std::string& text, uint8_t mac[6])
{
    if (text.size() != 17)
        return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (int k = 0; k < 6; ++k) {
        int hi = hex(text[3 * k]), lo = hex(text[3 * k + 1]);
        if (hi < 0 || lo < 0 || (k < 5 && text[3 * k + 2] != '-'))
            return false;
        mac[k] = uint8_t(hi << 4 | lo);
    }
    return true;
}

void ReadTableKeys350v09(V09Reader& r)
{
    ReadVlan(r);
    ReadMulticastAndRates(r);
    ReadWarnings(r);
    ReadDeviceIpLineSwapAndMirror(r);
}

}  // namespace orv350v09
