// Config350v111Record: the 12364-byte configuration record of the ORV-350 and
// LTS switches with firmware 1.1.1 and later (converter row 1). It travels to
// and from the device whole, so every offset here is wire format; bytes that
// no name below covers go back to the device exactly as it sent them.
//
// Integers are little-endian, IPv4 addresses are kept in network order (the
// four octets as they stand in the record). Tables of twelve entries hold
// ports 1..8 and then Trk1..Trk4.
#pragma once
#include <cstdint>
#include <cstring>

#include "config/RecordBytes.h"

namespace r350v111 {

inline constexpr int kRecordSize = 12364;
inline constexpr int kPorts = 8;
inline constexpr int kPortsAndTrunks = 12;

inline constexpr int kHeaderWord = 0;
inline constexpr int kIpAddress = 12;
inline constexpr int kNetmask = 16;
inline constexpr int kGateway = 20;
inline constexpr int kSystemFlags = 24;  // bit 0 DHCP, 1 BOOTP, 2 fast recovery, 4 web off, 5 telnet off
inline constexpr int kDnsServer1 = 28;
inline constexpr int kDnsServer2 = 32;
inline constexpr int kTrapServer = 36;     // 40 bytes, 30 characters
inline constexpr int kUserPassword = 76;   // 16 bytes: text, one NUL, blanks
inline constexpr int kClearedText = 92;    // 16 bytes
inline constexpr int kAccessIpEnable = 108;
inline constexpr int kAccessIp = 112;      // u32[10]
inline constexpr int kAccessMask = 152;    // u32[10]
inline constexpr int kTrapCommunity = 192; // 32 bytes, 30 characters
inline constexpr int kSwitchName = 224;    // 40 bytes, 30 characters
inline constexpr int kLocation = 264;      // 81 bytes, 80 characters
inline constexpr int kSysDescr = 348;      // 40, 30
inline constexpr int kContact = 388;       // 40, 30
inline constexpr int kSpareText = 428;     // 40, 30
inline constexpr int kPreservedWord = 660;
inline constexpr int kTimeQueryPeriod = 664;
inline constexpr int kTimeZone = 668;
inline constexpr int kTimeServer1 = 672;   // 40 bytes
inline constexpr int kTimeServer2 = 712;   // 40 bytes
inline constexpr int kQosMechanism = 752;
inline constexpr int kPortQosFlags = 756;  // byte per port: bit 0 ToS, bit 1 CoS
inline constexpr int kPortPriority = 764;
inline constexpr int kCosMap = 772;        // 8 bytes
inline constexpr int kTosMap = 780;        // 64 bytes
inline constexpr int kStaticUnicast = 1868;
inline constexpr int kStaticUnicastEntries = 128;
inline constexpr int kStaticUnicastEntrySize = 12;  // inUse, port index, mac[6], priority
inline constexpr int kPortLock = 3404;
inline constexpr int kRateLimit = 3412;    // 4 bytes per port: policy, rates, egress
inline constexpr int kMirrorPort = 3444;
inline constexpr int kMirroredPort = 3445;
inline constexpr int kWatchDirection = 3446;
inline constexpr int kPortTable = 3448;
inline constexpr int kPortEntrySize = 68;  // disabled, portFlags, speed, trunkGroup
inline constexpr int kRingPort1 = 4988;
inline constexpr int kRingPort2 = 4989;
inline constexpr int kCouplingEnable = 4990;
inline constexpr int kCouplingControlPort = 4991;
inline constexpr int kCouplingPort = 4992;
inline constexpr int kSmtpServer = 4996;   // 40, 30
inline constexpr int kMailTo = 5036;       // 4 x 40, 30 characters each
inline constexpr int kMailSystemEvents = 5196;
inline constexpr int kMailPortEvents = 5200;
inline constexpr int kMailPortLoad = 5208; // u32 per port: threshold low, duration high
inline constexpr int kSmtpAccount = 5240;  // 46, 45
inline constexpr int kSmtpPassword = 5286; // 46, 45
inline constexpr int kRelayEventEnable = 5332;
inline constexpr int kRelayEventSelect = 5336;
inline constexpr int kRelayPortEnable = 5340;
inline constexpr int kRelayPortSelect = 5348;
inline constexpr int kRelayPortLoad = 5356;
inline constexpr int kVlanPort = 5388;     // u32 per port: PVID bits 0..11, bit 12 Access
inline constexpr int kVlanTable = 5452;
inline constexpr int kVlanEntries = 64;
inline constexpr int kVlanEntrySize = 40;  // vidFlags u16, 2 reserved, members u32, 32 reserved
inline constexpr int kManagementVid = 7980; // bytes 8 and 9 of VLAN entry 63
inline constexpr int kSpareWord = 8504;
inline constexpr int kStaticMulticast = 8508;
inline constexpr int kStaticMulticastEntries = 128;
inline constexpr int kStaticMulticastEntrySize = 12;  // inUse u16, mac[6], ports u32
inline constexpr int kDeviceIp = 10044;
inline constexpr int kDeviceIpEntrySize = 108;
inline constexpr int kStpPortEnable = 11340;   // 12 bytes
inline constexpr int kStpPortPriority = 11352; // 12 bytes, index times 16
inline constexpr int kStpPortCost = 11364;     // u32[12]
inline constexpr int kStpHelloTime = 11412;    // u16 hundredths of a second
inline constexpr int kStpMaxAge = 11414;
inline constexpr int kStpForwardDelay = 11416;
inline constexpr int kStpBridgePriority = 11418;
inline constexpr int kRedundancyFlags = 11420; // bit 1 Rapid Loop, bit 4 master
inline constexpr int kIgmpFlags = 11440;       // bit 15 snooping on
inline constexpr int kIgmpQueryPeriod = 11442;
inline constexpr int kIgmpTable = 11444;
inline constexpr int kIgmpEntries = 64;
inline constexpr int kIgmpEntrySize = 12;      // vidFlags u16, routerPorts u16, 8 reserved
inline constexpr int kSnmpReadCommunity = 12212;  // 32, 30
inline constexpr int kSnmpWriteCommunity = 12244; // 32, 30
inline constexpr int kSnmpVersion = 12276;     // 5 V1+V2c+V3, 3 V1+V2c, 4 V3 only
inline constexpr int kSnmpPrivacyFlags = 12277;
inline constexpr int kSnmpAdminAuth = 12278;
inline constexpr int kSnmpUserAuth = 12279;
inline constexpr int kSnmpAdminKey = 12280;    // 40 bytes
inline constexpr int kSnmpUserKey = 12320;     // 40 bytes

// Fields of a port entry (port index p = 0..7).
constexpr int PortEntry(int p) { return kPortTable + kPortEntrySize * p; }
inline constexpr int kPortDisabled = 0;
inline constexpr int kPortFlags = 1;   // bits 0..1 cable type, bit 2 flow control
inline constexpr int kPortSpeed = 2;   // 0 auto, 1 100F, 2 100H, 3 10F, 4 10H
inline constexpr int kPortTrunkGroup = 3;

constexpr int VlanEntry(int e) { return kVlanTable + kVlanEntrySize * e; }
inline constexpr int kVlanMembers = 4;
inline constexpr uint16_t kVlanInUse = 0x8000;
inline constexpr uint16_t kVlanCreated = 0x1000;
inline constexpr uint16_t kVidMask = 0x0FFF;
constexpr uint32_t FixedBit(int p) { return 1u << (4 * p + 2); }
constexpr uint32_t ForbiddenBit(int p) { return 1u << (4 * p + 3); }

constexpr int StaticUnicastEntry(int i) { return kStaticUnicast + kStaticUnicastEntrySize * i; }
constexpr int StaticMulticastEntry(int i) { return kStaticMulticast + kStaticMulticastEntrySize * i; }
constexpr int IgmpEntry(int i) { return kIgmpTable + kIgmpEntrySize * i; }
constexpr int DeviceIpEntry(int i) { return kDeviceIp + kDeviceIpEntrySize * i; }

// Field access, byte order spelled at the point of use.
using namespace recbytes;

}  // namespace r350v111
