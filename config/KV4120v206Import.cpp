// The reader of converter row 5, on the steps the KV4120 readers share. Every
// key is looked up from the start of the file; a value that fails its check
// refuses the file, with its key and line noted on the stream.
#include <cstring>
#include <optional>

#include "config/ConfigTextFile.h"
#include "config/KV4120ImportSteps.h"
#include "config/KV4120Keys.h"
#include "config/KV4120v206.h"
#include "config/ValueParse.h"
#include "device/ConfigImportError.h"

namespace {

using namespace kv4120;

void Set8(uint8_t* record, ConfigItemId id, uint32_t value)
{
    uint8_t b = uint8_t(value);
    SetConfigItemKV4120v206(id, record, &b, nullptr);
}

// The address groups count as changed only when the file's value differs from
// the device's; an address that is not set compares as all ones.
void Address(KV4120Import& in, ConfigKey key, ConfigItemId id, uint32_t before, uint32_t bit,
             bool mask = false)
{
    const char* v = in.Value(key);
    if (!v)
        return;
    if (in.Address(key, v, id, mask, kImportErrNetwork) != before)
        in.Mark(0, bit);
}

// A hexadecimal value: convert gives the value to store, or nullopt for one
// that is refused. byteItem: the item takes one byte.
template <typename Convert>
void Hex(KV4120Import& in, uint8_t* record, ConfigKey key, ConfigItemId id, bool byteItem, int word,
         uint32_t bit, Convert convert)
{
    const char* v = in.Value(key);
    if (!v)
        return;
    std::optional<uint32_t> h = ParseHexValue(v);
    std::optional<uint32_t> stored = h ? convert(*h) : std::nullopt;
    if (!stored)
        return in.Refuse(key, KV4120RefusalGroup(word, bit));
    byteItem ? Set8(record, id, *stored) : in.SetU32(id, *stored);
    in.Mark(word, bit);
}

// The relay numbers belong to the second mask word.
void RelayNumber(KV4120Import& in, ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi,
                 uint32_t bit)
{
    const char* v = in.Value(key);
    if (!v)
        return;
    std::optional<uint32_t> n = ParseNumberValue(v, lo, hi);
    if (!n)
        return in.Refuse(key, kImportErrRelayAlarm);
    in.SetU32(id, *n);
    in.Mark(1, bit);
}

auto UpTo(uint32_t max)
{
    return [max](uint32_t v) { return v <= max ? std::optional<uint32_t>(v) : std::nullopt; };
}

auto LowByteUpTo(uint32_t max)
{
    return [max](uint32_t v) {
        return (v & 0xFF) <= max ? std::optional<uint32_t>(v & 0xFF) : std::nullopt;
    };
}

// 0 stores 0 and 1 the item's own bit; anything else is refused.
auto OffOrBit(uint32_t bit, uint32_t valueMask = 0xFFFFFFFF)
{
    return [bit, valueMask](uint32_t v) -> std::optional<uint32_t> {
        v &= valueMask;
        if (v > 1)
            return std::nullopt;
        return v ? bit : 0;
    };
}

void ReadNetworkAndServer(KV4120Import& in, uint8_t* record, ConfigStream& stream)
{
    uint32_t ip = in.GetU32(ITEM_ETH_IPADDR);
    uint32_t netmask = in.GetU32(ITEM_ETH_IPMASK);
    uint32_t gateway = in.GetU32(ITEM_ETH_GATEWAY);
    uint32_t dns = in.GetU32(ITEM_ETH_DNSSIP);
    if (dns == kInaddrNone)
        dns = 0;

    in.Text("D_CONF_ETH_NAME", ITEM_ETH_NAME, 0, kGroupDeviceName);
    Address(in, "D_CONF_ETH_IPADDR", ITEM_ETH_IPADDR, ip, kGroupIpAddress);
    Address(in, "D_CONF_ETH_IPMASK", ITEM_ETH_IPMASK, netmask, kGroupNetmask, true);
    Address(in, "D_CONF_ETH_GATEWAY", ITEM_ETH_GATEWAY, gateway, kGroupGateway);
    in.DhcpFlag();
    in.Flag("D_CONF_ETH_FLAG_FASTRECOVERY", ITEM_ETH_FLAG_FASTRECOVERY, kGroupSystemFlags);
    in.Flag("D_CONF_ETH_FLAG_HIDE", ITEM_ETH_FLAG_HIDE, kGroupSystemFlags);
    in.Flag("D_CONF_ETH_FLAG_WEB", ITEM_ETH_FLAG_WEB, kGroupSystemFlags);
    in.Flag("D_CONF_ETH_FLAG_TELNET", ITEM_ETH_FLAG_TELNET, kGroupSystemFlags);
    Address(in, "D_CONF_ETH_DNSSIP", ITEM_ETH_DNSSIP, dns, kGroupDns1);
    in.Text("D_CONF_ETH_TRAPS", ITEM_ETH_TRAPS, 0, kGroupTrapServer);
    // User name and password are taken whole, as the writer writes them: a
    // password cut at a blank would become a different device password.
    in.WholeText("D_CONF_ETH_USERNAME", ITEM_ETH_USERNAME, 0, kGroupUserName);
    in.TypedPassword();
    in.Text("D_CONF_ETH_COMMUNITY", ITEM_ETH_COMMUNITY, 0, kGroupSystemTexts);
    // The 80-character location is read in the readers' shorter pieces.
    const char* location = in.errors() ? kDoNothing : ReadItemTextShort("D_CONF_ETH_LOCATION", stream);
    if (!IsDoNothing(location)) {
        SetConfigItemKV4120v206(ITEM_ETH_LOCATION, record, location, nullptr);
        in.Mark(0, kGroupSystemTexts);
    }
    in.Text("D_CONF_ETH_SYSDESCR", ITEM_ETH_SYSDESCR, 0, kGroupSystemTexts);
    in.Text("D_CONF_ETH_CONTACT", ITEM_ETH_CONTACT, 0, kGroupSystemTexts);
    in.Small("D_CONF_ETH_MIRROR_PORT", ITEM_ETH_MIRROR_PORT, 8, kGroupMirroring);
    in.Small("D_CONF_ETH_TARGET_PORT", ITEM_ETH_TARGET_PORT, 8, kGroupMirroring);
    in.Small("D_CONF_ETH_MIRROR_DIR", ITEM_ETH_MIRROR_DIR, 2, kGroupMirroring);
}

// Ports 7 and 8 of some models have fixed cabling or speed: their values are
// ignored, and the port's group bit is still set.
void ReadPorts(KV4120Import& in, uint8_t* record)
{
    KV4120PortRules rules = KV4120PortRulesOf(in.model());
    for (int n = 1; n <= 8; ++n) {
        int i = n - 1;
        uint32_t bit = PortGroupBit(n);
        if (n == 2) {
            // Port 2's enable marks its group only with a valid value.
            if (const char* v = in.Value(kPortEnable[i])) {
                std::optional<uint8_t> b = ParseSmallValue(v, 1);
                if (!b)
                    return in.Refuse(kPortEnable[i], kImportErrPort);
                Set8(record, ITEM_ETH_PCFG_DISABLE1 + 6 * i, *b);
                in.Mark(0, bit);
            }
        } else {
            in.Small(kPortEnable[i], ITEM_ETH_PCFG_DISABLE1 + 6 * i, 1, bit);
        }
        in.Small(kPortMdiFlag[i], ITEM_ETH_PCFG_FLAG1 + 6 * i, 2, bit,
                 n == 7 ? rules.port7MdiFlag : n == 8 ? rules.port8MdiFlag : true);
        in.Small(kPortSpeed[i], ITEM_ETH_PCFG_SPEED1 + 6 * i, 4, bit,
                 n == 7 ? rules.port7Speed : n == 8 ? rules.port8Speed : true);
        if (const char* v = in.Value(kDeviceIp[i])) {
            in.Address(kDeviceIp[i], v, ITEM_ETH_PCFG_DEVIP1 + i, false, kImportErrDeviceIp);
            in.Mark(0, bit);
        }
    }
}

void ReadWarnings(KV4120Import& in, uint8_t* record)
{
    in.Text("D_CONF_ETH_WARN_SMTPSrv", ITEM_ETH_WARN_SMTPSrv, 0, kGroupMailServer);
    in.WholeText("D_CONF_ETH_WARN_SMTP_UNAME", ITEM_ETH_WARN_SMTP_UNAME, 1, kGroup2SmtpAccount);
    in.WholeText("D_CONF_ETH_WARN_SMTP_PASSWD", ITEM_ETH_WARN_SMTP_PASSWD, 1, kGroup2SmtpPassword);
    in.MailAddresses();
    // This firmware adds the topology-change event (0x40) to the server events.
    Hex(in, record, "D_CONF_ETH_WARN_SFLAG", ITEM_ETH_WARN_SFLAG, false, 0, kGroupServerEvents, UpTo(0x7F));
    for (int i = 0; i < 8; ++i)
        Hex(in, record, kPortEvents[i], ITEM_ETH_WARN_PFLAG1 + i, true, 0, kGroupPortEvents,
            LowByteUpTo(7));
    for (int i = 0; i < 8; ++i)
        in.Number(kThreshold[i], ITEM_ETH_WARN_PLOAD1 + i, 0, 100, 4, kGroupTrafficWarnings);
    for (int i = 0; i < 8; ++i)
        in.Number(kDuration[i], ITEM_ETH_WARN_PLOADTIME1 + i, 1, 300, 4, kGroupTrafficWarnings);

    // Each relay system item stores only its own bit of the relay word.
    Hex(in, record, "D_CONF_ETH_RELAY_SFLAG_NORMAL", ITEM_ETH_RELAY_SFLAG_NORMAL, false, 1,
        kGroup2RelaySystem, OffOrBit(0x01));
    Hex(in, record, "D_CONF_ETH_RELAY_SFLAG_POWER1", ITEM_ETH_RELAY_SFLAG_POWER1, false, 1,
        kGroup2RelaySystem, OffOrBit(0x10));
    Hex(in, record, "D_CONF_ETH_RELAY_SFLAG_POWER2", ITEM_ETH_RELAY_SFLAG_POWER2, false, 1,
        kGroup2RelaySystem, OffOrBit(0x40));
    for (int i = 0; i < 8; ++i)
        Hex(in, record, kRelayLink[i], ITEM_ETH_RELAY_PFLAG_LINK1 + i, true, 1, kGroup2RelayPorts,
            LowByteUpTo(2));
    for (int i = 0; i < 8; ++i)
        Hex(in, record, kRelayTraffic[i], ITEM_ETH_RELAY_PFLAG_TRAF1 + i, true, 1, kGroup2RelayPorts,
            OffOrBit(0x04, 0xFF));
    for (int i = 0; i < 8; ++i)
        RelayNumber(in, kRelayThreshold[i], ITEM_ETH_RELAY_PLOAD1 + i, 0, 100, kGroup2RelayTraffic);
    for (int i = 0; i < 8; ++i)
        RelayNumber(in, kRelayDuration[i], ITEM_ETH_RELAY_PLOADTIME1 + i, 1, 300, kGroup2RelayTraffic);
}

// Protocol 1 is the KV4120 ring, 2 the ORV ring, each starting from a clean
// word; any other number turns the ring off and keeps the other bits. A ring
// reads its master and coupling keys, IEEE 802.1D the spanning-tree keys, never
// both. Without a protocol line the file edits the protocol the device runs.
void ReadRedundancy(KV4120Import& in)
{
    uint32_t word = in.GetU32(ITEM_REDUNDANCY_WORD);
    if (const char* v = in.Value("D_CONF_ETH_REDUN_PROTOCOL")) {
        std::optional<int32_t> number = ParseDecimalNumber(v);
        if (!number)
            return in.Refuse("D_CONF_ETH_REDUN_PROTOCOL", kImportErrRedundancy);
        int32_t protocol = *number;
        word = protocol == 1 ? kRapidLoop
             : protocol == 2 ? (kRapidLoop | kOrvRing)
                             : (word & ~kRapidLoop);
        in.SetU32(ITEM_REDUNDANCY_WORD, word);
        in.Mark(0, kGroupRedundancy);
    }
    in.RingOrSpanningTree(word);
}

}  // namespace

uint32_t ImportConfigKV4120v206(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                                ChangedGroupMask& mask)
{
    if (uint32_t error = BeginConfigImport(stream))
        return error;
    KV4120Import in(server, record, stream, mask, GetConfigItemKV4120v206, SetConfigItemKV4120v206);
    ReadNetworkAndServer(in, record, stream);
    ReadPorts(in, record);
    ReadWarnings(in, record);
    ReadRedundancy(in);
    return in.errors();
}
