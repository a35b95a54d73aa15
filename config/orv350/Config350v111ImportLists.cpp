// Row-1 import, the VLAN and list sections: 802.1Q VLAN, multicast filtering
// (IGMP snooping list, static multicast list), rate limiting, the static
// unicast list and the port locks. The two MAC lists and the IGMP list are
// written straight into the record's tables; the file's VLAN and MAC lists
// replace the device's only where it holds them.
#include <cstring>

#include "config/ConfigTextFile.h"
#include "config/ValueParse.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Import.h"
#include "config/orv350/Config350v111Lists.h"
#include "config/orv350/Config350v111Record.h"
#include "config/orv350/DeviceVlans350.h"
#include "config/orv350/ValueNameTables.h"

namespace import350v111 {

using namespace r350v111;

namespace {

constexpr auto kVlanType = ConfigKeyFamily<8>("D_CONF_VLAN_TYPE", 1);
constexpr auto kVlanPvid = ConfigKeyFamily<8>("D_CONF_VLAN_PVID", 1);
constexpr auto kVlanFixed = ConfigKeyFamily<8>("D_CONF_VLAN_FIXVID", 1);
constexpr auto kVlanForbidden = ConfigKeyFamily<8>("D_CONF_VLAN_FRBVID", 1);
constexpr auto kIngress = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_INGRESS_P", 1);
constexpr auto kEgress = ConfigKeyFamily<8>("D_CONF_RATE_LIMIT_ENGRESS_RATE", 1);
constexpr auto kPortLock = ConfigKeyFamily<8>("D_CONF_PORT_LOCK", 1);
constexpr ConfigKey kIgmpEntry = "D_CONF_IGMPSNOOP_ENTRY";
constexpr ConfigKey kMulticast = "D_CONF_MULTICAST_ADDR";
constexpr ConfigKey kUnicast = "D_CONF_UNICAST_ADDR";

// The import offers only the rates that the file's help lists: NL to 8M.
constexpr int kImportRates = 8;

// Field sizes of the device files' list lines.
constexpr size_t kIgmpVidRoom = 4;
constexpr size_t kIgmpPortsRoom = 39;

std::optional<uint8_t> RateIndex(const std::string& name)
{
    for (int i = 0; i < kImportRates; ++i)
        if (name == RateLimitNames[i])
            return uint8_t(i);
    return std::nullopt;
}

bool VlanInUse(const uint8_t* record, int vid)
{
    for (int e = 0; e < kVlanEntries; ++e) {
        uint16_t flags = le16(record, VlanEntry(e));
        if ((flags & kVlanInUse) && (flags & kVidMask) == vid)
            return true;
    }
    return false;
}

}  // namespace

// The table is emptied only for a file with VLAN lists, and what the file
// leaves out is then the device's.
void Import350v111::Vlan()
{
    VlanConflictWord350v111 = 0;
    const VlanLines350 lines = FindVlanLines350(stream_);
    if (lines.lists())
        ClearVlanTable350v111(record_);
    Number("D_CONF_VLAN_SYS_VID", ITEM_VLAN_SYS_VID, 1, 4094, kErrVlan);
    for (int k = 0; k < 8; ++k) {
        int n = k + 1;
        if (std::optional<uint32_t> type = Number(kVlanType[k], VlanTypeId(n), 0, 1, kErrVlan))
            listPermission_[k] = *type == 0;  // only Trunk ports carry VID lists
        Number(kVlanPvid[k], VlanPvidId(n), 1, 4094, kErrVlan);
        // The forbidden list goes first, so that the fixed list meets this file's
        // forbidden VIDs.
        struct {
            ConfigKey key;
            ConfigItemId id;
            int (*misplaced)(int, const char*);
        } lists[2] = {{kVlanForbidden[k], VlanFrbVidId(n), IsForbiddenListMisplaced350v111},
                      {kVlanFixed[k], VlanFixVidId(n), IsFixedListMisplaced350v111}};
        for (const auto& list : lists) {
            const char* v = Read(list.key);
            if (!v)
                continue;
            if (list.misplaced(listPermission_[k], v))
                return Fail(kErrVlan);
            StoreText(list.id, v);
            if (VlanConflictWord350v111 != 0)
                return Fail(kErrVlan);
        }
    }
    if (lines.lists() && !failed())
        KeepDeviceVlans350<GetConfigItem350v111, FormatFixedVlans350v111, FormatForbiddenVlans350v111,
                           ParseFixedVlans350v111, ParseForbiddenVlans350v111, FindOrAddVlan350v111>(
            lines, device_.data(), record_);
}

void Import350v111::IgmpSingleKeys()
{
    // Both report the 802.1Q VLAN group, not IGMP snooping.
    Number("D_CONF_IGMPSNOOP_ENABLE", ITEM_IGMPSNOOP_ENABLE, 0, 1, kErrVlan);
    Number("D_CONF_IGMPSNOOP_QUERY_PERIDO", ITEM_IGMPSNOOP_QUERY_PERIDO, 20, 600, kErrVlan);
}

// "vid enable querier [router ports]". The IGMP table keeps the device's VIDs;
// a line only switches snooping, the querier and the router ports of one.
void Import350v111::IgmpList()
{
    for (Reader reader = Reader::Text;; reader = Reader::Next) {
        const char* line = Read(kIgmpEntry, reader);
        if (!line)
            return;
        if (!*line)
            continue;
        LineScanner scan(line);
        std::string vidText, ports;
        int32_t enable = -1, querier = -1;
        scan.Word(vidText);
        // A line without both switches is refused.
        if (scan.Int(enable) && scan.Int(querier))
            scan.Word(ports);
        if (vidText.size() > kIgmpVidRoom || ports.size() > kIgmpPortsRoom)
            return Fail(kErrIgmp);
        // "---" stands for VLAN 1 when trunking has left no VLAN but the default.
        bool defaultVlan = vidText == "---";
        if (defaultVlan && !trunkAssigned_)
            return Fail(kErrIgmp);
        if ((enable != 0 && enable != 1) || (querier != 0 && querier != 1))
            return Fail(kErrIgmp);
        int vid = defaultVlan ? 1 : ParseDecimal(vidText.c_str());
        if (!defaultVlan && !VlanInUse(record_, vid))
            return Fail(kErrIgmp);
        for (int i = 0; i < kIgmpEntries; ++i) {
            int off = IgmpEntry(i);
            uint16_t flags = le16(record_, off);
            if ((flags & kVidMask) != vid)
                continue;
            flags = uint16_t((flags & ~0x6000) | (enable << 14) | (querier << 13));
            putLe16(record_, off, flags);
            uint16_t mask = 0;
            int bad = ParsePortList350v111(&mask, ports.c_str());
            putLe16(record_, off + 2, mask);
            if (bad)
                return Fail(kErrIgmp);
            break;
        }
        if (defaultVlan)
            return;
    }
}

// "mac ports": group addresses only; the file's list replaces the device's.
void Import350v111::StaticMulticastList()
{
    if (failed() || !HoldsFramedList(stream_, kMulticast, framed_[1]))
        return;
    std::memset(record_ + kStaticMulticast, 0, kStaticMulticastEntries * kStaticMulticastEntrySize);
    int count = 0;
    for (Reader reader = Reader::Text; count < kStaticMulticastEntries; reader = Reader::Next) {
        const char* line = Read(kMulticast, reader);
        if (!line)
            return;
        if (!*line)
            continue;
        LineScanner scan(line);
        std::string macText, ports;
        scan.Word(macText);
        scan.Word(ports);  // any length: a list of all twelve ports takes 26
        uint32_t mask = 0;
        if (ParsePortList32_350v111(&mask, ports.c_str()))
            return Fail(kErrStaticMulticast);
        if (macText.size() != 17 || mask == 0)
            continue;
        uint8_t mac[6];
        if (!ParseMacText(macText, mac) || !(mac[0] & 1))
            return Fail(kErrStaticMulticast);
        int e = 0;
        while (e < count && std::memcmp(record_ + StaticMulticastEntry(e) + 2, mac, 6) != 0)
            ++e;
        int off = StaticMulticastEntry(e);
        if (e == count) {
            putLe16(record_, off, 1);
            std::memcpy(record_ + off + 2, mac, 6);
            ++count;
        }
        putLe32(record_, off + 8, mask);
    }
}

void Import350v111::RateLimiting()
{
    for (int k = 0; k < 8; ++k)
        IngressRate(kIngress[k], ITEM_RATE_LIMIT_INGRESS_P1 + k);
    for (int k = 0; k < 8; ++k)
        EgressRate(kEgress[k], ITEM_RATE_LIMIT_ENGRESS_RATE1 + k);
}

// "policy rate normal medium high", e.g. "2 512K 0 0 1".
void Import350v111::IngressRate(ConfigKey key, ConfigItemId id)
{
    const char* v = Read(key, Reader::Text);
    if (!v)
        return;
    LineScanner scan(v);
    int32_t policy = 0;
    std::string rate;
    if (!scan.Int(policy) || uint8_t(policy) > 3)
        return Fail(kErrRateLimit);
    if (!scan.Word(rate) || !RateIndex(rate))
        return Fail(kErrRateLimit);
    for (int queue = 0; queue < 3; ++queue) {
        int32_t doubled = 0;
        if (!scan.Int(doubled) || uint8_t(doubled) > 1)
            return Fail(kErrRateLimit);
    }
    StoreText(id, v);  // the item parses the text itself
}

void Import350v111::EgressRate(ConfigKey key, ConfigItemId id)
{
    const char* v = Read(key);
    if (!v)
        return;
    std::optional<uint8_t> index = RateIndex(v);
    if (!index)
        return Fail(kErrRateLimit);
    Store(id, *index);
}

// "mac port priority": unicast addresses on ports 1..8; a port may be locked
// only when an address is bound to it.
void Import350v111::StaticUnicastList()
{
    if (failed())
        return;
    if (!HoldsFramedList(stream_, kUnicast, framed_[2])) {
        // The device's addresses stay, and their ports may stay locked.
        for (int e = 0; e < kStaticUnicastEntries; ++e)
            if (record_[StaticUnicastEntry(e)] != 0 && record_[StaticUnicastEntry(e) + 1] < 8)
                unicastPort_[record_[StaticUnicastEntry(e) + 1]] = true;
        return;
    }
    std::memset(record_ + kStaticUnicast, 0, kStaticUnicastEntries * kStaticUnicastEntrySize);
    int count = 0;
    for (Reader reader = Reader::Text; count < kStaticUnicastEntries; reader = Reader::Next) {
        const char* line = Read(kUnicast, reader);
        if (!line)
            return;
        if (!*line)
            continue;
        LineScanner scan(line);
        std::string macText;
        int32_t port = 0, priority = 9;  // a missing field fails its test
        scan.Word(macText);
        if (scan.Int(port))
            scan.Int(priority);
        if (macText.size() != 17 || uint8_t(port) < 1 ||
            uint8_t(port) > 8 || uint8_t(priority) > 3)
            return Fail(kErrStaticUnicast);
        uint8_t mac[6];
        if (!ParseMacText(macText, mac) || (mac[0] & 1))
            return Fail(kErrStaticUnicast);
        int e = 0;
        while (e < count && std::memcmp(record_ + StaticUnicastEntry(e) + 2, mac, 6) != 0)
            ++e;
        int off = StaticUnicastEntry(e);
        if (e == count) {
            record_[off] = 1;
            std::memcpy(record_ + off + 2, mac, 6);
            ++count;
        }
        record_[off + 1] = uint8_t(uint8_t(port) - 1);
        record_[off + 8] = uint8_t(priority);
        unicastPort_[uint8_t(port) - 1] = true;
    }
}

void Import350v111::PortLock()
{
    for (int k = 0; k < 8; ++k) {
        const char* v = Read(kPortLock[k]);
        if (!v)
            continue;
        std::optional<uint32_t> lock = ParseNumberValue(v, 0, 1);
        if (!lock || (*lock == 1 && !unicastPort_[k]))
            return Fail(kErrPortLock);
        Store(ITEM_PORT_LOCK1 + k, *lock);
    }
}

}  // namespace import350v111
