#include "config/KV4120ImportSteps.h"

#include <cstring>

#include "config/ConfigTextFile.h"
#include "config/KV4120Keys.h"
#include "config/KV4120Ports.h"
#include "config/ValueParse.h"
#include "device/ConfigImportError.h"

using namespace kv4120;

uint32_t KV4120RefusalGroup(int word, uint32_t bit)
{
    if (word == 1) {
        if (bit == kGroup2AddressMode)
            return kImportErrNetwork;
        return (bit & (kGroup2SmtpAccount | kGroup2SmtpPassword)) ? kImportErrEmailWarning : kImportErrRelayAlarm;
    }
    if (bit & (kGroupDns1 | kGroupIpAddress | kGroupNetmask | kGroupGateway | kGroupDns2))
        return kImportErrNetwork;
    if (bit & kGroupMirroring)
        return kImportErrMirror;
    if (bit & (PortGroupBit(1) | PortGroupBit(2) | PortGroupBit(3) | PortGroupBit(4) | PortGroupBit(5) |
               PortGroupBit(6) | PortGroupBit(7) | PortGroupBit(8)))
        return kImportErrPort;
    if (bit & (kGroupMailServer | kGroupMail1 | kGroupMail2 | kGroupMail3 | kGroupMail4 | kGroupServerEvents |
               kGroupPortEvents | kGroupTrafficWarnings))
        return kImportErrEmailWarning;
    if (bit & kGroupRedundancy)
        return kImportErrRedundancy;
    return kImportErrSystem;
}

KV4120PortRules KV4120PortRulesOf(uint16_t model)
{
    return {IsKV4120Port7Settable(model), !IsKV4120Port7Fixed(model), IsKV4120Port8Settable(model),
            !IsKV4120Port8Fixed(model)};
}

KV4120Import::KV4120Import(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                           ChangedGroupMask& mask, KV4120GetItemFn get, KV4120SetItemFn set)
    : server_(server), record_(record), stream_(stream), mask_(mask), get_(get), set_(set)
{
    dhcpBefore_ = GetU32(ITEM_ETH_FLAG_DHCP);
    ipBefore_ = GetU32(ITEM_ETH_IPADDR);
    maskBefore_ = GetU32(ITEM_ETH_IPMASK);
    gatewayBefore_ = GetU32(ITEM_ETH_GATEWAY);
    dnsBefore_ = GetU32(ITEM_ETH_DNSSIP);
    if (dnsBefore_ == kInaddrNone)
        dnsBefore_ = 0;
}

uint32_t KV4120Import::GetU32(ConfigItemId id) const
{
    uint32_t v = 0;
    get_(id, record_, &v, nullptr);
    return v;
}

void KV4120Import::SetU32(ConfigItemId id, uint32_t value) { set_(id, record_, &value, nullptr); }

const char* KV4120Import::Value(ConfigKey key)
{
    if (errors_)
        return nullptr;
    const char* v = ReadItemValue(key, stream_);
    return IsDoNothing(v) ? nullptr : v;
}

void KV4120Import::Refuse(ConfigKey key, uint32_t group)
{
    // The readers' last line is the one the value came from.
    stream_.NoteRefusal(key.fileKey(), stream_.lineNumber(), group);
    errors_ |= group;
}

uint32_t KV4120Import::Address(ConfigKey key, const char* value, ConfigItemId id, bool mask, uint32_t group)
{
    std::optional<uint32_t> a = mask ? ParseMaskValue(value) : ParseAddressValue(value);
    if (a)
        SetU32(id, *a);
    else if (IsRefusedAddressText(value))
        Refuse(key, group);
    return a.value_or(kInaddrNone);
}

void KV4120Import::Mark(int word, uint32_t bit)
{
    if (!errors_)  // nothing of a refused file counts
        (word ? mask_.second : mask_.first) |= bit;
}

void KV4120Import::StoreText(const char* value, ConfigItemId id, int word, uint32_t bit)
{
    if (errors_ || IsDoNothing(value))
        return;
    set_(id, record_, value, nullptr);  // the setter takes the field's width from the readers' buffer
    Mark(word, bit);
}

void KV4120Import::Text(ConfigKey key, ConfigItemId id, int word, uint32_t bit)
{
    StoreText(ReadItemText(key, stream_), id, word, bit);
}

void KV4120Import::WholeText(ConfigKey key, ConfigItemId id, int word, uint32_t bit)
{
    StoreText(ReadItemWholeText(key, stream_), id, word, bit);
}

void KV4120Import::TypedPassword()
{
    if (errors_)
        return;
    const char* password = ReadItemWholeText("D_CONF_ETH_PASSWORD", stream_);
    if (IsDoNothing(password))
        return;
    std::memset(server_.password, 0, sizeof server_.password);
    std::strncpy(server_.password, password, sizeof server_.password - 1);
    Mark(0, kGroupPassword);
}

