// A device record that passes the final check as it stands, and a call of the
// row-1 reader on a file body behind the usual header lines.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "config/ConfigStream.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Import.h"
#include "config/orv350/Config350v111Lists.h"
#include "config/orv350/Config350v111Record.h"
#include "device/ServerInfo.h"

namespace support350v111 {

using namespace r350v111;

// Every byte patterned so that a stray write shows; the fields that the final
// check judges are set to a sound static configuration without trunks.
inline std::vector<uint8_t> DeviceRecord(uint8_t seed = 3)
{
    std::vector<uint8_t> r(kRecordSize);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(i * 7 + seed);
    putLe32(r.data(), kSystemFlags, 0);
    putNet32(r.data(), kIpAddress, 0x0A01A8C0);  // 192.168.1.10
    putNet32(r.data(), kNetmask, 0x00FFFFFF);
    r[kClearedText] = 0;
    for (int p = 0; p < kPorts; ++p) {
        std::memset(&r[PortEntry(p)], 0, 4);
        putLe32(r.data(), kVlanPort + 4 * p, 0x1001);  // Access, PVID 1
    }
    putLe32(r.data(), kRelayEventEnable, 0);
    putLe32(r.data(), kRelayEventSelect, 0);
    putLe16(r.data(), kStpHelloTime, 200);
    putLe16(r.data(), kStpMaxAge, 2000);
    putLe16(r.data(), kStpForwardDelay, 1500);
    putLe32(r.data(), kRedundancyFlags, 0);
    r[kRingPort1] = 1;
    r[kRingPort2] = 2;
    r[kCouplingControlPort] = 3;
    r[kCouplingPort] = 4;
    r[kSnmpVersion] = 3;  // V1 and V2c: no SNMPv3 key rules
    std::memset(&r[kStpPortEnable], 0, kPortsAndTrunks);
    for (int i = 0; i < kPortsAndTrunks; ++i) {
        r[kStpPortPriority + i] = 0x80;
        putLe32(r.data(), kStpPortCost + 4 * i, 200000);
    }
    for (int i = 0; i < kPortsAndTrunks; ++i)
        putLe32(r.data(), DeviceIpEntry(i), 0);
    // Settings within the ranges that the file accepts.
    for (int i = 0; i < kPorts; ++i) {
        r[kPortPriority + i] &= 3;
        r[kCosMap + i] &= 3;
        r[kPortLock + i] = 0;
        r[kRelayPortEnable + i] &= ~3;  // one link event per port at most
        r[kRelayPortSelect + i] &= ~3;
        r[kRateLimit + 4 * i] &= 3;
        r[kRateLimit + 4 * i + 1] &= 0x87;
        r[kRateLimit + 4 * i + 2] &= 7;
        r[kMailPortEvents + i] &= 7;
        putLe32(r.data(), kMailPortLoad + 4 * i, 10u << 16 | 50);
        putLe32(r.data(), kRelayPortLoad + 4 * i, 20u << 16 | 60);
    }
    for (int i = 0; i < 64; ++i)
        r[kTosMap + i] &= 3;
    r[kTimeZone] = 22;
    putLe32(r.data(), kTimeQueryPeriod, 600);
    putLe32(r.data(), kMailSystemEvents, 0x1);
    putLe16(r.data(), kIgmpQueryPeriod, 125);
    r[kSnmpPrivacyFlags] = 0;
    r[kSnmpAdminAuth] = 0;
    r[kSnmpUserAuth] = 0;
    std::memset(&r[kAccessIp], 0, 80);
    // The device's IGMP table: VLAN 1 and VLAN 23, the rest empty.
    for (int i = 0; i < kIgmpEntries; ++i)
        putLe16(r.data(), IgmpEntry(i), 0);
    putLe16(r.data(), IgmpEntry(0), 1);
    putLe16(r.data(), IgmpEntry(1), 23);
    putLe16(r.data(), IgmpEntry(0) + 2, 0x0F);
    putLe16(r.data(), IgmpEntry(1) + 2, 0x0F);
    return r;
}

inline std::string FileOf(const std::string& body)
{
    return "[Lanterra Server Configuration File]\n# Model Name\nModelName\tORV-350\n" + body + "\n";
}

inline uint32_t Import(const std::string& body, std::vector<uint8_t>& record,
                       uint16_t model = 0x0C08, const char* password = "admin123")
{
    ServerInfo info;
    info.modelCode = model;
    std::strncpy(info.password, password, 16);
    ConfigStream stream(FileOf(body));
    ChangedGroupMask mask;
    return ImportConfig350v111(info, record.data(), stream, mask);
}

inline std::string FieldText(const std::vector<uint8_t>& r, int off, size_t width)
{
    const char* p = reinterpret_cast<const char*>(&r[off]);
    return std::string(p, strnlen(p, width));
}

}  // namespace support350v111
