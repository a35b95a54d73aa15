#include "config/orv570/Config570.h"

#include <cstdio>
#include <cstring>

#include "config/FieldCopies.h"
#include "config/ValueParse.h"
#include "config/orv570/Ports570.h"
#include "config/orv570/Record570.h"

using namespace rec570;

static_assert(kSize == kConfig570Size);
static_assert(kMulticastMode + 4 * kPorts + 4 == kSize, "the record ends after the multicast modes");
static_assert(VlanEntry(kVlanEntries) == kMulticastTable, "VLAN and multicast tables touch");

namespace {

// Bits of the flag word at 0x18.
constexpr uint32_t kFlagDhcp = 0x01, kFlagBootp = 0x02, kFlagFastRecovery = 0x04;
constexpr uint32_t kFlagWebOff = 0x10, kFlagTelnetOff = 0x20, kFlagResetOff = 0x40;
constexpr uint32_t kFlagCfOperation = 0x80, kFlagCfConfig = 0x100, kFlagCfFirmware = 0x200;

void PutU8(void* out, uint32_t v) { *static_cast<uint8_t*>(out) = uint8_t(v); }
void PutU16(void* out, uint32_t v)
{
    uint16_t x = uint16_t(v);
    std::memcpy(out, &x, 2);
}
void PutU32(void* out, uint32_t v) { std::memcpy(out, &v, 4); }
uint8_t InU8(const void* in) { return *static_cast<const uint8_t*>(in); }
uint16_t InU16(const void* in)
{
    uint16_t v;
    std::memcpy(&v, in, 2);
    return v;
}
uint32_t InU32(const void* in)
{
    uint32_t v;
    std::memcpy(&v, in, 4);
    return v;
}
const char* InText(const void* in) { return static_cast<const char*>(in); }

void SetBits32(uint8_t* r, int at, uint32_t bits, bool on)
{
    uint32_t v = le32(r, at);
    putLe32(r, at, on ? v | bits : v & ~bits);
}
void SetBits8(uint8_t* r, int at, uint8_t bits, bool on)
{
    r[at] = on ? uint8_t(r[at] | bits) : uint8_t(r[at] & ~bits);
}

// A text item: the field's offset, its width and the characters it keeps.
struct TextField {
    int offset, size, limit;
};

bool TextItem(ConfigItemId id, int index, TextField& f)
{
    switch (id) {
    case ITEM_ETH_NAME: f = {kSwitchName, 40, 30}; return true;
    case ITEM_ETH_SYSDESCR: f = {kSysDescr, 40, 30}; return true;
    case ITEM_ETH_CONTACT: f = {kContact, 40, 30}; return true;
    case ITEM_ETH_WARN_SMTPSrv: f = {kSmtpServer, 40, 30}; return true;
    case ITEM_ETH_WARN_SMTP_UNAME: f = {kSmtpAccount, 46, 45}; return true;
    case ITEM_ETH_WARN_SMTP_PASSWD: f = {kSmtpPassword, 46, 45}; return true;
    case ITEM_ETH_LOCATION: f = {kLocation, 81, 80}; return true;
    case ITEM_ETH_DTIME_SRV1: f = {kTimeServer1, 40, 30}; return true;
    case ITEM_ETH_DTIME_SRV2: f = {kTimeServer2, 40, 30}; return true;
    case ITEM_570_READ_COMMUNITY: f = {kReadCommunity, 32, 30}; return true;
    case ITEM_570_WRITE_COMMUNITY: f = {kWriteCommunity, 32, 30}; return true;
    case ITEM_570_ADMIN_ENCRYPT_KEY: f = {kAdminEncryptKey, 40, 30}; return true;
    case ITEM_570_USER_ENCRYPT_KEY: f = {kUserEncryptKey, 40, 30}; return true;
    case ITEM_570_TRAP_SERVER: f = {kTrapServer, 40, 30}; return true;
    case ITEM_570_TRAP_COMMUNITY: f = {kTrapCommunity, 32, 30}; return true;
    case ITEM_570_RADIUS_SERVER: f = {kRadiusServer, 40, 30}; return true;
    case ITEM_570_RADIUS_KEY: f = {kRadiusKey, 40, 30}; return true;
    case ITEM_570_MAIL_ADDRESS:
        if (index < 0 || index > 3)
            return false;
        f = {kMailAddress + 40 * index, 40, 30};
        return true;
    case ITEM_570_DOT1X_USER:
    case ITEM_570_DOT1X_PASSWORD:
    case ITEM_570_DOT1X_DESCRIPTION: {
        if (index < 0 || index >= kDot1xUsers)
            return false;
        int entry = kDot1xUserTable + kDot1xUserSize * index;
        if (id == ITEM_570_DOT1X_USER)
            f = {entry, 40, 30};
        else if (id == ITEM_570_DOT1X_PASSWORD)
            f = {entry + kDot1xUserPassword, 20, 16};
        else
            f = {entry + kDot1xUserDescription, 40, 30};
        return true;
    }
    default:
        return false;
    }
}

// A byte item without conversion: its offset for the index, or -1.
int ByteItem(ConfigItemId id, int index)
{
    bool port = index >= 0 && index < kPorts;
    bool fast = index >= 0 && index < kFastPorts;
    switch (id) {
    case ITEM_ETH_MIRROR_PORT: return kMirrorPort;
    case ITEM_ETH_TARGET_PORT: return kMonitoredPort;
    case ITEM_ETH_MIRROR_DIR: return kWatchDirection;
    case ITEM_ETH_DTIME_TZONE: return kTimeZone;
    case ITEM_QOS_SCHEDULE: return kQosMechanism;
    case ITEM_ETH_REDUN_PORT1: return kRingPort1;
    case ITEM_ETH_REDUN_PORT2: return kRingPort2;
    case ITEM_570_CONTROL_PORT: return kControlPort;
    case ITEM_570_COUPLING: return kCouplingEnable;
    case ITEM_570_COUPLING_PORT: return kCouplingPort;
    case ITEM_570_STP_ENABLE: return port ? kStpEnable + index : -1;
    case ITEM_570_STP_PRIORITY: return port ? kStpPortPriority + index : -1;
    case ITEM_570_PORT_PRIORITY: return port ? kPortPriority + index : -1;
    case ITEM_570_COS_MAP: return index >= 0 && index < 8 ? kCosMap + index : -1;
    case ITEM_570_TOS_MAP: return index >= 0 && index < 64 ? kTosMap + index : -1;
    case ITEM_570_RATE_LIMIT: return fast ? kRateLimit + 4 * index : -1;
    case ITEM_570_DOT1X_DATABASE: return kDot1xDatabase;
    case ITEM_570_DOT1X_REAUTH: return kDot1xReAuth;
    case ITEM_570_DOT1X_PORT_ENABLE: return fast ? kDot1xPortEnable + 4 * index : -1;
    case ITEM_570_MAIL_PORT_EVENTS: return port ? kMailPortEvents + index : -1;
    default: return -1;
    }
}

// A u16 or u32 item without conversion: its offset for the index (and width), or -1.
int WordItem(ConfigItemId id, int index, int& width)
{
    bool port = index >= 0 && index < kPorts;
    width = 4;
    switch (id) {
    case ITEM_ETH_IPADDR: return kIpAddress;
    case ITEM_ETH_IPMASK: return kNetmask;
    case ITEM_ETH_GATEWAY: return kGateway;
    case ITEM_ETH_DNSSIP: return kDns1;
    case ITEM_ETH_DNSSIP1: return kDns2;
    case ITEM_ETH_WARN_SFLAG: return kMailSystemEvents;
    case ITEM_GRANTIP_INUSED: return kAccessIpEnable;
    case ITEM_ETH_DTIME_PERIOD: return kTimeQueryPeriod;
    case ITEM_570_STP_COST: return port ? kStpCost + 4 * index : -1;
    case ITEM_570_DEVICE_IP: return port ? kDeviceIpTable + kDeviceIpEntrySize * index : -1;
    }
    width = 2;
    switch (id) {
    case ITEM_570_BRIDGE_PRIORITY: return kBridgePriority;
    case ITEM_570_IGMP_QUERY_PERIOD: return kIgmpQueryPeriod;
    case ITEM_570_RADIUS_PORT: return kRadiusPort;
    case ITEM_570_DOT1X_REAUTH_PERIOD: return kDot1xReAuthPeriod;
    default: return -1;
    }
}

// Addresses keep their network byte order in and out.
bool IsAddressItem(ConfigItemId id)
{
    switch (id) {
    case ITEM_ETH_IPADDR: case ITEM_ETH_IPMASK: case ITEM_ETH_GATEWAY: case ITEM_ETH_DNSSIP:
    case ITEM_ETH_DNSSIP1: case ITEM_570_DEVICE_IP:
        return true;
    default:
        return false;
    }
}

int HundredthsItem(ConfigItemId id)
{
    switch (id) {
    case ITEM_ETH_SPAN_HELLO_TIME: return kHelloTime;
    case ITEM_ETH_SPAN_MAX_AGE: return kMaxAge;
    case ITEM_ETH_SPAN_FD_DELAY: return kForwardDelay;
    default: return -1;
    }
}

// The flag-word bit of a plain 0/1 item, set = 1.
uint32_t SystemFlagBit(ConfigItemId id)
{
    switch (id) {
    case ITEM_570_CF_OPERATION: return kFlagCfOperation;
    case ITEM_570_CF_CONFIG: return kFlagCfConfig;
    case ITEM_570_CF_FIRMWARE: return kFlagCfFirmware;
    default: return 0;
    }
}

// Relay events 860..865 use bits 4..9 of the enable and select words.
uint32_t RelayEventBit(ConfigItemId id) { return 1u << (4 + (id - ITEM_570_RELAY_POWER1)); }

bool IsPortItem(ConfigItemId id)
{
    switch (id) {
    case ITEM_570_PORT_ENABLE: case ITEM_570_PORT_SPEED: case ITEM_570_PORT_FDX:
    case ITEM_570_PORT_MDI: case ITEM_570_TRUNK_TYPE: case ITEM_570_TRUNK_GROUP:
    case ITEM_570_INSPECT_COS: case ITEM_570_VLAN_ACCESS: case ITEM_570_VLAN_PVID:
    case ITEM_570_FORBIDDEN_VIDS: case ITEM_570_FIXED_VIDS: case ITEM_570_GMRP_ENABLE:
    case ITEM_570_MULTICAST_MODE: case ITEM_570_MAIL_THRESHOLD: case ITEM_570_MAIL_DURATION:
    case ITEM_570_RELAY_PORT_LINK: case ITEM_570_RELAY_PORT_TRAFFIC: case ITEM_570_RELAY_THRESHOLD:
    case ITEM_570_RELAY_DURATION:
        return true;
    default:
        return false;
    }
}

}  // namespace