void KV4120Import::Small(ConfigKey key, ConfigItemId id, uint8_t max, uint32_t bit, bool allowed)
{
    const char* v = Value(key);
    if (!v)
        return;
    // A value the model does not take (a fixed port) is passed over unread.
    if (allowed) {
        std::optional<uint8_t> b = ParseSmallValue(v, max);
        if (!b)
            return Refuse(key, KV4120RefusalGroup(0, bit));
        set_(id, record_, &*b, nullptr);
    }
    Mark(0, bit);
}

void KV4120Import::Number(ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi, int width,
                          uint32_t bit)
{
    const char* v = Value(key);
    if (!v)
        return;
    std::optional<uint32_t> n = ParseNumberValue(v, lo, hi);
    if (!n)
        return Refuse(key, KV4120RefusalGroup(0, bit));
    uint8_t b = uint8_t(*n);
    uint16_t h = uint16_t(*n);
    uint32_t w = *n;
    const void* in = width == 1 ? static_cast<const void*>(&b)
                   : width == 2 ? static_cast<const void*>(&h) : static_cast<const void*>(&w);
    set_(id, record_, in, nullptr);
    Mark(0, bit);
}

void KV4120Import::Flag(ConfigKey key, ConfigItemId id, uint32_t bit)
{
    const char* v = Value(key);
    if (!v)
        return;
    std::optional<uint32_t> f = ParseFlagValue(v);
    if (!f)
        return Refuse(key, KV4120RefusalGroup(0, bit));
    SetU32(id, *f);
    Mark(0, bit);
}

void KV4120Import::NetworkServerAndPorts(bool withDns2, const KV4120PortRules& rules)
{
    Text("D_CONF_ETH_NAME", ITEM_ETH_NAME, 0, kGroupDeviceName);

    // Address groups count as changed only when the file's value differs; an
    // address that is not set compares as all ones.
    if (const char* v = Value("D_CONF_ETH_IPADDR"))
        if (Address("D_CONF_ETH_IPADDR", v, ITEM_ETH_IPADDR, false, kImportErrNetwork) != ipBefore_)
            Mark(0, kGroupIpAddress);
    if (const char* v = Value("D_CONF_ETH_IPMASK"))
        if (Address("D_CONF_ETH_IPMASK", v, ITEM_ETH_IPMASK, true, kImportErrNetwork) != maskBefore_)
            Mark(0, kGroupNetmask);
    if (const char* v = Value("D_CONF_ETH_GATEWAY"))
        if (Address("D_CONF_ETH_GATEWAY", v, ITEM_ETH_GATEWAY, false, kImportErrNetwork) != gatewayBefore_)
            Mark(0, kGroupGateway);
    DhcpFlag();
    Flag("D_CONF_ETH_FLAG_FASTRECOVERY", ITEM_ETH_FLAG_FASTRECOVERY, kGroupSystemFlags);
    Flag("D_CONF_ETH_FLAG_HIDE", ITEM_ETH_FLAG_HIDE, kGroupSystemFlags);
    Flag("D_CONF_ETH_FLAG_WEB", ITEM_ETH_FLAG_WEB, kGroupSystemFlags);
    Flag("D_CONF_ETH_FLAG_TELNET", ITEM_ETH_FLAG_TELNET, kGroupSystemFlags);
    if (const char* v = Value("D_CONF_ETH_DNSSIP"))
        if (Address("D_CONF_ETH_DNSSIP", v, ITEM_ETH_DNSSIP, false, kImportErrNetwork) != dnsBefore_)
            Mark(0, kGroupDns1);
    if (withDns2) {
        // Stored only when it is an address, like every other address.
        if (const char* v = Value("D_CONF_ETH_DNSSIP1")) {
            Address("D_CONF_ETH_DNSSIP1", v, ITEM_ETH_DNSSIP1, false, kImportErrNetwork);
            Mark(0, kGroupDns2);
        }
    }
    Text("D_CONF_ETH_TRAPS", ITEM_ETH_TRAPS, 0, kGroupTrapServer);
    // User name and password are taken whole: the writer writes them whole, and a
    // password cut at a blank would become a different device password.
    WholeText("D_CONF_ETH_USERNAME", ITEM_ETH_USERNAME, 0, kGroupUserName);
    TypedPassword();
    Text("D_CONF_ETH_COMMUNITY", ITEM_ETH_COMMUNITY, 0, kGroupSystemTexts);
    Text("D_CONF_ETH_LOCATION_OLD", ITEM_ETH_LOCATION_OLD, 0, kGroupSystemTexts);
    Text("D_CONF_ETH_SYSDESCR", ITEM_ETH_SYSDESCR, 0, kGroupSystemTexts);
    Text("D_CONF_ETH_CONTACT", ITEM_ETH_CONTACT, 0, kGroupSystemTexts);
    Small("D_CONF_ETH_MIRROR_PORT", ITEM_ETH_MIRROR_PORT, 8, kGroupMirroring);
    Small("D_CONF_ETH_TARGET_PORT", ITEM_ETH_TARGET_PORT, 8, kGroupMirroring);
    Small("D_CONF_ETH_MIRROR_DIR", ITEM_ETH_MIRROR_DIR, 2, kGroupMirroring);

    for (int n = 1; n <= 8; ++n) {
        int i = n - 1;
        uint32_t bit = PortGroupBit(n);
        bool mdi = n == 7 ? rules.port7MdiFlag : n == 8 ? rules.port8MdiFlag : true;
        bool speed = n == 7 ? rules.port7Speed : n == 8 ? rules.port8Speed : true;
        Small(kPortEnable[i], ITEM_ETH_PCFG_DISABLE1 + 6 * i, 1, bit);
        Small(kPortMdiFlag[i], ITEM_ETH_PCFG_FLAG1 + 6 * i, 2, bit, mdi);
        Small(kPortSpeed[i], ITEM_ETH_PCFG_SPEED1 + 6 * i, 4, bit, speed);
        if (const char* v = Value(kDeviceIp[i])) {
            Address(kDeviceIp[i], v, ITEM_ETH_PCFG_DEVIP1 + i, false, kImportErrDeviceIp);
            Mark(0, bit);
        }
    }
}

