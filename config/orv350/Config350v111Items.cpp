// Item access of converter row 1: one table of 711 entries, entry id - 1 for
// ids 1..711, each naming how the item's value passes between the caller and
// its field. An id without an entry does nothing, on get and on set.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/FieldCopies.h"
#include "config/ValueParse.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Lists.h"
#include "config/orv350/Config350v111Record.h"
#include "config/orv350/ValueNameTables.h"

using namespace r350v111;

namespace {

enum class Kind : uint8_t {
    None,
    U8, U16, U32, Net32,  // copies
    FlagStoreByte,        // u32 bit read as 0/1; store is a byte: 1 sets, else clears
    BitGet32,             // u32 bit read as 0/1; no store
    AddressMode,          // bits 0..1 of the flag word as 0 static, 1 DHCP, 2 BOOTP
    OffBit32,             // u32 bit that switches a service off: read 1 when clear; store 0 sets
    Bit32Strict,          // u32 bit: store 0 clears, 1 sets, else nothing
    Text,                 // read size/readMax; store StoreTrimmedText size/storeMax
    TextCore,             // read size/readMax; store CopyTrimmed storeMax
    SmtpPassword,         // 46-byte field: store zeroes it, then at most 45 characters
    TimeServer,           // 40-byte field: read its text, store strncpy of 40 bytes
    Password,             // the 16-byte user password
    AccessIp,             // read "address/mask" text, store the address
    Bit8,                 // byte bit: read 0/1 (raw masked when readRaw); store non-zero sets
    Bit8Strict,           // byte bit: read 0/1; store 1 sets, else clears
    PortEnabled,          // the disable byte read as 1 when not 1; store 1 stores 0, else 1
    CableType,            // bits 0..1: store 0, 1 or 2
    IngressRate,          // rate entry text "%d %s %d %d %d"
    EgressRate,           // read the rate name, store the index byte
    Low16,                // low half of a u32
    High16,               // high half of a u32, passed in the low half of the value
    RelayEvent,           // bit of the relay enable and select words: 0, 1 relay 1, 2 relay 2
    RelayPortLink,        // link on/off bits of the relay port bytes: 0..4
    RelayPortTraffic,     // traffic bit of the relay port bytes: 0, 1, 2
    ZeroOrOne8,           // byte: store 0 or 1 only
    Hundredths,           // u16 hundredths in the record, seconds for the caller
    StpPriority,          // index 0..15 stored times 16; read the byte as stored
    VlanType,             // bit 12 of the port's VLAN word: read u16, store byte
    Pvid,                 // bits 0..11 of the port's VLAN word
    FixedList,            // port's fixed VLAN list
    ForbiddenList,        // port's forbidden VLAN list
    ManagementVid,        // u16, and an in-use VLAN entry for it
    QueryPeriod,          // u16 20..600
    SnmpVersion,          // 5, 3, 4 in the record; 0, 1, 2 for the caller
    AuthType,             // byte 0..2
    PrivacyNibble,        // nibble 0 or 1 (shift 0 or 4)
};

struct Item {
    Kind kind = Kind::None;
    uint16_t offset = 0;
    uint16_t size = 0;    // text field width
    uint8_t readMax = 0;  // characters of a text read
    uint8_t storeMax = 0; // characters of a text store
    uint32_t mask = 0;    // the bit(s) of a flag item, the shift of a nibble
    int8_t port = 0;      // port index of the VLAN and relay port items
    bool readRaw = false;
};

constexpr int kIds = 711;

struct Table {
    std::array<Item, kIds> items{};
    constexpr void add(int id, Item item) { items[id - 1] = item; }
    constexpr void copy(int id, Kind kind, int offset) { add(id, {kind, uint16_t(offset)}); }
    constexpr void text(int id, Kind kind, int offset, int size, int readMax, int storeMax)
    {
        add(id, {kind, uint16_t(offset), uint16_t(size), uint8_t(readMax), uint8_t(storeMax)});
    }
    constexpr void bit(int id, Kind kind, int offset, uint32_t mask, bool readRaw = false)
    {
        add(id, {kind, uint16_t(offset), 0, 0, 0, mask, 0, readRaw});
    }
    constexpr void port(int id, Kind kind, int offset, int p, uint32_t mask = 0)
    {
        add(id, {kind, uint16_t(offset), 0, 0, 0, mask, int8_t(p)});
    }
};

constexpr Table BuildTable()
{
    Table t;
    t.copy(1, Kind::U32, kHeaderWord);
    t.copy(4, Kind::Net32, kIpAddress);
    t.copy(5, Kind::Net32, kNetmask);
    t.copy(6, Kind::Net32, kGateway);
    t.copy(9, Kind::Net32, kDnsServer1);
    t.copy(10, Kind::Net32, kDnsServer2);
    t.bit(8, Kind::FlagStoreByte, kSystemFlags, 0x04);
    t.bit(188, Kind::BitGet32, kSystemFlags, 0x02);
    t.copy(446, Kind::AddressMode, kSystemFlags);
    t.bit(447, Kind::OffBit32, kSystemFlags, 0x10);
    t.bit(448, Kind::OffBit32, kSystemFlags, 0x20);

    t.text(16, Kind::Text, kSwitchName, 40, 30, 30);
    t.text(18, Kind::Text, kSysDescr, 40, 30, 30);
    t.text(19, Kind::Text, kContact, 40, 30, 30);
    t.text(187, Kind::Text, kLocation, 81, 80, 80);
    t.text(201, Kind::Text, kSpareText, 40, 30, 0);  // no store
    t.text(708, Kind::Text, kTrapServer, 40, 30, 30);
    t.text(709, Kind::Text, kTrapCommunity, 32, 30, 30);
    t.text(702, Kind::Text, kSnmpReadCommunity, 32, 30, 30);
    t.text(703, Kind::Text, kSnmpWriteCommunity, 32, 30, 30);
    t.text(705, Kind::Text, kSnmpAdminKey, 40, 39, 30);
    t.text(707, Kind::Text, kSnmpUserKey, 40, 39, 30);
    t.copy(189, Kind::Password, kUserPassword);
    t.text(74, Kind::TextCore, kSmtpServer, 40, 30, 30);
    for (int k = 0; k < 4; ++k)
        t.text(75 + k, Kind::TextCore, kMailTo + 40 * k, 40, 30, 30);
    t.text(150, Kind::TextCore, kSmtpAccount, 46, 45, 45);
    t.text(151, Kind::SmtpPassword, kSmtpPassword, 46, 45, 45);

    t.copy(190, Kind::U32, kAccessIpEnable);
    for (int k = 0; k < 10; ++k) {
        t.copy(191 + k, Kind::AccessIp, kAccessIp + 4 * k);
        t.copy(307 + k, Kind::Net32, kAccessMask + 4 * k);  // store only, see Get
    }

    t.copy(206, Kind::U32, kTimeQueryPeriod);
    t.copy(207, Kind::U8, kTimeZone);
    t.copy(208, Kind::TimeServer, kTimeServer1);
    t.copy(209, Kind::TimeServer, kTimeServer2);

    t.copy(210, Kind::U8, kQosMechanism);
    for (int p = 0; p < kPorts; ++p) {
        t.bit(392 + p, Kind::Bit8, kPortQosFlags + p, 0x01);
        t.bit(211 + p, Kind::Bit8, kPortQosFlags + p, 0x02, true);
        t.copy(219 + p, Kind::U8, kPortPriority + p);
        t.copy(243 + p, Kind::U8, kPortLock + p);
        t.copy(251 + p, Kind::IngressRate, kRateLimit + 4 * p);
        t.copy(283 + p, Kind::EgressRate, kRateLimit + 4 * p + 2);
        int entry = PortEntry(p);
        t.copy(26 + 6 * p, Kind::PortEnabled, entry + kPortDisabled);
        t.copy(27 + 6 * p, Kind::CableType, entry + kPortFlags);
        t.copy(28 + 6 * p, Kind::U8, entry + kPortSpeed);
        t.bit(29 + 6 * p, Kind::Bit8Strict, entry + kPortFlags, 0x04);
        t.copy(291 + p, Kind::U8, entry + kPortTrunkGroup);
        t.copy(88 + p, Kind::U8, kMailPortEvents + p);
        t.copy(80 + p, Kind::Low16, kMailPortLoad + 4 * p);
        t.copy(142 + p, Kind::High16, kMailPortLoad + 4 * p);
        t.copy(171 + p, Kind::Low16, kRelayPortLoad + 4 * p);
        t.copy(179 + p, Kind::High16, kRelayPortLoad + 4 * p);
        t.port(155 + p, Kind::RelayPortLink, kRelayPortEnable + p, p);
        t.port(163 + p, Kind::RelayPortTraffic, kRelayPortEnable + p, p);
        t.port(400 + 4 * p, Kind::VlanType, kVlanPort + 4 * p, p);
        t.port(401 + 4 * p, Kind::Pvid, kVlanPort + 4 * p, p);
        t.port(402 + 4 * p, Kind::FixedList, kVlanPort + 4 * p, p);
        t.port(403 + 4 * p, Kind::ForbiddenList, kVlanPort + 4 * p, p);
    }
    for (int c = 0; c < 8; ++c)
        t.copy(227 + c, Kind::U8, kCosMap + c);
    for (int i = 235; i <= 242; ++i)
        t.copy(i, Kind::U8, kTosMap + i - 235);
    for (int i = 317; i <= 343; ++i)
        t.copy(i, Kind::U8, kTosMap + i - 309);
    for (int i = 345; i <= 373; ++i)
        t.copy(i, Kind::U8, kTosMap + i - 310);

    t.copy(22, Kind::U8, kMirrorPort);
    t.copy(23, Kind::U8, kMirroredPort);
    t.copy(24, Kind::U8, kWatchDirection);

    t.copy(79, Kind::U32, kMailSystemEvents);
    t.bit(438, Kind::Bit32Strict, kRelayEventEnable, 0x01);
    t.bit(439, Kind::Bit32Strict, kRelayEventEnable, 0x02);
    t.bit(153, Kind::RelayEvent, kRelayEventEnable, 0x10);
    t.bit(154, Kind::RelayEvent, kRelayEventEnable, 0x20);
    t.bit(434, Kind::RelayEvent, kRelayEventEnable, 0x40);
    t.bit(435, Kind::RelayEvent, kRelayEventEnable, 0x80);
    t.bit(436, Kind::RelayEvent, kRelayEventEnable, 0x100);
    t.bit(437, Kind::RelayEvent, kRelayEventEnable, 0x200);

    t.copy(383, Kind::ZeroOrOne8, kCouplingEnable);
    t.copy(384, Kind::U8, kRingPort1);
    t.copy(385, Kind::U8, kRingPort2);
    t.copy(386, Kind::U8, kCouplingPort);
    t.copy(387, Kind::U8, kCouplingControlPort);
    t.copy(137, Kind::Hundredths, kStpHelloTime);
    t.copy(138, Kind::Hundredths, kStpMaxAge);
    t.copy(139, Kind::Hundredths, kStpForwardDelay);
    t.copy(140, Kind::U16, kStpBridgePriority);
    t.bit(141, Kind::Bit32Strict, kRedundancyFlags, 0x02);
    t.bit(442, Kind::Bit32Strict, kRedundancyFlags, 0x10);
    for (int e = 0; e < kPortsAndTrunks; ++e) {
        t.copy(501 + e, Kind::U8, kStpPortEnable + e);
        t.copy(551 + e, Kind::StpPriority, kStpPortPriority + e);
        t.copy(601 + e, Kind::U32, kStpPortCost + 4 * e);
        t.copy(651 + e, Kind::Net32, DeviceIpEntry(e));
    }

    t.copy(445, Kind::ManagementVid, kManagementVid);
    t.copy(440, Kind::QueryPeriod, kIgmpQueryPeriod);
    t.bit(441, Kind::Bit8, kIgmpFlags + 1, 0x80);  // bit 15 of the u16
    t.copy(701, Kind::SnmpVersion, kSnmpVersion);
    t.copy(704, Kind::AuthType, kSnmpAdminAuth);
    t.copy(706, Kind::AuthType, kSnmpUserAuth);
    t.bit(710, Kind::PrivacyNibble, kSnmpPrivacyFlags, 0);
    t.bit(711, Kind::PrivacyNibble, kSnmpPrivacyFlags, 4);
    t.copy(104, Kind::U16, kSpareWord);
    return t;
}

constexpr Table kTable = BuildTable();

const Item* Find(ConfigItemId id)
{
    if (id < 1 || id > kIds || kTable.items[id - 1].kind == Kind::None)
        return nullptr;
    return &kTable.items[id - 1];
}

uint8_t In8(const void* in) { return *static_cast<const uint8_t*>(in); }
uint16_t In16(const void* in) { return le16(static_cast<const uint8_t*>(in), 0); }
uint32_t In32(const void* in) { return le32(static_cast<const uint8_t*>(in), 0); }
void Out8(void* out, unsigned v) { *static_cast<uint8_t*>(out) = uint8_t(v); }
void Out16(void* out, unsigned v) { putLe16(static_cast<uint8_t*>(out), 0, uint16_t(v)); }
void Out32(void* out, uint32_t v) { putLe32(static_cast<uint8_t*>(out), 0, v); }

// A rate index with no name (above 10) goes out as its number, which no
// import takes for a name: re-importing the file then fails loudly instead of
// putting some other rate on the port.
void RateName(char* out, size_t size, unsigned index)
{
    if (index < unsigned(kRateLimitCount))
        std::snprintf(out, size, "%s", RateLimitNames[index]);
    else
        std::snprintf(out, size, "%u", index);
}

// 1 relay 1, 2 relay 2, 0 off, for one bit of an enable and select pair.
unsigned RelayValue(uint32_t enable, uint32_t select, uint32_t bit)
{
    if (!(enable & bit))
        return 0;
    return (select & bit) ? 2 : 1;
}

void SetIngressRate(uint8_t* r, int off, const char* text)
{
    int policy = 0, normal = 0, medium = 0, high = 0;
    char word[330] = {};
    std::sscanf(text, "%d %329s %d %d %d", &policy, word, &normal, &medium, &high);
    if (policy >= 0 && policy <= 3)
        r[off] = uint8_t(policy);
    uint8_t rates = r[off + 1];
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(word, RateLimitNames[i]) == 0) {
            rates = uint8_t((rates & 0xF0) | i);
            break;
        }
    rates = uint8_t((rates & 0x8F) | (normal > 0 ? 0x10 : 0) | (medium > 0 ? 0x20 : 0) |
                    (high > 0 ? 0x40 : 0));
    r[off + 1] = rates;
}

}  // namespace