int32_t ConfigSize570() { return kConfig570Size; }

void GetConfigItem570At(ConfigItemId id, int index, const uint8_t* r, void* out)
{
    TextField text;
    if (TextItem(id, index, text)) {
        CopyTextOut570(static_cast<char*>(out), r + text.offset,
                       id == ITEM_ETH_DTIME_SRV1 || id == ITEM_ETH_DTIME_SRV2 ? text.size : text.limit);
        return;
    }
    if (int at = ByteItem(id, index); at >= 0)
        return PutU8(out, r[at]);
    int width;
    if (int at = WordItem(id, index, width); at >= 0) {
        if (width == 2)
            return PutU16(out, le16(r, at));
        return PutU32(out, IsAddressItem(id) ? net32(r, at) : le32(r, at));
    }
    if (int at = HundredthsItem(id); at >= 0)
        return PutU16(out, uint16_t(le16(r, at) / 100));
    if (uint32_t bit = SystemFlagBit(id))
        return PutU8(out, (le32(r, kSystemFlags) & bit) ? 1 : 0);
    if (IsPortItem(id) && (index < 0 || index >= kPorts))
        return;

    uint32_t flags = le32(r, kSystemFlags);
    uint8_t mode = index >= 0 && index < kPorts ? r[PortEntry(index, kPortModeBits)] : 0;
    switch (id) {
    case ITEM_570_ADDRESS_MODE:
        return PutU8(out, (flags & kFlagDhcp) ? 1 : (flags & kFlagBootp) ? 2 : 0);
    case ITEM_570_PASSWORD:
        if (index == 0 || index == 1)
            CopyTrimmed16(static_cast<char*>(out), r + (index ? kAdminPassword : kUserPassword));
        return;
    case ITEM_ETH_REDUN_PROTOCOL: return PutU8(out, (le32(r, kRedundancyFlags) >> 1) & 1);
    case ITEM_ETH_REDUN_MASTER: return PutU8(out, (le32(r, kRedundancyFlags) >> 4) & 1);
    case ITEM_IGMPSNOOP_ENABLE: return PutU8(out, le16(r, kIgmpFlags) >> 15);
    case ITEM_VLAN_SYS_VID: return PutU16(out, le16(r, kManagementVid));
    case ITEM_ETH_FLAG_WEB350: return PutU32(out, (flags & kFlagWebOff) ? 0 : 1);
    case ITEM_ETH_FLAG_TELNET350: return PutU32(out, (flags & kFlagTelnetOff) ? 0 : 1);
    case ITEM_SNMP_VERSION:
        switch (r[kSnmpVersion]) {
        case 5: return PutU8(out, 0);
        case 3: return PutU8(out, 1);
        case 4: return PutU8(out, 2);
        }
        return;
    case ITEM_SNMP_V3AADEE: case ITEM_SNMP_V3UADEE: {
        // Only the nibbles 0 and 1 have a value; any other reads as nothing.
        unsigned nibble = id == ITEM_SNMP_V3AADEE ? r[kSnmpEncryptFlags] & 0x0F : r[kSnmpEncryptFlags] >> 4;
        if (nibble <= 1)
            PutU8(out, nibble);
        return;
    }
    case ITEM_570_RESET_PASSWORD: return PutU8(out, (flags & kFlagResetOff) ? 0 : 1);
    case ITEM_570_ACCESS_IP: {
        if (index < 0 || index >= kAccessEntries)
            return;
        char* t = static_cast<char*>(out);
        t[0] = 0;
        uint32_t address = net32(r, kAccessIp + 4 * index);
        if (address != 0)
            std::sprintf(t, "%s/%s", FormatAddress(address).c_str(),
                         FormatAddress(net32(r, kAccessMask + 4 * index)).c_str());
        return;
    }
    case ITEM_570_PORT_ENABLE: return PutU8(out, r[PortEntry(index, kPortDisabled)] == 1 ? 0 : 1);
    case ITEM_570_PORT_SPEED: return PutU8(out, r[PortEntry(index, kPortSpeed)]);
    case ITEM_570_PORT_FDX: return PutU8(out, (mode >> 2) & 1);
    case ITEM_570_PORT_MDI: return PutU8(out, mode & 3);
    case ITEM_570_TRUNK_TYPE: {
        // The type is kept on the trunk's own entry; a port in no group reads G-2's.
        int trunk = 25 + r[PortEntry(index, kPortTrunkGroup)];
        return PutU8(out, trunk < kPorts ? (r[PortEntry(trunk, kPortModeBits)] >> 3) & 1 : 0);
    }
    case ITEM_570_TRUNK_GROUP: return PutU8(out, r[PortEntry(index, kPortTrunkGroup)]);
    case ITEM_570_ADMIN_AUTH_TYPE: return PutU8(out, r[kAdminAuthType]);
    case ITEM_570_USER_AUTH_TYPE: return PutU8(out, r[kUserAuthType]);
    case ITEM_570_INSPECT_TOS_GROUP:
        if (index < 0 || index > 4)
            return;
        return PutU8(out, r[kPortQosFlags + (index < 3 ? 8 * index : 21 + index)] & 1);
    case ITEM_570_INSPECT_COS: return PutU8(out, (r[kPortQosFlags + index] >> 1) & 1);
    case ITEM_570_VLAN_ACCESS: return PutU16(out, (le32(r, kPortVlan + 4 * index) >> 12) & 1);
    case ITEM_570_VLAN_PVID: return PutU16(out, le32(r, kPortVlan + 4 * index) & 0xFFF);
    case ITEM_570_FORBIDDEN_VIDS:
        std::strcpy(static_cast<char*>(out), ForbiddenVidListText570(index, r).c_str());
        return;
    case ITEM_570_FIXED_VIDS:
        std::strcpy(static_cast<char*>(out), FixedVidListText570(index, r).c_str());
        return;
    case ITEM_570_GMRP_ENABLE: return PutU8(out, r[kGmrpEnable + 4 * index] == 1 ? 1 : 0);
    case ITEM_570_MULTICAST_MODE: return PutU8(out, r[kMulticastMode + 4 * index]);
    case ITEM_570_STORM_PROTECTION: return PutU8(out, (le32(r, kStormFlags) & 3) ? 1 : 0);
    case ITEM_570_STORM_MULTICAST: return PutU8(out, (le32(r, kStormFlags) >> 2) & 1);
    case ITEM_570_MAIL_THRESHOLD: return PutU32(out, Low16Of570(le32(r, kMailPortTraffic + 4 * index)));
    case ITEM_570_MAIL_DURATION: return PutU32(out, High16Of570(le32(r, kMailPortTraffic + 4 * index)));
    case ITEM_570_RELAY1_OVERRIDE: return PutU32(out, le32(r, kRelayEventEnable) & 1);
    case ITEM_570_RELAY2_OVERRIDE: return PutU32(out, (le32(r, kRelayEventEnable) >> 1) & 1);
    case ITEM_570_RELAY_POWER1: case ITEM_570_RELAY_POWER2: case ITEM_570_RELAY_DI1_N2F:
    case ITEM_570_RELAY_DI1_F2N: case ITEM_570_RELAY_DI2_N2F: case ITEM_570_RELAY_DI2_F2N: {
        uint32_t bit = RelayEventBit(id);
        if (!(le32(r, kRelayEventEnable) & bit))
            return PutU32(out, 0);
        return PutU32(out, (le32(r, kRelayEventSelect) & bit) ? 2 : 1);
    }
    case ITEM_570_RELAY_PORT_LINK: {
        uint8_t en = r[kRelayPortEnable + index], sel = r[kRelayPortSelect + index];
        return PutU8(out, (en & 1) ? 1 + (sel & 1) : (en & 2) ? 3 + ((sel >> 1) & 1) : 0);
    }
    case ITEM_570_RELAY_PORT_TRAFFIC: {
        uint8_t en = r[kRelayPortEnable + index], sel = r[kRelayPortSelect + index];
        return PutU8(out, (en & 4) ? 1 + ((sel >> 2) & 1) : 0);
    }
    case ITEM_570_RELAY_THRESHOLD: return PutU32(out, Low16Of570(le32(r, kRelayPortTraffic + 4 * index)));
    case ITEM_570_RELAY_DURATION: return PutU32(out, High16Of570(le32(r, kRelayPortTraffic + 4 * index)));
    case ITEM_570_FAST_RECOVERY: return PutU32(out, (flags & kFlagFastRecovery) ? 1 : 0);
    default: return;
    }
}