void KV4120Import::DhcpFlag()
{
    const char* v = Value("D_CONF_ETH_FLAG_DHCP");
    if (!v)
        return;
    std::optional<uint32_t> n = ParseFlagValue(v);
    if (!n)
        return Refuse("D_CONF_ETH_FLAG_DHCP", kImportErrNetwork);
    SetU32(ITEM_ETH_FLAG_DHCP, *n);
    if (*n != dhcpBefore_)
        Mark(1, kGroup2AddressMode);
}

void KV4120Import::MailAddresses()
{
    for (int k = 0; k < 4; ++k)
        Text(kMailTo[k], ITEM_ETH_WARN_TO1 + k, 0, uint32_t(kGroupMail1) << k);
}

void KV4120Import::EventsAndTraffic()
{
    if (const char* v = Value("D_CONF_ETH_WARN_SFLAG")) {
        std::optional<uint32_t> x = ParseHexValue(v);
        if (!x || *x > 0x3F)
            return Refuse("D_CONF_ETH_WARN_SFLAG", kImportErrEmailWarning);
        SetU32(ITEM_ETH_WARN_SFLAG, *x);
        Mark(0, kGroupServerEvents);
    }
    for (int i = 0; i < 8; ++i) {
        const char* v = Value(kPortEvents[i]);
        if (!v)
            continue;
        std::optional<uint32_t> x = ParseHexValue(v);
        uint8_t b = uint8_t(x.value_or(0xFF));
        if (!x || b > 7)
            return Refuse(kPortEvents[i], kImportErrEmailWarning);
        set_(ITEM_ETH_WARN_PFLAG1 + i, record_, &b, nullptr);
        Mark(0, kGroupPortEvents);
    }
    for (int i = 0; i < 8; ++i)
        Number(kThreshold[i], ITEM_ETH_WARN_PLOAD1 + i, 0, 100, 4, kGroupTrafficWarnings);
    for (int i = 0; i < 8; ++i)
        Number(kDuration[i], ITEM_ETH_WARN_PLOADTIME1 + i, 1, 300, 4, kGroupTrafficWarnings);
}

void KV4120Import::SpanningTree()
{
    for (int i = 0; i < 8; ++i)
        Small(kStpEnable[i], ITEM_ETH_SPAN_PORT1_EN + i, 1, kGroupRedundancy);
    for (int i = 0; i < 8; ++i)
        Number(kStpPortId[i], ITEM_ETH_SPAN_PORT1_ID + i, 0, 255, 1, kGroupRedundancy);
    for (int i = 0; i < 8; ++i)
        Number(kPathCost[i], ITEM_ETH_SPAN_PATH1_COST + i, 0, 65535, 2, kGroupRedundancy);
    Number("D_CONF_ETH_SPAN_HELLO_TIME", ITEM_ETH_SPAN_HELLO_TIME, 0, 10, 2, kGroupRedundancy);
    Number("D_CONF_ETH_SPAN_MAX_AGE", ITEM_ETH_SPAN_MAX_AGE, 6, 40, 2, kGroupRedundancy);
    Number("D_CONF_ETH_SPAN_FD_DELAY", ITEM_ETH_SPAN_FD_DELAY, 4, 30, 2, kGroupRedundancy);
    Number("D_CONF_ETH_SPAN_BRIDGE_ID", ITEM_ETH_SPAN_BRIDGE_ID, 0, 65535, 2, kGroupRedundancy);
}

void KV4120Import::RingBit(ConfigKey key, uint32_t bit)
{
    const char* v = Value(key);
    if (!v)
        return;
    std::optional<int32_t> on = ParseDecimalNumber(v);
    if (!on)
        return Refuse(key, kImportErrRedundancy);
    uint32_t word = GetU32(ITEM_REDUNDANCY_WORD);
    SetU32(ITEM_REDUNDANCY_WORD, *on != 0 ? (word | bit) : (word & ~bit));
    Mark(0, kGroupRedundancy);
}

void KV4120Import::RingOrSpanningTree(uint32_t word)
{
    if (word & kRapidLoop) {
        RingBit("D_CONF_ETH_REDUN_MASTER", kRingMaster);
        RingBit("D_CONF_ETH_REDUN_COUPLING", kRingCoupling);
    } else {
        SpanningTree();
    }
}
