// The keys of the second pass of the ORV-570 import, from system
// identification to the mirror port: each value checked, then stored through
// the row's item access. A held port (a trunk member, or a disabled trunk)
// takes a fixed value instead of the file's for most per-port keys.
#include <cstdio>
#include <cstring>
#include <optional>

#include "config/ValueParse.h"
#include "config/orv570/Config570.h"
#include "config/orv570/Import570.h"
#include "config/orv570/Ports570.h"
#include "config/orv570/Record570.h"

using namespace rec570;

namespace import570 {
namespace {

// One key line at a time is matched, range-checked and written into the device record here.
// ImportKey wraps the key, its value and the import's Context in a Line and offers it to
// BasicKeys, then to LaterKeys if the first chain does not know the key. Small helpers check the
// value and store it by item id, or hand back the error bit that ends the import. Earlier lines
// steer later ones through the Context, the record and vlanTrunkPort570, so the order of lines in
// the file matters.
class Line {
public:
    // The key and value are held by reference, so a Line must not outlive the strings it was built
    // from; ImportKey makes one for a single call.
    Line(Context& c, const std::string& key, const std::string& value) : c_(c), key_(key), value_(value) {}

    bool is(const char* key) const { return key_ == key; }
    // The port index whose name completes prefix...suffix, below limit; or -1.
    int port(const char* prefix, const char* suffix, int limit = kPorts) const
    {
        size_t p = std::strlen(prefix), s = std::strlen(suffix);
        // Requiring more characters than prefix and suffix together keeps the two from overlapping
        // and the name from being empty. "Port_1-1_Speed" has 14 characters; less 5 for "Port_"
        // and 6 for "_Speed", the middle is "1-1". With an empty suffix the name is all that
        // follows the prefix.
        if (key_.size() <= p + s || key_.compare(0, p, prefix) != 0 ||
            key_.compare(key_.size() - s, s, suffix) != 0)
            return -1;
        std::string middle = key_.substr(p, key_.size() - p - s);
        for (int i = 0; i < limit; ++i)
            if (middle == c_.names[i])
                return i;
        return -1;
    }
    // The number lo..hi that completes prefix; or -1.
    int number(const char* prefix, int lo, int hi) const
    {
        // Whole strings are compared, so "AccessIp_01" does not match number 1 and "AccessIp_11"
        // is not taken for 1 followed by something else.
        for (int n = lo; n <= hi; ++n)
            if (key_ == prefix + std::to_string(n))
                return n;
        return -1;
    }

    const char* text() const { return value_.c_str(); }
    size_t length() const { return value_.size(); }
    // The value as atoi reads it; nullopt for one without digits, which is no
    // number and never reads as 0.
    std::optional<int32_t> number() const { return ParseDecimalNumber(value_.c_str()); }
    // Read from the record at the moment of the line, so a trunk whose disabled byte changes
    // during the pass is treated differently by the lines that follow.
    bool held(int i) const { return IsHeldPort(c_.record, i); }
    // The range test has to come first: shifting by a negative index is undefined. KeyPass works
    // out the mask anew before each key, and it covers trunk members, ports the device lacks and
    // trunks without members.
    bool available(int i) const { return i >= 0 && i < kPorts && !(c_.unavailable & (1u << i)); }

    template <typename T>
    void set(ConfigItemId id, T value, int index = 0)
    {
        // The item access gets only the address of the value, so T must have the width of the
        // item; callers name it explicitly instead of letting it follow from the argument.
        SetConfigItem570(id, c_.record, &value, &index);
    }
    void setText(ConfigItemId id, const char* text, int index = 0) { SetConfigItem570(id, c_.record, text, &index); }

