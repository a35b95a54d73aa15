// The final check of an import into a row-1 record: the rules that span several
// fields, the repairs, and the reset of what port trunking overrides.
#include <cstring>

#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Record.h"

using namespace r350v111;

char PasswordCopy350v111[17] = {};

namespace {

constexpr uint32_t kErrNetwork = 0x10;
constexpr uint32_t kErrTrunking = 0x40;
constexpr uint32_t kErrRedundancy = 0x80;
constexpr uint32_t kErrStaticMulticast = 0x1000;
constexpr uint32_t kErrRelay = 0x20000;
constexpr uint32_t kErrDeviceIp = 0x80000;
constexpr uint32_t kErrSnmp = 0x800000;

uint8_t TrunkGroup(const uint8_t* r, int p) { return r[PortEntry(p) + kPortTrunkGroup]; }
uint8_t Speed(const uint8_t* r, int p) { return r[PortEntry(p) + kPortSpeed]; }
bool IsTrunkMember(const uint8_t* r, int p) { return TrunkGroup(r, p) >= 1 && TrunkGroup(r, p) <= 4; }

// Trunk t (8..11) has at least one member port.
bool TrunkInUse(const uint8_t* r, int t)
{
    for (int p = 0; p < kPorts; ++p)
        if (TrunkGroup(r, p) == t - 7)
            return true;
    return false;
}

bool IsClass100(uint8_t speed) { return speed == 1 || speed == 2; }
bool IsClass10(uint8_t speed) { return speed == 3 || speed == 4; }

// Characters before the first NUL or blank, at most max.
size_t KeyLength(const uint8_t* text, size_t max)
{
    size_t n = 0;
    while (n < max && text[n] != 0 && text[n] != ' ')
        ++n;
    return n;
}

// Step 8: SNMPv3 authentication needs passwords and keys of eight characters.
bool SnmpKeysSound(const uint8_t* r)
{
    uint8_t version = r[kSnmpVersion];
    if (version != 5 && version != 4)
        return true;
    uint8_t privacy = r[kSnmpPrivacyFlags];
    if (r[kSnmpAdminAuth] != 0) {
        if (KeyLength(reinterpret_cast<const uint8_t*>(PasswordCopy350v111), 16) < 8)
            return false;
        if ((privacy & 0x0F) == 1 && KeyLength(r + kSnmpAdminKey, 40) < 8)
            return false;
    }
    if (r[kSnmpUserAuth] != 0) {
        if (KeyLength(r + kUserPassword, 16) < 8)
            return false;
        if ((privacy >> 4) == 1 && KeyLength(r + kSnmpUserKey, 40) < 8)
            return false;
    }
    return true;
}

// Step 10: what port trunking overrides goes back to the factory settings.
void ResetTrunkOverrides(uint8_t* r)
{
    std::memset(r + kPortLock, 0, kPorts);
    for (int i = 0; i < kStaticUnicastEntries; ++i)
        r[StaticUnicastEntry(i)] = 0;
    r[kMirrorPort] = 0;
    r[kMirroredPort] = 0;
    r[kWatchDirection] = 2;
    putLe16(r, kManagementVid, 1);
    for (int p = 0; p < kPorts; ++p) {
        uint32_t w = le32(r, kVlanPort + 4 * p);
        putLe32(r, kVlanPort + 4 * p, (w & ~0x3FFFu) | 0x1000 | 1);
    }
    for (int e = 0; e < kVlanEntries; ++e) {
        putLe16(r, VlanEntry(e), le16(r, VlanEntry(e)) & 0x7000);
        putLe32(r, VlanEntry(e) + kVlanMembers, 0);
    }
    putLe16(r, VlanEntry(0), le16(r, VlanEntry(0)) | kVlanInUse | 1);
    int first = -1;
    for (int i = 0; i < kIgmpEntries && first < 0; ++i)
        if ((le16(r, IgmpEntry(i)) & kVidMask) == 1)
            first = i;
    if (first < 0)
        return;
    for (int i = first + 1; i < kIgmpEntries; ++i) {
        putLe16(r, IgmpEntry(i), le16(r, IgmpEntry(i)) & 0x8000);
        putLe16(r, IgmpEntry(i) + 2, 0);
    }
}

// Steps 11 to 14: the settings that may name trunks, with trunking in use.
uint32_t CheckTrunkUses(const uint8_t* r)
{
    bool rapidLoop = le32(r, kRedundancyFlags) & 0x02;
    if (!rapidLoop) {
        for (int p = 0; p < kPorts; ++p)
            if (IsTrunkMember(r, p) && r[kStpPortEnable + p] == 1)
                return kErrRedundancy;
        for (int t = 8; t < kPortsAndTrunks; ++t)
            if (r[kStpPortEnable + t] == 1 && !TrunkInUse(r, t))
                return kErrRedundancy;
    } else {
        if (CountLogicalPorts350v111(r) < 4)
            return kErrRedundancy;
        int ring = r[kRingPort1];
        if (ring >= 1 && ring <= 8 && IsTrunkMember(r, ring - 1))
            return kErrRedundancy;
        if (ring >= 9 && ring <= 12 && !TrunkInUse(r, ring - 1))
            return kErrRedundancy;
    }
    for (int i = 0; i < kStaticMulticastEntries; ++i) {
        if (le16(r, StaticMulticastEntry(i)) != 1)
            continue;
        uint32_t ports = le32(r, StaticMulticastEntry(i) + 8);
        for (int p = 0; p < kPorts; ++p)
            if ((ports & (1u << p)) && IsTrunkMember(r, p))
                return kErrStaticMulticast;
        for (int t = 8; t < kPortsAndTrunks; ++t)
            if ((ports & (1u << t)) && !TrunkInUse(r, t))
                return kErrStaticMulticast;
    }
    for (int p = 0; p < kPorts; ++p)
        if (IsTrunkMember(r, p) && net32(r, DeviceIpEntry(p)) != 0)
            return kErrDeviceIp;
    for (int t = 8; t < kPortsAndTrunks; ++t)
        if (!TrunkInUse(r, t) && net32(r, DeviceIpEntry(t)) != 0)
            return kErrDeviceIp;
    for (int i = 0; i < kPortsAndTrunks; ++i)
        for (int j = i + 1; j < kPortsAndTrunks; ++j) {
            uint32_t a = net32(r, DeviceIpEntry(i));
            if (a != 0 && a == net32(r, DeviceIpEntry(j)))
                return kErrDeviceIp;
        }
    return 0;
}

}  // namespace

