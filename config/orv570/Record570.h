// Config570Record: the 21136-byte configuration record of an ORV-570, a wire
// format read from and written back to the device whole. Offsets are fixed;
// integers little-endian, addresses in network order, texts NUL-padded. Bytes
// no operation names go back as they came.
#pragma once
#include <cstdint>
#include <cstring>

#include "config/RecordBytes.h"

namespace rec570 {

inline constexpr int kSize = 21136;

// Port index 0..29: 0..23 the fast ports 1-1..6-4, 24 G-1, 25 G-2, 26..29 Trk1..Trk4.
inline constexpr int kPorts = 30;
inline constexpr int kFastPorts = 26;  // ports that can be fitted (and join a trunk)
inline constexpr int kFirstTrunk = 26;

inline constexpr int kIpAddress = 0x000C, kNetmask = 0x0010, kGateway = 0x0014;
inline constexpr int kSystemFlags = 0x0018, kDns1 = 0x001C, kDns2 = 0x0020;
inline constexpr int kTrapServer = 0x0024;     // 40 bytes, 30 characters
inline constexpr int kUserPassword = 0x004C;   // 16 bytes
inline constexpr int kAdminPassword = 0x005C;  // 16 bytes
inline constexpr int kTrapCommunity = 0x006C;  // 32 bytes
inline constexpr int kSwitchName = 0x008C, kLocation = 0x00B4, kSysDescr = 0x0105, kContact = 0x012D;
inline constexpr int kCosMap = 0x023D, kTosMap = 0x0245;
inline constexpr int kMirrorPort = 0x0285, kMonitoredPort = 0x0286, kWatchDirection = 0x0287;
inline constexpr int kManagementVid = 0x02AA;
inline constexpr int kAccessIpEnable = 0x02B0, kAccessIp = 0x02B4, kAccessMask = 0x02DC;
inline constexpr int kAccessEntries = 10;
inline constexpr int kTimeQueryPeriod = 0x0308, kTimeZone = 0x030C;
inline constexpr int kTimeServer1 = 0x0310, kTimeServer2 = 0x0338;
inline constexpr int kQosMechanism = 0x0360, kPortQosFlags = 0x0361, kPortPriority = 0x037F;
inline constexpr int kUnicastTable = 0x03A0;   // 128 x 16
inline constexpr int kPortTable = 0x0BA0;      // 30 x 68
inline constexpr int kPortEntrySize = 68;
inline constexpr int kRingPort1 = 0x1398, kRingPort2 = 0x1399, kCouplingEnable = 0x139A;
inline constexpr int kControlPort = 0x139B, kCouplingPort = 0x139C;
inline constexpr int kSmtpServer = 0x13A0, kMailAddress = 0x13C8;  // 4 x 40
inline constexpr int kSmtpAccount = 0x1468, kSmtpPassword = 0x1496;
inline constexpr int kMailPortEvents = 0x14C4, kMailSystemEvents = 0x14E4, kMailPortTraffic = 0x14E8;
inline constexpr int kRelayEventEnable = 0x1560, kRelayEventSelect = 0x1564;
inline constexpr int kRelayPortEnable = 0x1568, kRelayPortSelect = 0x1586, kRelayPortTraffic = 0x15A4;
inline constexpr int kPortVlan = 0x161C;
inline constexpr int kVlanTable = 0x1694;      // 64 x 68
inline constexpr int kVlanEntries = 64, kVlanEntrySize = 68;
inline constexpr int kVlanHead = 32, kVlanMembership = 36;  // within an entry
inline constexpr int kMulticastTable = 0x2794;  // 128 x 16
inline constexpr int kMacEntries = 128, kMacEntrySize = 16;
inline constexpr int kMacOctets = 2, kMacPorts = 8, kMacValid = 15;  // within an entry
inline constexpr int kDeviceIpTable = 0x2F94, kDeviceIpEntrySize = 108;
inline constexpr int kStpEnable = 0x3C3C, kStpPortPriority = 0x3C5A, kStpCost = 0x3C78;
inline constexpr int kHelloTime = 0x3CF0, kMaxAge = 0x3CF2, kForwardDelay = 0x3CF4;
inline constexpr int kBridgePriority = 0x3CF6, kRedundancyFlags = 0x3CF8;
inline constexpr int kIgmpFlags = 0x3D1C, kIgmpQueryPeriod = 0x3D1E;
inline constexpr int kIgmpTable = 0x3D20, kIgmpEntries = 64, kIgmpEntrySize = 20;
inline constexpr int kIgmpRouterPorts = 4;  // within an entry
inline constexpr int kReadCommunity = 0x4220, kWriteCommunity = 0x4240;
inline constexpr int kSnmpVersion = 0x4260, kSnmpEncryptFlags = 0x4261;
inline constexpr int kAdminAuthType = 0x4262, kUserAuthType = 0x4263;
inline constexpr int kAdminEncryptKey = 0x4264, kUserEncryptKey = 0x428C;
inline constexpr int kDot1xDatabase = 0x42B4, kDot1xReAuthPeriod = 0x42C0, kDot1xReAuth = 0x42C5;
inline constexpr int kDot1xPortEnable = 0x42C8;  // 26 x 4
inline constexpr int kDot1xUserTable = 0x4330, kDot1xUsers = 32, kDot1xUserSize = 104;
inline constexpr int kDot1xUserPassword = 40, kDot1xUserDescription = 60, kDot1xUserInUse = 100;
inline constexpr int kRadiusServer = 0x5034, kRadiusKey = 0x505C, kRadiusPort = 0x50D4;
inline constexpr int kGmrpEnable = 0x5130, kRateLimit = 0x51A8, kStormFlags = 0x5210;
inline constexpr int kMulticastMode = 0x5214;

// Offset of a port entry's byte (0 disabled, 1 mode bits, 2 speed, 3 trunk group).
constexpr int PortEntry(int port, int field) { return kPortTable + kPortEntrySize * port + field; }
inline constexpr int kPortDisabled = 0, kPortModeBits = 1, kPortSpeed = 2, kPortTrunkGroup = 3;

constexpr int VlanEntry(int k) { return kVlanTable + kVlanEntrySize * k; }
constexpr int IgmpEntry(int k) { return kIgmpTable + kIgmpEntrySize * k; }

using namespace recbytes;

}  // namespace rec570
