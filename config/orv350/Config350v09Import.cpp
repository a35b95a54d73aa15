// Text import of converter row 0: the frame, the value kinds and the keys from
// System Identification to the TOS/DiffServ map.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/ValueParse.h"
#include "config/orv350/Config350v09Import.h"
#include "config/orv350/Config350v09Keys.h"
#include "config/orv350/IpTextCheck.h"
#include "device/ConfigImportError.h"
#include "platform/Long32.h"

namespace orv350v09 {

std::optional<std::string> V09Reader::word(ConfigKey key)
{
    if (errors)
        return std::nullopt;
    const char* v = ReadItemValue(key, s);
    if (IsDoNothing(v))
        return std::nullopt;
    return std::string(v);
}

void V09Reader::refuse(ConfigKey key)
{
    // The readers' last line is the one the value came from.
    s.NoteRefusal(key.fileKey(), s.lineNumber(), group);
    errors |= group;
}

void V09Reader::storeFound(ConfigItemId id, const char* v)
{
    if (!IsDoNothing(v))
        storeText(id, v);
}

void V09Reader::text(ConfigKey key, ConfigItemId id)
{
    if (!errors)
        storeFound(id, ReadItemText(key, s));
}

void V09Reader::wholeText(ConfigKey key, ConfigItemId id)
{
    if (!errors)
        storeFound(id, ReadItemWholeText(key, s));
}

void V09Reader::textShort(ConfigKey key, ConfigItemId id)
{
    if (!errors)
        storeFound(id, ReadItemTextShort(key, s));
}

void V09Reader::wordItem(ConfigKey key, ConfigItemId id)
{
    if (auto v = word(key))
        storeText(id, *v);
}

void V09Reader::number(ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi)
{
    std::optional<std::string> v = word(key);
    if (!v)
        return;
    std::optional<uint32_t> n = ParseNumberValue(v->c_str(), lo, hi);
    if (!n)
        return refuse(key);
    store(id, *n);
}

void V09Reader::byte(ConfigKey key, ConfigItemId id, uint8_t lo, uint8_t hi)
{
    std::optional<std::string> v = word(key);
    if (!v)
        return;
    std::optional<uint8_t> b = ParseSmallValue(v->c_str(), hi);
    if (!b || *b < lo)
        return refuse(key);
    store(id, *b);
}

void V09Reader::lowBits(ConfigKey key, ConfigItemId id, int bits, uint32_t lo, uint32_t hi)
{
    std::optional<std::string> v = word(key);
    if (!v)
        return;
    std::optional<int32_t> n = ParseDecimalNumber(v->c_str());
    uint32_t low = n ? uint32_t(*n) & ((1u << bits) - 1) : 0;
    if (!n || low < lo || low > hi)
        return refuse(key);
    store(id, uint32_t(*n));
}

void V09Reader::address(ConfigKey key, ConfigItemId id, bool allOnesMask)
{
    std::optional<std::string> v = word(key);
    if (!v)
        return;
    std::optional<uint32_t> a = allOnesMask ? ParseMaskValue(v->c_str()) : ParseAddressValue(v->c_str());
    if (a)
        store(id, *a);
    else if (IsRefusedAddressText(v->c_str()))
        refuse(key);
}

void V09Reader::hexNumber(ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi)
{
    std::optional<std::string> v = word(key);
    if (!v)
        return;
    std::optional<uint32_t> n = HexOf(*v);
    if (!n || *n < lo || *n > hi)
        return refuse(key);
    store(id, *n);
}

void V09Reader::hexByte(ConfigKey key, ConfigItemId id, uint8_t max)
{
    std::optional<std::string> v = word(key);
    if (!v)
        return;
    std::optional<uint32_t> n = HexOf(*v);
    if (!n || (*n & 0xFF) > max)
        return refuse(key);
    store(id, *n & 0xFF);
}

std::optional<uint32_t> HexOf(const std::string& v)
{
    if (!std::isxdigit(static_cast<unsigned char>(v.c_str()[0])))
        return std::nullopt;
    return ParseHexValue(v.c_str());
}

namespace {

void ReadIdentification(V09Reader& r)
{
    r.group = kImportErrSystem;
    r.text("D_CONF_ETH_NAME350", ITEM_ETH_NAME350);
    r.textShort("D_CONF_ETH_LOCATION", ITEM_ETH_LOCATION);
    r.text("D_CONF_ETH_SYSDESCR", ITEM_ETH_SYSDESCR);
    r.text("D_CONF_ETH_CONTACT", ITEM_ETH_CONTACT);
    r.number("D_CONF_ETH_FLAG_WEB", ITEM_ETH_FLAG_WEB350, 0, 1);
    r.number("D_CONF_ETH_FLAG_TELNET", ITEM_ETH_FLAG_TELNET350, 0, 1);
    r.wholeText("D_CONF_ETH_USERPWD", ITEM_ETH_USERPWD);
}

// An accessible address: a dotted address that is neither a multicast group
// nor a broadcast address, nor 0.0.0.0. 0 for anything else.
uint32_t AccessAddress(const std::string& text)
{
    if (!IsValidIpText(text.c_str()) || text.compare(0, 7, "0.0.0.0") == 0)
        return 0;
    int n[4] = {};
    std::sscanf(text.c_str(), "%d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3]);
    if ((n[0] >= 224 && n[0] <= 239) || n[3] == 255)
        return 0;
    // A leading part of 255.255.255.255 passes the check but is no address.
    uint32_t a = InetAddr(text.c_str());
    return a == kInaddrNone ? 0 : a;
}

uint32_t AccessMask(const std::string& text)
{
    if (!IsValidIpText(text.c_str()) || text.compare(0, 7, "0.0.0.0") == 0)
        return 0;
    return InetAddr(text.c_str());
}

// Each entry the file has a line for is replaced: one the line leaves empty or
// whose address is refused becomes 0.0.0.0 with mask 0.0.0.0. An entry without
// its line stays, as every other setting does.
void ReadAccessList(V09Reader& r)
{
    r.group = kImportErrAccessibleIp;
    r.number("D_CONF_GRANTIP_INUSED", ITEM_GRANTIP_INUSED, 0, 1);
    constexpr auto kAccessIpKeys = ConfigKeyFamily<10>("D_CONF_GRANTIP_IP", 1);
    for (int i = 0; i < 10; ++i) {
        const char* line = ReadItemValue(kAccessIpKeys[i], r.s);
        if (IsDoNothing(line))
            continue;
        std::string v = line;
        uint32_t address = 0, mask = 0;
        size_t slash = v.find('/');
        if (!v.empty() && slash != 0) {
            address = AccessAddress(v.substr(0, slash));
            mask = slash == std::string::npos ? 0 : AccessMask(v.substr(slash + 1));
        }
        r.store(ITEM_GRANTIP_IP1 + i, address);
        r.store(ITEM_GRANTIP_MASK1 + i, mask);
    }
}

void ReadPorts(V09Reader& r)
{
    constexpr auto kEnable = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DISABLE", 1);
    constexpr auto kSpeed = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_SPEED", 1);
    constexpr auto kFdx = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FDX", 1);
    constexpr auto kMdi = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FLAG", 1);
    const bool fixed78 = HasFixedPorts7And8(r.modelCode);
    r.group = kImportErrPort;
    for (int p = 0; p < 8; ++p) {
        int base = ITEM_ETH_PCFG_DISABLE1 + 6 * p;
        r.byte(kEnable[p], base, 0, 1);
        if (fixed78 && p >= 6)
            continue;
        r.byte(kMdi[p], base + 1, 0, 2);
        r.byte(kFdx[p], base + 3, 0, 1);
        r.byte(kSpeed[p], base + 2, 0, 4);
    }
}

void ReadNetworkAndTime(V09Reader& r)
{
    r.group = kImportErrNetwork;
    r.number("D_CONF_ETH_FLAG_AUTOIP", ITEM_ETH_FLAG_AUTOIP, 0, 2);
    r.address("D_CONF_ETH_IPADDR", ITEM_ETH_IPADDR);
    r.address("D_CONF_ETH_IPMASK", ITEM_ETH_IPMASK, true);
    r.address("D_CONF_ETH_GATEWAY", ITEM_ETH_GATEWAY);
    r.address("D_CONF_ETH_DNSSIP", ITEM_ETH_DNSSIP);
    r.address("D_CONF_ETH_DNSSIP1", ITEM_ETH_DNSSIP1);
    r.text("D_CONF_ETH_TRAPS", ITEM_ETH_TRAPS);
    r.text("D_CONF_ETH_COMMUNITY", ITEM_ETH_COMMUNITY);

    r.group = kImportErrTime;
    r.number("D_CONF_ETH_DTIME_TZONE", ITEM_ETH_DTIME_TZONE, 0, 62);
    r.wordItem("D_CONF_ETH_DTIME_SRV1", ITEM_ETH_DTIME_SRV1);
    r.wordItem("D_CONF_ETH_DTIME_SRV2", ITEM_ETH_DTIME_SRV2);
    r.number("D_CONF_ETH_DTIME_PERIOD", ITEM_ETH_DTIME_PERIOD, 1, 9999);
}

// The protocol decides which group is read; without the protocol key neither.
void ReadRedundancy(V09Reader& r)
{
    r.group = kImportErrRedundancy;
    auto protocol = r.word("D_CONF_ETH350_REDUN_PROTOCOL");
    if (!protocol)
        return;
    std::optional<uint32_t> n = ParseNumberValue(protocol->c_str(), 0, 1);
    if (!n)
        return r.refuse("D_CONF_ETH350_REDUN_PROTOCOL");
    r.store(ITEM_ETH350_REDUN_PROTOCOL, *n);
    if (*n != 0) {
        r.number("D_CONF_ETH_REDUN_MASTER", ITEM_ETH_REDUN_MASTER, 0, 1);
        r.number("D_CONF_ETH_REDUN_PORT1", ITEM_ETH_REDUN_PORT1, 1, 8);
        r.number("D_CONF_ETH_REDUN_PORT2", ITEM_ETH_REDUN_PORT2, 1, 8);
        r.number("D_CONF_ETH_REDUN_COUPLING", ITEM_ETH_REDUN_COUPLING, 0, 1);
        r.number("D_CONF_ETH_REDUN_CPL_PORT", ITEM_ETH_REDUN_CPL_PORT, 1, 8);
        r.number("D_CONF_ETH_REDUN_CPL_CTRLPORT", ITEM_ETH_REDUN_CPL_CTRLPORT, 1, 8);
        return;
    }
    constexpr auto kStpEnable = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_EN");
    constexpr auto kPortId = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_ID");
    constexpr auto kPortCost = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PATH", 1, "_COST");
    for (int p = 0; p < 8; ++p)
        r.byte(kStpEnable[p], ITEM_ETH_SPAN_PORT1_EN + p, 0, 1);
    for (int p = 0; p < 8; ++p)
        r.number(kPortId[p], ITEM_ETH_SPAN_PORT1_ID + p, 0, 15);
    for (int p = 0; p < 8; ++p)
        r.number(kPortCost[p], ITEM_ETH_SPAN_PATH1_COST + p, 1, 200000000);
    r.number("D_CONF_ETH_SPAN_HELLO_TIME", ITEM_ETH_SPAN_HELLO_TIME, 0, 10);
    r.number("D_CONF_ETH_SPAN_MAX_AGE", ITEM_ETH_SPAN_MAX_AGE, 6, 40);
    r.number("D_CONF_ETH_SPAN_FD_DELAY", ITEM_ETH_SPAN_FD_DELAY, 4, 30);
    r.lowBits("D_CONF_ETH_SPAN_BRIDGE_ID", ITEM_ETH_SPAN_BRIDGE_ID, 16, 0, 15);
    // This row has no force-version item: the store has no effect.
    if (auto v = r.word("D_CONF_ETH_RSTP_VERSION")) {
        std::optional<int32_t> version = ParseDecimalNumber(v->c_str());
        if (!version || (*version != 0 && *version != 2))
            return r.refuse("D_CONF_ETH_RSTP_VERSION");
        r.store(ITEM_ETH_RSTP_VERSION, uint32_t(*version));
    }
}

// "%d|%d|%d|%d": each number read is stored, the missing ones leave their
// items; a queue the item access would not keep (0 to 3 in the low byte), or a
// value without a number, refuses the file.
void ReadTosGroup(V09Reader& r, const TosGroup& g)
{
    auto v = r.word(g.key);
    if (!v)
        return;
    int32_t n[4];
    int count = std::sscanf(v->c_str(), "%d|%d|%d|%d", &n[0], &n[1], &n[2], &n[3]);
    if (count < 1)
        return r.refuse(g.key);
    for (int k = 0; k < count; ++k)
        if ((uint32_t(n[k]) & 0xFF) > 3)
            return r.refuse(g.key);
    for (int k = 0; k < count; ++k)
        r.store(TosItem(g, k), uint32_t(n[k]));
}

void ReadTrafficPrioritization(V09Reader& r)
{
    r.group = kImportErrQos;
    r.number("D_CONF_QOS_SCHEDULE", ITEM_QOS_SCHEDULE, 0, 1);
    constexpr auto kInspectTos = ConfigKeyFamily<8>("D_CONF_QOS_INSPECT", 1, "_TOS");
    constexpr auto kInspectCos = ConfigKeyFamily<8>("D_CONF_QOS_INSPECT", 1, "_COS");
    constexpr auto kPriority = ConfigKeyFamily<8>("D_CONF_QOS_PRIORITY", 1);
    constexpr auto kCosMap = ConfigKeyFamily<8>("D_CONF_COSMAP", 0);
    for (int p = 0; p < 8; ++p)
        r.number(kInspectTos[p], ITEM_QOS_INSPECT1_TOS + p, 0, 1);
    for (int p = 0; p < 8; ++p)
        r.number(kInspectCos[p], ITEM_QOS_INSPECT1_COS + p, 0, 1);
    for (int p = 0; p < 8; ++p)
        r.number(kPriority[p], ITEM_QOS_PRIORITY1 + p, 0, 3);
    for (int c = 0; c < 8; ++c)
        r.number(kCosMap[c], ITEM_COSMAP0 + c, 0, 3);
    for (const TosGroup& g : kTosGroups)
        ReadTosGroup(r, g);
}

}  // namespace

void ReadBasicKeys350v09(V09Reader& r)
{
    ReadIdentification(r);
    ReadAccessList(r);
    ReadPorts(r);
    ReadNetworkAndTime(r);
    ReadRedundancy(r);
    ReadTrafficPrioritization(r);
}

}  // namespace orv350v09

uint32_t ImportConfig350v09(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                            ChangedGroupMask&)
{
    // The file's lists replace the device's: only a whole file may empty them,
    // and only those it holds.
    if (uint32_t error = BeginConfigImport(stream))
        return error;
    const std::vector<uint8_t> device(record, record + kConfig350v09Size);
    orv350v09::V09Reader r{stream, record, device.data(), server.modelCode, 0, 0,
                           FramedListPairs(stream, orv350v09::kFramedLists350v09)};
    orv350v09::ReadBasicKeys350v09(r);
    orv350v09::ReadTableKeys350v09(r);
    return r.errors;
}