int CheckTrunkGroups350v111(const uint8_t* r)
{
    int members[5] = {};
    for (int p = 0; p < kPorts; ++p)
        if (IsTrunkMember(r, p))
            ++members[TrunkGroup(r, p)];
    for (int g = 1; g <= 4; ++g)
        if (members[g] > 4)
            return 1;
    for (int p = 0; p < kPorts; ++p)
        if (TrunkGroup(r, p) != 0 && Speed(r, p) == 0)
            return 3;
    for (int i = 0; i < kPorts; ++i) {
        if (TrunkGroup(r, i) == 0 || Speed(r, i) > 4)
            continue;
        for (int j = i + 1; j < kPorts; ++j) {
            if (TrunkGroup(r, j) != TrunkGroup(r, i))
                continue;
            if ((IsClass100(Speed(r, i)) && !IsClass100(Speed(r, j))) ||
                (IsClass10(Speed(r, i)) && !IsClass10(Speed(r, j))))
                return 4;
        }
    }
    return 0;
}

int CountLogicalPorts350v111(const uint8_t* r)
{
    int count = 0;
    for (int p = 0; p < kPorts; ++p)
        if (TrunkGroup(r, p) == 0)
            ++count;
    for (int t = 8; t < kPortsAndTrunks; ++t)
        if (TrunkInUse(r, t))
            ++count;
    return count;
}

int HasTrunkedPort350v111(const uint8_t* r)
{
    for (int p = 0; p < kPorts; ++p)
        if (TrunkGroup(r, p) != 0)
            return 1;
    return 0;
}

int CheckStpTimers350v111(uint16_t forwardDelay, uint16_t maxAge, uint16_t helloTime)
{
    int32_t fd = forwardDelay, age = maxAge, hello = helloTime;
    return (2 * fd - 200 >= age && age >= 2 * hello + 200) ? 0 : -1;
}

uint32_t CheckConfig350v111(uint8_t* r, const uint8_t* snapshot)
{
    if (CheckTrunkGroups350v111(r) != 0)
        return kErrTrunking;

    if (le32(r, kSystemFlags) & 0x03) {
        // The device takes its address from DHCP or BOOTP: keep what it has.
        std::memcpy(r + kIpAddress, snapshot + kIpAddress, 12);
    } else if (net32(r, kIpAddress) == 0 || net32(r, kNetmask) == 0) {
        return kErrNetwork;
    }

    // Flow control stays only on ports with automatic speed.
    for (int p = 0; p < kPorts; ++p)
        if (Speed(r, p) != 0)
            r[PortEntry(p) + kPortFlags] &= uint8_t(~0x04);

    // Both events of one digital input must not drive the same relay.
    uint32_t enable = le32(r, kRelayEventEnable), select = le32(r, kRelayEventSelect);
    for (uint32_t pair : {0x0C0u, 0x300u})
        if ((enable & pair) == pair && ((select & pair) == pair || (select & pair) == 0))
            return kErrRelay;

    if (CheckStpTimers350v111(le16(r, kStpForwardDelay), le16(r, kStpMaxAge), le16(r, kStpHelloTime)) < 0)
        return kErrRedundancy;

    const uint8_t ring[4] = {r[kRingPort1], r[kRingPort2], r[kCouplingControlPort], r[kCouplingPort]};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (ring[i] == ring[j])
                return kErrRedundancy;

    if (!SnmpKeysSound(r))
        return kErrSnmp;

    if (HasTrunkedPort350v111(r)) {
        ResetTrunkOverrides(r);
        if (uint32_t error = CheckTrunkUses(r))
            return error;
    }

    r[kClearedText] = 0;
    std::memcpy(r + kPreservedWord, snapshot + kPreservedWord, 4);
    return 0;
}