int32_t ConfigSize350v111() { return kConfig350v111Size; }

void GetConfigItem350v111(ConfigItemId id, const uint8_t* r, void* out, const int*)
{
    const Item* item = Find(id);
    if (!item)
        return;
    const int off = item->offset;
    char* text = static_cast<char*>(out);
    switch (item->kind) {
    case Kind::None: break;
    case Kind::U8: Out8(out, r[off]); break;
    case Kind::U16: case Kind::ManagementVid: case Kind::QueryPeriod: Out16(out, le16(r, off)); break;
    case Kind::U32: Out32(out, le32(r, off)); break;
    case Kind::Net32:
        if (id >= 307 && id <= 316)
            break;  // the masks are read with their addresses (191..200)
        std::memcpy(out, r + off, 4);
        break;
    case Kind::FlagStoreByte: case Kind::BitGet32:
        Out32(out, (le32(r, off) & item->mask) ? 1 : 0);
        break;
    case Kind::AddressMode: {
        uint32_t flags = le32(r, off);
        Out32(out, (flags & 1) ? 1 : (flags & 2) ? 2 : 0);
        break;
    }
    case Kind::OffBit32: Out32(out, (le32(r, off) & item->mask) ? 0 : 1); break;
    case Kind::Bit32Strict: Out32(out, (le32(r, off) & item->mask) ? 1 : 0); break;
    case Kind::Text: case Kind::TextCore: case Kind::SmtpPassword:
        LoadText350v111(text, r + off, item->size, item->readMax);
        break;
    case Kind::TimeServer:
        // The field is 40 bytes; a full one (no NUL) still ends inside it.
        std::snprintf(text, 41, "%.40s", reinterpret_cast<const char*>(r + off));
        break;
    case Kind::Password: CopyTrimmed16(text, r + off); break;
    case Kind::AccessIp: {
        uint32_t address = net32(r, off);
        if (address == 0) {
            text[0] = 0;
            break;
        }
        std::string a = FormatAddress(address), m = FormatAddress(net32(r, off + 40));
        std::snprintf(text, 32, "%s/%s", a.c_str(), m.c_str());
        break;
    }
    case Kind::Bit8:
        Out8(out, item->readRaw ? (r[off] & item->mask) : (r[off] & item->mask) ? 1 : 0);
        break;
    case Kind::Bit8Strict: Out8(out, (r[off] & item->mask) ? 1 : 0); break;
    case Kind::PortEnabled: Out8(out, r[off] == 1 ? 0 : 1); break;
    case Kind::CableType: Out8(out, r[off] & 0x03); break;
    case Kind::IngressRate: {
        char name[16];
        RateName(name, sizeof name, r[off + 1] & 0x0F);
        std::snprintf(text, 32, "%d %s %d %d %d", r[off], name, (r[off + 1] >> 4) & 1,
                      (r[off + 1] >> 5) & 1, (r[off + 1] >> 6) & 1);
        break;
    }
    case Kind::EgressRate: RateName(text, 16, r[off]); break;
    case Kind::Low16: Out32(out, le32(r, off) & 0xFFFF); break;
    case Kind::High16: Out32(out, le32(r, off) >> 16); break;
    case Kind::RelayEvent:
        Out32(out, RelayValue(le32(r, kRelayEventEnable), le32(r, kRelayEventSelect), item->mask));
        break;
    case Kind::RelayPortLink: {
        uint8_t enable = r[off], select = r[kRelayPortSelect + item->port];
        unsigned v = 0;
        if (enable & 0x01)
            v = (select & 0x01) ? 2 : 1;
        else if (enable & 0x02)
            v = (select & 0x02) ? 4 : 3;
        Out8(out, v);
        break;
    }
    case Kind::RelayPortTraffic:
        Out8(out, RelayValue(r[off], r[kRelayPortSelect + item->port], 0x04));
        break;
    case Kind::ZeroOrOne8: case Kind::StpPriority: Out8(out, r[off]); break;
    case Kind::Hundredths: Out16(out, le16(r, off) / 100); break;
    case Kind::VlanType: Out16(out, (le32(r, off) >> 12) & 1); break;
    case Kind::Pvid: Out16(out, le32(r, off) & kVidMask); break;
    case Kind::FixedList: FormatFixedVlans350v111(item->port, text, r); break;
    case Kind::ForbiddenList: FormatForbiddenVlans350v111(item->port, text, r); break;
    case Kind::SnmpVersion:
        if (r[off] == 5)
            Out8(out, 0);
        else if (r[off] == 3)
            Out8(out, 1);
        else if (r[off] == 4)
            Out8(out, 2);
        break;
    case Kind::AuthType:
        if (r[off] <= 2)
            Out8(out, r[off]);
        break;
    case Kind::PrivacyNibble: {
        unsigned nibble = (r[off] >> item->mask) & 0x0F;
        if (nibble <= 1)
            Out8(out, nibble);
        break;
    }
    }
}