void GetConfigItem570(ConfigItemId id, const uint8_t* record, void* out, const int*)
{
    GetConfigItem570At(id, 0, record, out);
}

void SetConfigItem570(ConfigItemId id, uint8_t* r, const void* in, const int* indexPointer)
{
    const int index = indexPointer ? *indexPointer : 0;
    TextField text;
    if (TextItem(id, index, text)) {
        CopyTextIn570(r + text.offset, InText(in), text.size, text.limit);
        if (id == ITEM_570_DOT1X_USER)
            r[kDot1xUserTable + kDot1xUserSize * index + kDot1xUserInUse] = 1;
        return;
    }
    if (int at = ByteItem(id, index); at >= 0) {
        r[at] = InU8(in);
        return;
    }
    int width;
    if (int at = WordItem(id, index, width); at >= 0) {
        if (width == 2)
            putLe16(r, at, InU16(in));
        else if (IsAddressItem(id))
            putNet32(r, at, InU32(in));
        else
            putLe32(r, at, InU32(in));
        return;
    }
    if (int at = HundredthsItem(id); at >= 0) {
        putLe16(r, at, uint16_t(InU16(in) * 100));
        return;
    }
    if (uint32_t bit = SystemFlagBit(id)) {
        if (InU8(in) <= 1)
            SetBits32(r, kSystemFlags, bit, InU8(in) == 1);
        return;
    }
    if (IsPortItem(id) && (index < 0 || index >= kPorts))
        return;

    switch (id) {
    case ITEM_570_ADDRESS_MODE: {
        uint32_t mode = InU32(in);
        if (mode <= 2) {
            SetBits32(r, kSystemFlags, kFlagDhcp | kFlagBootp, false);
            SetBits32(r, kSystemFlags, mode == 1 ? kFlagDhcp : mode == 2 ? kFlagBootp : 0, true);
        }
        return;
    }
    case ITEM_570_PASSWORD:
        if (index == 0 || index == 1)
            CopyPassword570(r + (index ? kAdminPassword : kUserPassword), InText(in));
        return;
    case ITEM_ETH_REDUN_PROTOCOL:
    case ITEM_ETH_REDUN_MASTER:
        if (InU32(in) <= 1)
            SetBits32(r, kRedundancyFlags, id == ITEM_ETH_REDUN_PROTOCOL ? 0x02 : 0x10, InU32(in) == 1);
        return;
    case ITEM_IGMPSNOOP_ENABLE:
        putLe16(r, kIgmpFlags, uint16_t(InU8(in) ? le16(r, kIgmpFlags) | 0x8000 : le16(r, kIgmpFlags) & 0x7FFF));
        return;
    case ITEM_VLAN_SYS_VID:
        putLe16(r, kManagementVid, InU16(in));
        FindOrAddVlan570(InU16(in), r);
        return;
    case ITEM_SNMP_VERSION: {
        static const uint8_t kStored[] = {5, 3, 4};
        if (InU8(in) <= 2)
            r[kSnmpVersion] = kStored[InU8(in)];
        return;
    }
    case ITEM_SNMP_V3AADEE:
        if (InU8(in) <= 1)
            r[kSnmpEncryptFlags] = uint8_t((r[kSnmpEncryptFlags] & 0xF0) | InU8(in));
        return;
    case ITEM_SNMP_V3UADEE:
        if (InU8(in) <= 1)
            r[kSnmpEncryptFlags] = uint8_t((r[kSnmpEncryptFlags] & 0x0F) | (InU8(in) << 4));
        return;
    case ITEM_570_RESET_PASSWORD:
        if (InU8(in) <= 1)
            SetBits32(r, kSystemFlags, kFlagResetOff, InU8(in) == 0);
        return;
    case ITEM_570_WEB_CONFIG: SetBits32(r, kSystemFlags, kFlagWebOff, InU8(in) == 0); return;
    case ITEM_570_TELNET_CONSOLE: SetBits32(r, kSystemFlags, kFlagTelnetOff, InU8(in) == 0); return;
    case ITEM_570_FAST_RECOVERY: SetBits32(r, kSystemFlags, kFlagFastRecovery, InU32(in) == 1); return;
    case ITEM_570_ACCESS_IP:
    case ITEM_570_ACCESS_MASK:
        if (index >= 0 && index < kAccessEntries)
            putNet32(r, (id == ITEM_570_ACCESS_IP ? kAccessIp : kAccessMask) + 4 * index, InU32(in));
        return;
    case ITEM_570_PORT_ENABLE: r[PortEntry(index, kPortDisabled)] = InU32(in) == 1 ? 0 : 1; return;
    case ITEM_570_PORT_SPEED:
        if (InU32(in) <= 6)
            r[PortEntry(index, kPortSpeed)] = uint8_t(InU32(in));
        return;
    case ITEM_570_PORT_FDX: SetBits8(r, PortEntry(index, kPortModeBits), 0x04, InU32(in) == 1); return;
    case ITEM_570_PORT_MDI: {
        uint32_t type = InU32(in);
        if (type <= 2)
            r[PortEntry(index, kPortModeBits)] = uint8_t((r[PortEntry(index, kPortModeBits)] & ~3) | type);
        return;
    }
    case ITEM_570_TRUNK_TYPE: SetBits8(r, PortEntry(index, kPortModeBits), 0x08, InU32(in) == 1); return;
    case ITEM_570_TRUNK_GROUP: {
        // Only Trk1..Trk4 exist; a larger group would reach past the port table.
        uint8_t group = InU8(in);
        if (group > 4)
            return;
        r[PortEntry(index, kPortTrunkGroup)] = group;
        if (group)
            r[PortEntry(25 + group, kPortDisabled)] = 0;
        return;
    }
    case ITEM_570_ADMIN_AUTH_TYPE:
    case ITEM_570_USER_AUTH_TYPE:
        if (InU8(in) <= 2)
            r[id == ITEM_570_ADMIN_AUTH_TYPE ? kAdminAuthType : kUserAuthType] = InU8(in);
        return;
    case ITEM_570_INSPECT_TOS_GROUP:
        if (index >= 0 && index < 3)
            for (int p = 8 * index; p < 8 * index + 8; ++p)
                SetBits8(r, kPortQosFlags + p, 0x01, InU8(in) != 0);
        else if (index == 3 || index == 4)
            SetBits8(r, kPortQosFlags + 21 + index, 0x01, InU8(in) != 0);
        return;
    case ITEM_570_INSPECT_COS: SetBits8(r, kPortQosFlags + index, 0x02, InU8(in) != 0); return;
    case ITEM_570_VLAN_ACCESS: SetBits32(r, kPortVlan + 4 * index, 0x1000, InU16(in) != 0); return;
    case ITEM_570_VLAN_PVID: {
        uint16_t pvid = InU16(in) & 0xFFF;
        putLe32(r, kPortVlan + 4 * index, (le32(r, kPortVlan + 4 * index) & ~0xFFFu) | pvid);
        FindOrAddVlan570(pvid, r);
        return;
    }
    case ITEM_570_FORBIDDEN_VIDS: SetForbiddenVids570(index, vlanTrunkPort570[index], InText(in), r); return;
    case ITEM_570_FIXED_VIDS: SetFixedVids570(index, vlanTrunkPort570[index], InText(in), r); return;
    case ITEM_570_GMRP_ENABLE: r[kGmrpEnable + 4 * index] = InU8(in) == 1 ? 1 : 0; return;
    case ITEM_570_MULTICAST_MODE:
        if (InU8(in) >= 1 && InU8(in) <= 3)
            r[kMulticastMode + 4 * index] = InU8(in);
        return;
    case ITEM_570_STORM_PROTECTION: SetBits32(r, kStormFlags, 0x03, InU8(in) == 1); return;
    case ITEM_570_STORM_MULTICAST: SetBits32(r, kStormFlags, 0x04, InU8(in) == 1); return;
    case ITEM_570_MAIL_THRESHOLD:
        putLe32(r, kMailPortTraffic + 4 * index, StoreLow16570(le32(r, kMailPortTraffic + 4 * index), InU32(in)));
        return;
    case ITEM_570_MAIL_DURATION:
        putLe32(r, kMailPortTraffic + 4 * index, StoreHigh16570(le32(r, kMailPortTraffic + 4 * index), InU32(in)));
        return;
    case ITEM_570_RELAY1_OVERRIDE:
    case ITEM_570_RELAY2_OVERRIDE:
        if (InU8(in) <= 1)
            SetBits32(r, kRelayEventEnable, id == ITEM_570_RELAY1_OVERRIDE ? 1 : 2, InU8(in) == 1);
        return;
    case ITEM_570_RELAY_POWER1: case ITEM_570_RELAY_POWER2: case ITEM_570_RELAY_DI1_N2F:
    case ITEM_570_RELAY_DI1_F2N: case ITEM_570_RELAY_DI2_N2F: case ITEM_570_RELAY_DI2_F2N: {
        uint8_t v = InU8(in);
        if (v > 2)
            return;
        SetBits32(r, kRelayEventEnable, RelayEventBit(id), v != 0);
        SetBits32(r, kRelayEventSelect, RelayEventBit(id), v == 2);
        return;
    }
    case ITEM_570_RELAY_PORT_LINK: {
        uint8_t v = InU8(in);
        if (v > 4)
            return;
        uint8_t bit = v == 0 ? 0 : v <= 2 ? 1 : 2;
        SetBits8(r, kRelayPortEnable + index, 0x03, false);
        SetBits8(r, kRelayPortSelect + index, 0x03, false);
        SetBits8(r, kRelayPortEnable + index, bit, true);
        SetBits8(r, kRelayPortSelect + index, bit, v == 2 || v == 4);
        return;
    }
    case ITEM_570_RELAY_PORT_TRAFFIC: {
        uint8_t v = InU8(in);
        if (v > 2)
            return;
        SetBits8(r, kRelayPortEnable + index, 0x04, v != 0);
        SetBits8(r, kRelayPortSelect + index, 0x04, v == 2);
        return;
    }
    case ITEM_570_RELAY_THRESHOLD:
        putLe32(r, kRelayPortTraffic + 4 * index, StoreLow16570(le32(r, kRelayPortTraffic + 4 * index), InU32(in)));
        return;
    case ITEM_570_RELAY_DURATION:
        putLe32(r, kRelayPortTraffic + 4 * index, StoreHigh16570(le32(r, kRelayPortTraffic + 4 * index), InU32(in)));
        return;
    default:
        return;
    }
}
