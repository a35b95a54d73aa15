// The ORV-570 configuration text file reader: its own line parser, a first
// pass for port trunking, a second pass for every other key, and the checks of
// the record as a whole. The first failing check ends the import with its
// ConfigImportError bit; a few list checks only record theirs. The key and
// line of a refused value are noted on the stream.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigTextFile.h"
#include "config/ValueParse.h"
#include "config/orv570/Config570.h"
#include "config/orv570/Import570.h"
#include "config/orv570/Ports570.h"
#include "config/orv570/Record570.h"
#include "device/ConfigImportError.h"
#include "platform/Trace.h"

using namespace rec570;

namespace {

constexpr size_t kLineMax = 511;

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The header and end line are compared without their last character, so that a
// file with one character cut off, or a CR, still passes.
std::string_view LessLast(std::string_view s) { return s.substr(0, s.size() - 1); }

// The next key line: its first token and its value. The value needs a blank or
// tab right after the key; it starts at the first character above a blank that
// follows and runs to the end of the line, without trailing control characters
// and blanks. False at the end of the file or at the end line.
bool NextKeyLine(ConfigStream& s, size_t keyLimit, std::string& key, std::string& value)
{
    std::string line;
    for (;;) {
        if (!s.ReadLine(line, kLineMax))
            return false;
        line.resize(std::strlen(line.c_str()));  // a NUL byte ends the line
        if (!line.empty() && line[0] == '#') {
            if (IsConfigFileEndLine(line))
                return false;
            continue;
        }
        size_t begin = line.find_first_not_of(" \t\n\v\f\r");
        if (begin == std::string::npos)
            continue;
        size_t end = line.find_first_of(" \t\n\v\f\r", begin);
        key = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (key.size() >= keyLimit)
            continue;
        // Measured from where the key ends, so an indented line reads like any
        // other (a password line among them).
        size_t afterKey = begin + key.size();
        size_t pos = afterKey;
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        value.clear();
        if (pos == afterKey)
            return true;
        while (pos < line.size() && static_cast<unsigned char>(line[pos]) <= ' ')
            ++pos;
        value = line.substr(pos);
        while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ')
            value.pop_back();
        return true;
    }
}

// Only the lists that the file holds are emptied, to be filled from its lines.
void ClearLists(uint8_t* r, const import570::HeldLists& held)
{
    for (int t = kFirstTrunk; t < kPorts && held.trunks; ++t)
        r[PortEntry(t, kPortDisabled)] = 0;
    for (int k = 0; k < kDot1xUsers && held.dot1xUsers; ++k)
        r[kDot1xUserTable + kDot1xUserSize * k + kDot1xUserInUse] = 0;
    for (int k = 0; k < kMacEntries; ++k) {
        if (held.unicast)
            r[kUnicastTable + kMacEntrySize * k + kMacValid] = 0;
        if (held.multicast)
            r[kMulticastTable + kMacEntrySize * k + kMacValid] = 0;
    }
    for (int k = 0; k < kVlanEntries && held.vlanLists; ++k) {
        putLe16(r, VlanEntry(k) + kVlanHead, le16(r, VlanEntry(k) + kVlanHead) & 0x7000);
        std::memset(r + VlanEntry(k) + kVlanMembership, 0, kPorts);
    }
    for (int k = 0; k < kIgmpEntries && held.igmp; ++k)
        putLe16(r, IgmpEntry(k), le16(r, IgmpEntry(k)) & 0xF000);
    std::memset(vlanTrunkPort570, 0, sizeof vlanTrunkPort570);
}

bool PortExists(const ServerInfo& server, int i) { return server.portMaskImport & (1u << i); }

// The refusal, or a list check's own, of the line just read: the first one is
// noted with its key and line.
uint32_t Refused(ConfigStream& s, const std::string& key, uint32_t bit, uint32_t listBitsBefore)
{
    uint32_t listBits = importErrorBits570 & ~listBitsBefore;
    if (uint32_t group = bit ? bit : listBits)
        s.NoteRefusal(key, s.lineNumber(), group);
    return bit;
}

bool IsTrunkKey(const std::string& key)
{
    auto endsWith = [&](std::string_view end) {
        return key.size() > end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
    };
    return StartsWith(key, "Port_") && (endsWith("_TrunkType") || endsWith("_TrunkGroup"));
}

uint32_t TrunkPass(import570::Context& c, ConfigStream& s)
{
    std::string key, value;
    while (NextKeyLine(s, 21, key, value)) {
        for (int i = 0; i < kFastPorts; ++i) {
            // A port the device lacks belongs to no trunk.
            if (!PortExists(c.server, i)) {
                uint32_t zero32 = 0;
                uint8_t zero8 = 0;
                SetConfigItem570(ITEM_570_TRUNK_TYPE, c.record, &zero32, &i);
                SetConfigItem570(ITEM_570_TRUNK_GROUP, c.record, &zero8, &i);
            }
            const std::string& name = c.names[i];
            std::optional<int32_t> v = ParseDecimalNumber(value.c_str());
            if (key == "Port_" + name + "_TrunkType") {
                if (!v || *v < 0 || *v > 1)
                    return Refused(s, key, 0x40, importErrorBits570);
                uint32_t type = uint32_t(*v);
                SetConfigItem570(ITEM_570_TRUNK_TYPE, c.record, &type, &i);
                break;
            }
            if (key == "Port_" + name + "_TrunkGroup") {
                if (!v || *v < 0 || *v > 4)
                    return Refused(s, key, 0x40, importErrorBits570);
                uint8_t group = uint8_t(*v);
                SetConfigItem570(ITEM_570_TRUNK_GROUP, c.record, &group, &i);
                break;
            }
        }
    }
    if (CheckTrunkTypes570(c.record) || CheckTrunkGroups570(c.record))
        return 0x40;
    return 0;
}

// Ports the second pass may not name: trunks without members, ports the
// device lacks, and trunk members.
uint32_t UnavailablePorts(const import570::Context& c)
{
    uint32_t mask = 0x3C000000;
    for (int i = 0; i < kFastPorts; ++i) {
        uint8_t group = c.record[PortEntry(i, kPortTrunkGroup)];
        if (group) {
            mask |= 1u << i;
            // The byte comes from the device: only Trk1..Trk4 exist, any other
            // group names no trunk.
            if (group <= 4)
                mask &= ~(1u << (25 + group));
        } else if (!PortExists(c.server, i)) {
            mask |= 1u << i;
        }
    }
    return mask;
}

bool HasModelLine(ConfigStream& s)
{
    std::string key, value;
    while (NextKeyLine(s, 40, key, value))
        if (key == "ModelName")
            return true;
    return false;
}

// key is prefix followed by the name of a port.
bool IsPortKey(const import570::Context& c, const std::string& key, std::string_view prefix)
{
    if (!StartsWith(key, prefix))
        return false;
    for (int i = 0; i < kPorts; ++i)
        if (key.compare(prefix.size(), std::string::npos, c.names[i]) == 0)
            return true;
    return false;
}

bool IsDot1xUserKey(const std::string& key)
{
    for (const char* prefix : {"Dot1xDB_User_", "Dot1xDB_Passwd_", "Dot1xDB_Desr_"})
        for (int n = 1; n <= kDot1xUsers; ++n)
            if (key == prefix + std::to_string(n))
                return true;
    return false;
}

// The lists the passes will meet, found before any of them is emptied: the
// trunking lines that the first pass reads, the list lines that the second
// reads (from the model line on), and the begin/end pairs.
import570::HeldLists FindHeldLists(const import570::Context& c, ConfigStream& s)
{
    static constexpr std::string_view kFramed[] = {"IGMPSNOOP", "MMAC", "UMAC", ""};
    std::vector<bool> framed = FramedListPairs(s, kFramed);
    import570::HeldLists held;
    held.igmp = framed[0];
    held.multicast = framed[1];
    held.unicast = framed[2];
    held.dot1xUsers = framed[3];
    bool modelSeen = !c.modelLine;
    std::string header, key, value;
    s.Rewind();
    s.ReadLine(header, kLineMax);
    while (NextKeyLine(s, 40, key, value)) {
        for (int i = 0; i < kFastPorts; ++i)
            held.trunks = held.trunks || key == "Port_" + c.names[i] + "_TrunkType" ||
                          key == "Port_" + c.names[i] + "_TrunkGroup";
        modelSeen = modelSeen || key == "ModelName";
        if (!modelSeen)
            continue;
        held.igmp = held.igmp || key == "IGMPSNOOP";
        held.multicast = held.multicast || key == "MMAC";
        held.unicast = held.unicast || key == "UMAC";
        held.dot1xUsers = held.dot1xUsers || IsDot1xUserKey(key);
        held.vlanLists = held.vlanLists || IsPortKey(c, key, "FrbVid_") || IsPortKey(c, key, "FixVid_");
    }
    return held;
}

// The keys are read from the model line on. A file without one is read whole,
// as its review had no model to check: passing every key over would leave the
// device with the lists emptied and nothing of the file.
uint32_t KeyPass(import570::Context& c, ConfigStream& s)
{
    std::string key, value;
    bool modelSeen = !c.modelLine;
    if (!s.Rewind())
        return 0x400000;
    std::string header;
    s.ReadLine(header, kLineMax);
    while (NextKeyLine(s, 40, key, value)) {
        c.unavailable = UnavailablePorts(c);
        if (key == "ModelName") {
            if (value.compare(0, 7, "ORV-570") != 0)
                return 0x200000;
            modelSeen = true;
            continue;
        }
        if (!modelSeen || IsTrunkKey(key))
            continue;  // the trunk keys were read by the first pass
        bool known = false;
        uint32_t listBits = importErrorBits570;
        if (uint32_t bit = Refused(s, key, import570::ImportKey(c, key, value, known), listBits))
            return bit;
        // Keys match exactly: a key in another letter case is passed over.
        if (!known)
            Trace("configuration file line %zu: \"%.64s\" is no key of a setting; the line is ignored\n",
                  s.lineNumber(), key.c_str());
    }
    return 0;
}

// The password fields and keys are counted up to the first NUL or blank.
size_t KeyLength(const uint8_t* field, size_t max)
{
    size_t n = 0;
    while (n < max && field[n] && field[n] != ' ')
        ++n;
    return n;
}

// The QoS port groups (ports 0..7, 8..15, 16..23, G-1, G-2) that one trunk
// joins must agree on inspect ToS; the trunk takes their value.
uint32_t CheckQosTrunks(uint8_t* r)
{
    static const int kGroupFirstPort[5] = {0, 8, 16, 24, 25};
    auto groupOf = [](int port) { return port < 24 ? port / 8 : port - 21; };
    for (int t = 1; t <= 4; ++t) {
        int value = -1;
        for (int i = 0; i < kFastPorts; ++i) {
            if (r[PortEntry(i, kPortTrunkGroup)] != t)
                continue;
            int v = r[kPortQosFlags + kGroupFirstPort[groupOf(i)]] & 1;
            if (value >= 0 && v != value)
                return 0x200;
            value = v;
        }
        if (value >= 0)
            r[kPortQosFlags + 25 + t] = uint8_t((r[kPortQosFlags + 25 + t] & ~1) | value);
    }
    return 0;
}

uint32_t EndChecks(import570::Context& c)
{
    uint8_t* r = c.record;
    const uint8_t* before = c.snapshot.data();
    if (le32(r, kSystemFlags) & 3) {
        // DHCP or BOOTP: the device's own address settings stay.
        std::memcpy(r + kIpAddress, before + kIpAddress, 12);
    } else if (net32(r, kIpAddress) == 0 || net32(r, kNetmask) == 0) {
        return 0x10;
    }
    uint32_t enable = le32(r, kRelayEventEnable), select = le32(r, kRelayEventSelect);
    for (uint32_t pair : {0xC0u, 0x300u})
        if ((enable & pair) == pair && ((select & pair) == pair || (select & pair) == 0))
            return 0x20000;
    if (CheckStpTimers570(le16(r, kForwardDelay), le16(r, kMaxAge), le16(r, kHelloTime)) < 0)
        return 0x80;
    // Two ring or coupling ports on one port conflict; 0 is "no port" and does not.
    const uint8_t ring[4] = {r[kRingPort1], r[kRingPort2], r[kControlPort], r[kCouplingPort]};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (ring[a] && ring[a] == ring[b])
                return 0x80;
    if (r[kSnmpVersion] == 5 || r[kSnmpVersion] == 4) {
        uint8_t encrypt = r[kSnmpEncryptFlags];
        if (r[kAdminAuthType] && (KeyLength(r + kAdminPassword, 16) < 8 ||
                                  ((encrypt & 0x0F) == 1 && KeyLength(r + kAdminEncryptKey, 40) < 8)))
            return 0x800000;
        if (r[kUserAuthType] && (KeyLength(r + kUserPassword, 16) < 8 ||
                                 ((encrypt >> 4) == 1 && KeyLength(r + kUserEncryptKey, 40) < 8)))
            return 0x800000;
    }
    if (le32(r, kAccessIpEnable) == 1) {
        bool any = false;
        for (int k = 0; k < kAccessEntries; ++k)
            any = any || (net32(r, kAccessIp + 4 * k) != 0 && net32(r, kAccessMask + 4 * k) != 0);
        if (!any)
            return 0x4;
    }
    return CheckQosTrunks(r);
}

// The VLAN table was built anew from the file's lines: what they do not give
// is put back as the device had it. The VLAN of a PVID or management VID that
// the file does not set stays, and so does each list that the file has no line
// for of a port that is a VLAN trunk port and was one on the device (a held
// port takes no lists), less what the file gave the port.
void KeepDeviceVlans(import570::Context& c)
{
    if (!c.held.vlanLists)
        return;
    uint8_t* r = c.record;
    const uint8_t* device = c.snapshot.data();
    if (!c.sysVidRead)
        FindOrAddVlan570(le16(r, kManagementVid), r);
    constexpr uint32_t kAccess = 0x1000;
    for (int i = 0; i < kPorts; ++i) {
        int pvid = int(le32(r, kPortVlan + 4 * i) & 0x0FFF);
        if (!c.pvidRead[i])
            FindOrAddVlan570(uint16_t(pvid), r);
        if (import570::IsHeldPort(r, i) || (le32(r, kPortVlan + 4 * i) & kAccess) ||
            (le32(device, kPortVlan + 4 * i) & kAccess))
            continue;
        if (!c.forbiddenRead[i]) {
            std::string kept = VidListWithout(ForbiddenVidListText570(i, device), {FixedVidListText570(i, r)}, pvid);
            SetForbiddenVids570(i, 1, kept.c_str(), r);
        }
        if (!c.fixedRead[i]) {
            std::string kept = VidListWithout(FixedVidListText570(i, device), {ForbiddenVidListText570(i, r)}, pvid);
            SetFixedVids570(i, 1, kept.c_str(), r);
        }
    }
}

uint32_t Import(import570::Context& c, ConfigStream& s)
{
    // The file's lists replace the device's: only a whole file may empty them,
    // and only those it holds.
    if (uint32_t error = WholeConfigFileError(s))
        return error;
    c.modelLine = HasModelLine(s);
    c.held = FindHeldLists(c, s);
    ClearLists(c.record, c.held);
    std::string line;
    if (!s.Rewind() || !s.ReadLine(line, kLineMax) || line.empty() || line[0] != '[' ||
        !StartsWith(line, LessLast(kConfigFileHeader)))
        return 0x400000;
    if (uint32_t bit = TrunkPass(c, s))
        return bit;
    if (!s.Rewind())
        return 0x400000;
    if (uint32_t bit = KeyPass(c, s))
        return bit;
    KeepDeviceVlans(c);
    return EndChecks(c);
}

}  // namespace

uint32_t ImportConfig570(ServerInfo& server, uint8_t* record, ConfigStream& stream, ChangedGroupMask&)
{
    importErrorBits570 = 0;
    import570::Context c(server, record);
    c.snapshot.assign(record, record + kConfig570Size);
    for (int i = 0; i < kPorts; ++i)
        c.names[i] = PortName570(i);
    importErrorBits570 |= Import(c, stream);
    return importErrorBits570;
}