    Context& c_;

private:
    const std::string& key_;
    const std::string& value_;
};

// A value of lo..hi read with atoi into an item of type T; else the bit.
template <typename T>
uint32_t Number(Line& l, ConfigItemId id, int32_t lo, int32_t hi, uint32_t bit, int index = 0)
{
    std::optional<int32_t> v = l.number();
    // The range is tested on the full 32-bit number before it is narrowed to T. Cast first, 256
    // for a uint8_t item would turn into 0 and pass a 0..1 check.
    if (!v || *v < lo || *v > hi)
        return bit;
    l.set<T>(id, T(*v), index);
    return 0;
}

// A text longer than limit is refused, not cut; one of exactly limit characters passes, and an
// empty one is stored as empty.
uint32_t Text(Line& l, ConfigItemId id, size_t limit, uint32_t bit, int index = 0)
{
    if (l.length() > limit)
        return bit;
    l.setText(id, l.text(), index);
    return 0;
}

// An address: empty stores 0; otherwise a dotted address that is no multicast
// or broadcast address, neither 0 nor all ones.
uint32_t Address(Line& l, ConfigItemId id, uint32_t bit, int index = 0)
{
    uint32_t a = 0;
    // An empty value skips the checks and clears the item. For the device's own address and
    // netmask EndChecks still refuses a zero with 0x10, unless the record is set to DHCP or BOOTP.
    if (l.length()) {
        a = InetAddr(l.text());
        if (!IsValidIpText570(l.text()) || IsMulticastOrBroadcast570(a) || a == 0 || a == 0xFFFFFFFF)
            return bit;
    }
    l.set<uint32_t>(id, a, index);
    return 0;
}

// A port field that stores index + 1, for a port that is available.
uint32_t PortField(Line& l, ConfigItemId id, int maxIndexPlusOne, uint32_t bit)
{
    int i = ParsePortName570(l.text());
    // Storing index + 1 leaves 0 free to mean no port. Trk1 has index 26 and is stored as 27, so a
    // limit of 30 admits the trunks while a limit of 26 stops at the last port before them.
    if (i + 1 < 1 || i + 1 > maxIndexPlusOne || !l.available(i))
        return bit;
    l.set<uint8_t>(id, uint8_t(i + 1));
    return 0;
}

// "XX-XX-XX-XX-XX-XX" into six octets.
bool ParseMac(const std::string& text, uint8_t mac[6])
{
    // Six pairs of digits and five dashes make 17 characters, so the fixed offsets below stay
    // inside the string. On a later failure the octets already converted remain in mac, and the
    // caller must not use them.
    if (text.size() != 17)
        return false;
    for (int k = 0; k < 6; ++k) {
        if (k < 5 && text[3 * k + 2] != '-')
            return false;
        unsigned v = 0;
        for (int d = 0; d < 2; ++d) {
            char ch = text[3 * k + d];
            int x = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (x < 0)
                return false;
            // Each digit shifts the one before it up by four bits: "1f" gives 1, then 1 * 16 + 15
            // = 31.
            v = v * 16 + unsigned(x);
        }
        mac[k] = uint8_t(v);
    }
    return true;
}

// Splits "first second" at white space; false when there is no first word.
bool TwoWords(const char* text, std::string& first, std::string& second)
{
    // The width 511 in the format leaves one byte for the terminating NUL. A missing second word
    // stays empty and still counts as success, so the caller has to judge it; words after the
    // second are ignored.
    char a[512] = {}, b[512] = {};
    if (std::sscanf(text, "%511s %511s", a, b) < 1)
        return false;
    first = a;
    second = b;
    return true;
}

// The value is "vid snoop querier ports". Only the VID has to be there; fields left out keep 0 or
// an empty port list. A line without a value is accepted and changes nothing.
uint32_t IgmpLine(Line& l)
{
    if (!l.length())
        return 0;
    int vid = 0, snoop = 0, querier = 0;
    char ports[512] = {};
    if (std::sscanf(l.text(), "%d %d %d %511s", &vid, &snoop, &querier, ports) < 1)
        return 0x800;
    // The router-port list may name every port, as the export writes it; each
    // name is checked below.
    if (vid < 0 || vid > 4094 || snoop < 0 || snoop > 1 || querier < 0 || querier > 1)
        return 0x800;
    uint8_t* r = l.c_.record;
    int entry = -1;
    // An entry that already has the VID is preferred over a free one, so a repeated VID overwrites
    // its entry instead of taking a second. Entries whose low 12 bits are 0 are free, which is the
    // state ClearLists leaves them in.
    for (int k = 0; k < kIgmpEntries && entry < 0; ++k)
        if ((le16(r, IgmpEntry(k)) & 0x0FFF) == vid)
            entry = k;
    for (int k = 0; k < kIgmpEntries && entry < 0; ++k)
        if ((le16(r, IgmpEntry(k)) & 0x0FFF) == 0)
            entry = k;
    if (entry < 0)
        return 0;  // every entry is in use: the line is ignored
    int at = IgmpEntry(entry);
    // The top bit of the entry is kept as it was, and the VID fills the low 12 bits. For "5 1 0"
    // with the top bit clear this gives 0x1000 + 0x4000 + 5 = 0x5005; with querier 1 it would be
    // 0x7005.
    uint16_t head = uint16_t((le16(r, at) & 0x8000) | 0x1000 | (snoop << 14) | (querier << 13) | vid);
    putLe16(r, at, head);
    uint32_t mask = 0;
    if (ports[0]) {
        ParsePortList570(mask, ports, 0x800);
        // One unavailable port in the list refuses the whole line. A trunk member must be named
        // through its trunk.
        if (mask & l.c_.unavailable)
            return 0x800;
    }
    putLe32(r, at + kIgmpRouterPorts, mask);
    return 0;
}

// MMAC and UMAC lines share this code but not the meaning of the ports word: a multicast entry
// stores a bit mask of ports, a unicast entry the index of its one port.
uint32_t MacLine(Line& l, bool multicast)
{
    const uint32_t bit = multicast ? 0x1000 : 0x8000;
    int& count = multicast ? l.c_.multicastCount : l.c_.unicastCount;
    // Once the table is full, further lines are passed over without an error. This test also
    // bounds the entry chosen below, since k never exceeds count.
    if (!l.length() || count >= kMacEntries)
        return 0;
    std::string macText, portText;
    if (!TwoWords(l.text(), macText, portText))
        return bit;
    uint32_t ports = 0;
    if (multicast) {
        if (portText.size() > 127)
            return bit;
        ParsePortList570(ports, portText.c_str(), bit);
        if (ports & l.c_.unavailable)
            return bit;
        // A multicast entry needs at least one port, so a line that gives only the address is
        // refused here.
        if (macText.size() != 17 || ports == 0)
            return bit;
    } else {
        int i = portText.size() > 9 ? -1 : ParsePortName570(portText.c_str());
        // Indexes above 25 are the trunks, so a static unicast address can be tied to a single
        // port only, even when the trunk has members.
        if (!l.available(i) || macText.size() != 17 || i > 25)
            return bit;
        ports = uint32_t(i);
    }
    uint8_t mac[6];
    // The lowest bit of the first octet marks a group address. "01-00-5E-00-00-01" is therefore
    // accepted on an MMAC line and refused on a UMAC line.
    if (!ParseMac(macText, mac) || bool(mac[0] & 1) != multicast)
        return bit;
    uint8_t* table = l.c_.record + (multicast ? kMulticastTable : kUnicastTable);
    int k = 0;
    // Only the entries stored by this import are searched. A repeated address replaces the ports
    // of its entry; a new one is placed at index count, so the table fills from the start without
    // gaps.
    while (k < count && std::memcmp(table + kMacEntrySize * k + kMacOctets, mac, 6) != 0)
        ++k;
    uint8_t* e = table + kMacEntrySize * k;
    if (k == count) {
        ++count;
        e[kMacValid] = 1;
        std::memcpy(e + kMacOctets, mac, 6);
    }
    putLe32(e, kMacPorts, ports);
    return 0;
}

// Keys from system identification to the ToS map.
uint32_t BasicKeys(Line& l, bool& matched)
{
    // Set in advance so that every return below, refusals included, reports the key as known. Only
    // falling through to the end clears it and lets ImportKey try the other chain.
    matched = true;
    if (l.is("SwitchName")) return Text(l, ITEM_ETH_NAME, 30, 0x1);
    if (l.is("Location")) return Text(l, ITEM_ETH_LOCATION, 80, 0x1);
    if (l.is("SysDescr")) return Text(l, ITEM_ETH_SYSDESCR, 30, 0x1);
    if (l.is("Contact")) return Text(l, ITEM_ETH_CONTACT, 30, 0x1);
    if (l.is("WebConfig")) return Number<uint8_t>(l, ITEM_570_WEB_CONFIG, 0, 1, 0x1);
    if (l.is("TelnetConsole")) return Number<uint8_t>(l, ITEM_570_TELNET_CONSOLE, 0, 1, 0x1);
    if (l.is("CF_Operation_En")) return Number<uint8_t>(l, ITEM_570_CF_OPERATION, 0, 1, 0x4000000);
    if (l.is("CF_Config_En")) return Number<uint8_t>(l, ITEM_570_CF_CONFIG, 0, 1, 0x4000000);
    if (l.is("CF_Firm_En")) return Number<uint8_t>(l, ITEM_570_CF_FIRMWARE, 0, 1, 0x4000000);
    // Both passwords live in one item and are told apart by index alone: 1 for the administrator,
    // 0 for the user.
    if (l.is("AdminPassword")) return Text(l, ITEM_570_PASSWORD, 16, 0x2, 1);
    if (l.is("UserPassword")) return Text(l, ITEM_570_PASSWORD, 16, 0x2, 0);
    if (l.is("ResetPasswd_En")) return Number<uint8_t>(l, ITEM_570_RESET_PASSWORD, 0, 1, 0x2);
    // Switching this on is not checked against the list here, as the entries may follow later.
    // EndChecks refuses a record that has it on without one entry whose address and mask are both
    // nonzero.
    if (l.is("Enable_AccessIp")) return Number<uint32_t>(l, ITEM_GRANTIP_INUSED, 0, 1, 0x4);
    if (int n = l.number("AccessIp_", 1, 10); n > 0) {
        // A bad entry does not end the import. KeyPass compares importErrorBits570 from before and
        // after the key, so the refusal is still noted with this line.
        ParseAccessIp570(l.text(), n - 1, l.c_.record);  // refusals accumulate
        return 0;
    }
    if (int i = l.port("Port_", "_EN"); i >= 0) return Number<uint32_t>(l, ITEM_570_PORT_ENABLE, 0, 1, 0x8, i);
    if (int i = l.port("Port_", "_Speed"); i >= 0) return Number<uint32_t>(l, ITEM_570_PORT_SPEED, 0, 6, 0x8, i);
    if (int i = l.port("Port_", "_FDX"); i >= 0) return Number<uint32_t>(l, ITEM_570_PORT_FDX, 0, 1, 0x8, i);
    if (int i = l.port("Port_", "_MDI"); i >= 0) return Number<uint32_t>(l, ITEM_570_PORT_MDI, 0, 2, 0x8, i);
    if (l.is("AUTOIP")) return Number<uint32_t>(l, ITEM_570_ADDRESS_MODE, 0, 2, 0x10);
    // The address is checked and stored whatever the address mode is. Under DHCP or BOOTP,
    // EndChecks afterwards copies the device's own address settings back from the snapshot.
    if (l.is("IPAddress")) return Address(l, ITEM_ETH_IPADDR, 0x10);
    if (l.is("Netmask")) return Address(l, ITEM_ETH_IPMASK, 0x10);
    if (l.is("Gateway")) return Address(l, ITEM_ETH_GATEWAY, 0x10);
    if (l.is("DNSIP")) return Address(l, ITEM_ETH_DNSSIP, 0x10);
    if (l.is("DNSIP1")) return Address(l, ITEM_ETH_DNSSIP1, 0x10);
    if (l.is("SNMPVERSION")) return Number<uint8_t>(l, ITEM_SNMP_VERSION, 0, 2, 0x800000);
    if (l.is("V1_V2c_RCommunity")) return Text(l, ITEM_570_READ_COMMUNITY, 30, 0x800000);
    if (l.is("V1_V2c_RWCommunity")) return Text(l, ITEM_570_WRITE_COMMUNITY, 30, 0x800000);
    if (l.is("Admin_AuthType")) return Number<uint8_t>(l, ITEM_570_ADMIN_AUTH_TYPE, 0, 2, 0x800000);
    if (l.is("Admin_ADEEnable")) return Number<uint8_t>(l, ITEM_SNMP_V3AADEE, 0, 1, 0x800000);
    if (l.is("Admin_DataEncryption")) return Text(l, ITEM_570_ADMIN_ENCRYPT_KEY, l.length(), 0);
    if (l.is("User_AuthType")) return Number<uint8_t>(l, ITEM_570_USER_AUTH_TYPE, 0, 2, 0x800000);
    if (l.is("User_ADEEnable")) return Number<uint8_t>(l, ITEM_SNMP_V3UADEE, 0, 1, 0x800000);
    if (l.is("User_DataEncryption")) return Text(l, ITEM_570_USER_ENCRYPT_KEY, l.length(), 0);
    if (l.is("TRAP_Serer")) return Text(l, ITEM_570_TRAP_SERVER, 30, 0x800000);
    if (l.is("TRAP_Community")) return Text(l, ITEM_570_TRAP_COMMUNITY, 30, 0x800000);
    if (l.is("TimeZone")) return Number<uint8_t>(l, ITEM_ETH_DTIME_TZONE, 0, 62, 0x20);
    if (l.is("1stTimeSrv")) return Text(l, ITEM_ETH_DTIME_SRV1, 30, 0x20);
    if (l.is("2ndTimeSrv")) return Text(l, ITEM_ETH_DTIME_SRV2, 30, 0x20);
    if (l.is("QueryTimePeriod")) return Number<uint32_t>(l, ITEM_ETH_DTIME_PERIOD, 1, 9999, 0x20);
    if (l.is("RedundantProtol")) {
        std::optional<int32_t> v = l.number();
        if (!v || *v < 0 || *v > 1)
            return 0x80;
        // The value goes to the record and also to the Context, where the ring keys below look it
        // up.
        l.set<uint32_t>(ITEM_ETH_REDUN_PROTOCOL, uint32_t(*v));
        l.c_.redundancyProtocol = *v;
        return 0;
    }
    // The ring keys count only under Rapid Loop.
    const bool ring = l.is("IsMaster") || l.is("RapidLoopPort1") || l.is("RapidLoopPort2") || l.is("Coupling") ||
                      l.is("CouplingPort") || l.is("ControlPort");
    // Until a "RedundantProtol" line with 1 has been read the value is 0, so ring lines placed
    // before it are skipped. They are skipped unchecked but still count as known, and no trace is
    // written for them.
    if (ring && !l.c_.redundancyProtocol)
        return 0;
    if (l.is("IsMaster")) return Number<uint32_t>(l, ITEM_ETH_REDUN_MASTER, 0, 1, 0x80);
    if (l.is("RapidLoopPort1")) return PortField(l, ITEM_ETH_REDUN_PORT1, 30, 0x80);
    if (l.is("RapidLoopPort2")) return PortField(l, ITEM_ETH_REDUN_PORT2, 30, 0x80);
    if (l.is("Coupling")) return Number<uint8_t>(l, ITEM_570_COUPLING, 0, 1, 0x80);
    if (l.is("CouplingPort")) return PortField(l, ITEM_570_COUPLING_PORT, 30, 0x80);
    if (l.is("ControlPort")) return PortField(l, ITEM_570_CONTROL_PORT, 30, 0x80);
    // Each of the three timers is checked here only against its own range. How they fit together
    // is tested in EndChecks, when all lines have been read and their order no longer matters.
    if (l.is("HelloTime")) return Number<uint16_t>(l, ITEM_ETH_SPAN_HELLO_TIME, 0, 10, 0x80);
    if (l.is("MaxAge") || l.is("Forwarding")) {
        std::optional<int32_t> n = l.number();
        uint16_t v = uint16_t(n.value_or(0));
        bool maxAge = l.is("MaxAge");
        if (!n || (maxAge ? v < 6 || v > 40 : v < 4 || v > 30))
            return 0x80;
        l.set<uint16_t>(maxAge ? ITEM_ETH_SPAN_MAX_AGE : ITEM_ETH_SPAN_FD_DELAY, v);
        return 0;
    }
    if (l.is("BridgeId")) {
        std::optional<int32_t> v = l.number();
        if (!v || *v < 0 || *v > 15)
            return 0x80;
        // The file holds the priority in steps of 4096: 8 is stored as 32768, and the largest, 15,
        // as 61440, which still fits 16 bits.
        l.set<uint16_t>(ITEM_570_BRIDGE_PRIORITY, uint16_t(*v * 4096));
        return 0;
    }
    if (int i = l.port("STP_EN_", ""); i >= 0) {
        // The comma expression stores the fixed value and returns 0. The file's value is not even
        // looked at, so a bad number for a held port does not end the import; the other held
        // branches work the same way.
        if (l.held(i))
            return l.set<uint8_t>(ITEM_570_STP_ENABLE, 1, i), 0;
        return Number<uint8_t>(l, ITEM_570_STP_ENABLE, 0, 1, 0x80, i);
    }
    if (int i = l.port("STP_ID_", ""); i >= 0) {
        // A held port feeds 8 through the common path and ends up with 8 * 16 = 128. The limit of
        // 15 keeps the product at 240 or less, within the byte.
        std::optional<int32_t> v = l.held(i) ? std::optional<int32_t>(128 / 16) : l.number();
        if (!v || *v < 0 || *v > 15)
            return 0x80;
        l.set<uint8_t>(ITEM_570_STP_PRIORITY, uint8_t(*v * 16), i);
        return 0;
    }
    if (int i = l.port("STP_Cost_", ""); i >= 0) {
        if (l.held(i))
            return l.set<uint32_t>(ITEM_570_STP_COST, 200000, i), 0;
        return Number<uint32_t>(l, ITEM_570_STP_COST, 1, 200000000, 0x80, i);
    }
    if (l.is("QosMechanism")) return Number<uint8_t>(l, ITEM_QOS_SCHEDULE, 0, 1, 0x200);
    // Groups 1..5 are stored at 0..4. EndChecks later demands that all groups touched by one trunk
    // agree, so a value accepted here can still end the import with 0x200.
    if (int n = l.number("InspectTosPortGroup_", 1, 5); n > 0)
        return Number<uint8_t>(l, ITEM_570_INSPECT_TOS_GROUP, 0, 1, 0x200, n - 1);
    if (int i = l.port("InspectCos_", ""); i >= 0) {
        if (l.held(i))
            return l.set<uint8_t>(ITEM_570_INSPECT_COS, 1, i), 0;
        return Number<uint8_t>(l, ITEM_570_INSPECT_COS, 0, 1, 0x200, i);
    }
    if (int i = l.port("PortPriority_", ""); i >= 0) {
        if (l.held(i))
            return l.set<uint8_t>(ITEM_570_PORT_PRIORITY, 3, i), 0;
        return Number<uint8_t>(l, ITEM_570_PORT_PRIORITY, 0, 7, 0x200, i);
    }
    // These numbers start at 0, so the test is n >= 0, unlike the keys counted from 1; -1 remains
    // the sign of no match.
    if (int n = l.number("CoSMap_", 0, 7); n >= 0) return Number<uint8_t>(l, ITEM_570_COS_MAP, 0, 3, 0x200, n);
    if (int n = l.number("ToSMap_", 0, 63); n >= 0) return Number<uint8_t>(l, ITEM_570_TOS_MAP, 0, 7, 0x200, n);
    matched = false;
    return 0;
}

// "0x" followed by a number read in the given base, as the export writes the
// events; nullopt without the prefix or without digits after it.
std::optional<uint32_t> Prefixed(const char* text, int base)
{
    // The prefix is demanded in both bases, though with base 10 the digits after it are decimal:
    // "0x10" gives 10 in base 10 and 16 in base 16.
    if (std::strncmp(text, "0x", 2) != 0)
        return std::nullopt;
    if (base == 10) {
        std::optional<int32_t> n = ParseDecimalNumber(text + 2);
        // A negative number wraps to a very large unsigned one, so the callers need to test only
        // an upper limit: -1 becomes 4294967295 and is refused.
        return n ? std::optional<uint32_t>(uint32_t(*n)) : std::nullopt;
    }
    return ParseHexValue(text + 2);
}

// A VID list of a port: refused for a port that is not a VLAN trunk port.
uint32_t VidList(Line& l, ConfigItemId id, int i)
{
    if (l.held(i)) {
        vlanTrunkPort570[i] = 0;
        return 0;
    }
    // The flag comes from the port's "VLANType_" line and is cleared for all ports when the import
    // starts, so that line has to stand before the port's VID lists.
    if (IsListRefused570(vlanTrunkPort570[i], l.text()))
        return 0x400;
    l.setText(id, l.text(), i);  // its own refusals accumulate
    return 0;
}

// Keys from the VLANs to the mirror port.
uint32_t LaterKeys(Line& l, bool& matched)
{
    matched = true;
    if (l.is("SysVID")) {
        // Tells KeepDeviceVlans that the file gives the management VID. Setting it before the
        // check does no harm, as a refused value ends the import before that function runs.
        l.c_.sysVidRead = true;
        return Number<uint16_t>(l, ITEM_VLAN_SYS_VID, 1, 4094, 0x400);
    }
    if (int i = l.port("VLANType_", ""); i >= 0) {
        std::optional<int32_t> v = l.held(i) ? std::optional<int32_t>(1) : l.number();
        if (!v || *v < 0 || *v > 1)
            return 0x400;
        l.set<uint16_t>(ITEM_570_VLAN_ACCESS, uint16_t(*v), i);
        // Type 0 makes the port a VLAN trunk port, which may take VID lists; type 1 makes it an
        // access port. A held port is forced to 1 and so loses the flag.
        vlanTrunkPort570[i] = *v == 0;
        return 0;
    }
    if (int i = l.port("VLANPvid_", ""); i >= 0) {
        // Marked for a held port as well, so that KeepDeviceVlans does not add a VLAN for its
        // PVID.
        l.c_.pvidRead[i] = true;
        if (l.held(i))
            return l.set<uint16_t>(ITEM_570_VLAN_PVID, 1, i), 0;
        return Number<uint16_t>(l, ITEM_570_VLAN_PVID, 1, 4094, 0x400, i);
    }
    if (int i = l.port("FrbVid_", ""); i >= 0) {
        // From here on the list counts as given by the file, and KeepDeviceVlans will not fill it
        // up again from the device's copy.
        l.c_.forbiddenRead[i] = true;
        return VidList(l, ITEM_570_FORBIDDEN_VIDS, i);
    }
    if (int i = l.port("FixVid_", ""); i >= 0) {
        l.c_.fixedRead[i] = true;
        return VidList(l, ITEM_570_FIXED_VIDS, i);
    }
    if (l.is("EnableIGMPSnoop")) return Number<uint8_t>(l, ITEM_IGMPSNOOP_ENABLE, 0, 1, 0x800);
    if (l.is("QUERY_PERIOD")) return Number<uint16_t>(l, ITEM_570_IGMP_QUERY_PERIOD, 20, 600, 0x800);
    if (l.is("IGMPSNOOP")) return IgmpLine(l);
    if (l.is("MMAC")) return MacLine(l, true);
    if (int i = l.port("GMRP_EN_", ""); i >= 0) {
        if (l.held(i))
            return l.set<uint8_t>(ITEM_570_GMRP_ENABLE, 0, i), 0;
        return Number<uint8_t>(l, ITEM_570_GMRP_ENABLE, 0, 1, 0x1000000, i);
    }
    if (int i = l.port("MFBMODE_", ""); i >= 0) {
        if (l.held(i))
            return l.set<uint8_t>(ITEM_570_MULTICAST_MODE, 2, i), 0;
        return Number<uint8_t>(l, ITEM_570_MULTICAST_MODE, 1, 3, 0x1000000, i);
    }
    if (l.is("BSPEnable")) return Number<uint8_t>(l, ITEM_570_STORM_PROTECTION, 0, 1, 0x2000000);
    if (l.is("IncludeMulticast")) return Number<uint8_t>(l, ITEM_570_STORM_MULTICAST, 0, 1, 0x2000000);
    // The kFastPorts limit leaves out the trunk names. Such a key finds no port, matches nothing
    // further down and is reported as unknown instead of being refused.
    if (int i = l.port("RLI_SET_", "", kFastPorts); i >= 0) {
        std::optional<int32_t> n = l.number();
        uint8_t v = uint8_t(n.value_or(0));
        if (!n || v > 9)
            return 0x2000000;
        l.set<uint8_t>(ITEM_570_RATE_LIMIT, v, i);
        return 0;
    }
    if (l.is("UMAC")) return MacLine(l, false);
    if (l.is("Dot1x_DataBase")) return Number<uint8_t>(l, ITEM_570_DOT1X_DATABASE, 1, 3, 0x8000000);
    if (l.is("Radius_Server")) return Text(l, ITEM_570_RADIUS_SERVER, 30, 0x8000000);
    if (l.is("Radius_SerPort")) return Number<uint16_t>(l, ITEM_570_RADIUS_PORT, 1, 65535, 0x8000000);
    if (l.is("Radius_SerKey")) return Text(l, ITEM_570_RADIUS_KEY, 30, 0x8000000);
    if (l.is("Dot1x_ReAuth")) return Number<uint8_t>(l, ITEM_570_DOT1X_REAUTH, 0, 1, 0x8000000);
    if (l.is("Dot1x_ReAuthPeriod"))
        return Number<uint16_t>(l, ITEM_570_DOT1X_REAUTH_PERIOD, 60, 65535, 0x8000000);
    if (int i = l.port("Dot1x_EN_", "", kFastPorts); i >= 0) {
        if (l.held(i))
            return l.set<uint8_t>(ITEM_570_DOT1X_PORT_ENABLE, 0, i), 0;
        return Number<uint8_t>(l, ITEM_570_DOT1X_PORT_ENABLE, 0, 1, 0x8000000, i);
    }
    // FindHeldLists recognises the user list by these same three prefixes. If a key is renamed
    // here alone, the old users would no longer be cleared before the file's are stored.
    if (int n = l.number("Dot1xDB_User_", 1, 32); n > 0) return Text(l, ITEM_570_DOT1X_USER, 30, 0x8000000, n - 1);
    if (int n = l.number("Dot1xDB_Passwd_", 1, 32); n > 0)
        return Text(l, ITEM_570_DOT1X_PASSWORD, 16, 0x8000000, n - 1);
    if (int n = l.number("Dot1xDB_Desr_", 1, 32); n > 0)
        return Text(l, ITEM_570_DOT1X_DESCRIPTION, 30, 0x8000000, n - 1);
    if (l.is("SMTPServer")) return Text(l, ITEM_ETH_WARN_SMTPSrv, 30, 0x10000);
    if (l.is("SMTPAccount")) return Text(l, ITEM_ETH_WARN_SMTP_UNAME, 45, 0x10000);
    if (l.is("SMTPPassword")) return Text(l, ITEM_ETH_WARN_SMTP_PASSWD, 45, 0x10000);
    const char* const kNth[] = {"1st_e-mail_address", "2nd_e-mail_address", "3rd_e-mail_address",
                                "4th_e-mail_address"};
    for (int k = 0; k < 4; ++k)
        if (l.is(kNth[k]))
            return Text(l, ITEM_570_MAIL_ADDRESS, 30, 0x10000, k);
    if (l.is("EW_SystemEvents")) {
        std::optional<uint32_t> v = Prefixed(l.text(), 16);
        // The two equal numbers have different roles: the first is the highest event value
        // accepted, the second the error bit returned.
        if (!v || *v > 0x10000)
            return 0x10000;
        l.set<uint32_t>(ITEM_ETH_WARN_SFLAG, *v);
        return 0;
    }
    if (int i = l.port("EW_PortEvents_", ""); i >= 0) {
        std::optional<uint32_t> v = Prefixed(l.text(), 10);
        if (!v || *v > 7)
            return 0x10000;
        l.set<uint8_t>(ITEM_570_MAIL_PORT_EVENTS, uint8_t(*v), i);
        return 0;
    }
    if (int i = l.port("EW_TrafThreshold_", ""); i >= 0)
        return Number<uint32_t>(l, ITEM_570_MAIL_THRESHOLD, 0, 100, 0x10000, i);
    if (int i = l.port("EW_TrafDuration_", ""); i >= 0)
        return Number<uint32_t>(l, ITEM_570_MAIL_DURATION, 1, 300, 0x10000, i);
    if (l.is("Relay1Override")) return Number<uint8_t>(l, ITEM_570_RELAY1_OVERRIDE, 0, 1, 0x20000);
    if (l.is("Relay2Override")) return Number<uint8_t>(l, ITEM_570_RELAY2_OVERRIDE, 0, 1, 0x20000);
    const char* const kEvents[] = {"Power_Input_1_failure(On->Off)", "Power_Input_2_failure(On->Off)",
                                   "RW_DI1_N2F", "RW_DI1_F2N", "RW_DI2_N2F", "RW_DI2_F2N"};
    // The position in kEvents is added to the first item id, so the six relay items must have
    // consecutive ids in the order of these names.
    for (int k = 0; k < 6; ++k)
        if (l.is(kEvents[k]))
            return Number<uint8_t>(l, ITEM_570_RELAY_POWER1 + k, 0, 2, 0x20000);
    if (int i = l.port("RW_PortLink_", "", kFastPorts); i >= 0) {
        if (l.held(i))
            return l.set<uint8_t>(ITEM_570_RELAY_PORT_LINK, 0, i), 0;
        return Number<uint8_t>(l, ITEM_570_RELAY_PORT_LINK, 0, 4, 0x20000, i);
    }
    if (int i = l.port("RW_PortTraf_", "", kFastPorts); i >= 0)
        return Number<uint8_t>(l, ITEM_570_RELAY_PORT_TRAFFIC, 0, 2, 0x20000, i);
    if (int i = l.port("RW_TrafThreshold_", "", kFastPorts); i >= 0) {
        if (l.held(i))
            return l.set<uint32_t>(ITEM_570_RELAY_THRESHOLD, 0, i), 0;
        return Number<uint32_t>(l, ITEM_570_RELAY_THRESHOLD, 0, 100, 0x20000, i);
    }
    if (int i = l.port("RW_TrafDuration_", "", kFastPorts); i >= 0) {
        if (l.held(i))
            return l.set<uint32_t>(ITEM_570_RELAY_DURATION, 1, i), 0;
        return Number<uint32_t>(l, ITEM_570_RELAY_DURATION, 1, 300, 0x20000, i);
    }
    if (l.is("FASTRECOVERY")) return Number<uint32_t>(l, ITEM_570_FAST_RECOVERY, 0, 1, 0x40000);
    if (int i = l.port("DeviceIP_", ""); i >= 0) {
        if (l.held(i))
            return l.set<uint32_t>(ITEM_570_DEVICE_IP, 0, i), 0;
        return Address(l, ITEM_570_DEVICE_IP, 0x80000, i);
    }
    if (l.is("MirrorPort") || l.is("MonitoredPort")) {
        bool mirror = l.is("MirrorPort");
        ConfigItemId id = mirror ? ITEM_ETH_MIRROR_PORT : ITEM_ETH_TARGET_PORT;
        // "0" means no port and is handled first, because PortField accepts only the name of an
        // available port. The mirror port stops at index 25, while the monitored port may also be
        // a trunk that has members.
        if (std::strcmp(l.text(), "0") == 0)
            return l.set<uint8_t>(id, 0), 0;
        return PortField(l, id, mirror ? 26 : 30, 0x100000);
    }
    if (l.is("WatchDirection")) return Number<uint8_t>(l, ITEM_ETH_MIRROR_DIR, 0, 2, 0x100000);
    matched = false;
    return 0;
}

}  // namespace

// A trunk is judged by its disabled byte, any other port by its trunk group. The groups are
// settled by the first pass, whose keys KeyPass skips, so membership does not change while this is
// asked.
bool IsHeldPort(const uint8_t* record, int i)
{
    return i >= kFirstTrunk ? record[PortEntry(i, kPortDisabled)] == 1 : record[PortEntry(i, kPortTrunkGroup)] != 0;
}

uint32_t ImportKey(Context& c, const std::string& key, const std::string& value, bool& known)
{
    Line l(c, key, value);
    uint32_t bit = BasicKeys(l, known);
    // The known flag decides, not the bit: 0 means both accepted and not found. A refusal from
    // BasicKeys leaves known set, so it is not overwritten by the second chain.
    if (!known)
        bit = LaterKeys(l, known);
    return bit;
}

}  // namespace import570