void SetConfigItem350v111(ConfigItemId id, uint8_t* r, const void* in, const int*)
{
    const Item* item = Find(id);
    if (!item)
        return;
    const int off = item->offset;
    const char* text = static_cast<const char*>(in);
    auto setBit32 = [&](uint32_t mask, bool on) {
        uint32_t w = le32(r, off);
        putLe32(r, off, on ? (w | mask) : (w & ~mask));
    };
    auto setBit8 = [&](int at, uint8_t mask, bool on) {
        r[at] = on ? uint8_t(r[at] | mask) : uint8_t(r[at] & ~mask);
    };
    switch (item->kind) {
    case Kind::None: case Kind::BitGet32: break;
    case Kind::U8: r[off] = In8(in); break;
    case Kind::U16: putLe16(r, off, In16(in)); break;
    case Kind::U32: putLe32(r, off, In32(in)); break;
    case Kind::Net32: case Kind::AccessIp: std::memcpy(r + off, in, 4); break;
    case Kind::FlagStoreByte: setBit32(item->mask, In8(in) == 1); break;
    case Kind::AddressMode: {
        uint32_t mode = In32(in);
        if (mode > 2)
            break;
        putLe32(r, off, (le32(r, off) & ~3u) | (mode == 1 ? 1u : mode == 2 ? 2u : 0u));
        break;
    }
    case Kind::OffBit32: setBit32(item->mask, In32(in) == 0); break;
    case Kind::Bit32Strict: {
        uint32_t v = In32(in);
        if (v <= 1)
            setBit32(item->mask, v == 1);
        break;
    }
    case Kind::Text:
        if (item->storeMax)  // the spare text is read-only
            StoreTrimmedText350v111(r + off, text, item->size, item->storeMax);
        break;
    case Kind::TextCore: CopyTrimmed(r + off, text, item->storeMax); break;
    case Kind::SmtpPassword:
        std::memset(r + off, 0, 46);
        std::memcpy(r + off, text, strnlen(text, 45));
        break;
    case Kind::TimeServer: std::strncpy(reinterpret_cast<char*>(r + off), text, 40); break;
    case Kind::Password: StorePassword350v111(r + off, text); break;
    case Kind::Bit8: setBit8(off, uint8_t(item->mask), In8(in) != 0); break;
    case Kind::Bit8Strict: setBit8(off, uint8_t(item->mask), In8(in) == 1); break;
    case Kind::PortEnabled: r[off] = In8(in) == 1 ? 0 : 1; break;
    case Kind::CableType:
        if (In8(in) <= 2)
            r[off] = uint8_t((r[off] & ~0x03) | In8(in));
        break;
    case Kind::IngressRate: SetIngressRate(r, off, text); break;
    case Kind::EgressRate: r[off] = In8(in); break;
    case Kind::Low16: putLe32(r, off, (le32(r, off) & 0xFFFF0000u) | (In32(in) & 0xFFFF)); break;
    case Kind::High16: putLe32(r, off, (le32(r, off) & 0xFFFFu) | (In32(in) << 16)); break;
    case Kind::RelayEvent: {
        uint32_t v = In32(in);
        if (v > 2)
            break;
        uint32_t enable = le32(r, kRelayEventEnable), select = le32(r, kRelayEventSelect);
        enable = v ? (enable | item->mask) : (enable & ~item->mask);
        select = v == 2 ? (select | item->mask) : (select & ~item->mask);
        putLe32(r, kRelayEventEnable, enable);
        putLe32(r, kRelayEventSelect, select);
        break;
    }
    case Kind::RelayPortLink: {
        uint8_t v = In8(in);
        if (v > 4)
            break;
        const int sel = kRelayPortSelect + item->port;
        setBit8(off, 0x03, false);
        setBit8(sel, 0x03, false);
        if (v) {
            uint8_t bit = v <= 2 ? 0x01 : 0x02;
            setBit8(off, bit, true);
            setBit8(sel, bit, v == 2 || v == 4);
        }
        break;
    }
    case Kind::RelayPortTraffic: {
        uint8_t v = In8(in);
        if (v > 2)
            break;
        setBit8(off, 0x04, v != 0);
        setBit8(kRelayPortSelect + item->port, 0x04, v == 2);
        break;
    }
    case Kind::ZeroOrOne8:
        if (In8(in) <= 1)
            r[off] = In8(in);
        break;
    case Kind::Hundredths: putLe16(r, off, uint16_t(In16(in) * 100)); break;
    case Kind::StpPriority:
        if (In8(in) <= 15)
            r[off] = uint8_t(In8(in) * 16);
        break;
    case Kind::VlanType: {
        uint32_t w = le32(r, off);
        putLe32(r, off, In8(in) ? (w | 0x1000) : (w & ~0x1000u));
        break;
    }
    case Kind::Pvid: {
        uint16_t vid = In16(in);
        uint32_t w = le32(r, off);
        if (vid >= 1 && vid <= 4094) {
            w = (w & ~uint32_t(kVidMask)) | vid;
            putLe32(r, off, w);
        }
        FindOrAddVlan350v111(item->port, int(w & kVidMask), r);
        break;
    }
    case Kind::FixedList:
        if (!(le32(r, off) & 0x1000))  // Trunk ports only
            ParseFixedVlans350v111(item->port, 1, text, r);
        break;
    case Kind::ForbiddenList:
        if (!(le32(r, off) & 0x1000))
            ParseForbiddenVlans350v111(item->port, 1, text, r);
        break;
    case Kind::ManagementVid:
        putLe16(r, off, In16(in));
        FindOrAddVlan350v111(8, In16(in), r);
        break;
    case Kind::QueryPeriod:
        if (In16(in) >= 20 && In16(in) <= 600)
            putLe16(r, off, In16(in));
        break;
    case Kind::SnmpVersion: {
        static constexpr uint8_t kCodes[] = {5, 3, 4};
        if (In8(in) <= 2)
            r[off] = kCodes[In8(in)];
        break;
    }
    case Kind::AuthType:
        if (In8(in) <= 2)
            r[off] = In8(in);
        break;
    case Kind::PrivacyNibble:
        if (In8(in) <= 1)
            r[off] = uint8_t((r[off] & ~(0x0F << item->mask)) | (In8(in) << item->mask));
        break;
    }
}
