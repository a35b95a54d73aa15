// ChangedGroupMask: the two words into which an import reader ORs one bit per
// settings group that it reads from a configuration text file. The Modify IP
// dialog takes the same bits as one 64-bit field mask (second word high).
#pragma once
#include <cstdint>

struct ChangedGroupMask {
    uint32_t first = 0;
    uint32_t second = 0;

    constexpr uint64_t FieldMask() const { return (uint64_t(second) << 32) | first; }
};

// Bits of the first word.
enum : uint32_t {
    kGroupDns1 = 0x1,             // D_CONF_ETH_DNSSIP
    kGroupIpAddress = 0x2,        // D_CONF_ETH_IPADDR
    kGroupNetmask = 0x4,          // D_CONF_ETH_IPMASK
    kGroupGateway = 0x8,          // D_CONF_ETH_GATEWAY
    kGroupSystemFlags = 0x10,     // fast recovery, hide picture, web, telnet
    kGroupDeviceName = 0x20,      // D_CONF_ETH_NAME
    kGroupUserName = 0x100,       // D_CONF_ETH_USERNAME
    kGroupPassword = 0x200,       // D_CONF_ETH_PASSWORD
    kGroupDns2 = 0x400,           // D_CONF_ETH_DNSSIP1
    kGroupTrapServer = 0x800,     // D_CONF_ETH_TRAPS
    kGroupSystemTexts = 0x1000,   // community, location, description, contact
    kGroupMirroring = 0x2000,     // mirror port, mirrored port, watch direction
    kGroupPort1 = 0x4000,         // port n: kGroupPort1 << (n - 1), up to 0x200000
    kGroupMailServer = 0x400000,  // D_CONF_ETH_WARN_MAILS or D_CONF_ETH_WARN_SMTPSrv
    kGroupMail1 = 0x800000,       // D_CONF_ETH_WARN_TO1
    kGroupMail2 = 0x1000000,
    kGroupMail3 = 0x2000000,
    kGroupMail4 = 0x4000000,
    kGroupServerEvents = 0x8000000,     // D_CONF_ETH_WARN_SFLAG
    kGroupPortEvents = 0x10000000,      // D_CONF_ETH_WARN_PFLAG1..8
    kGroupTrafficWarnings = 0x20000000, // thresholds and durations
    kGroupRedundancy = 0x40000000,      // spanning tree, ring, per-port spanning tree
};

// Bits of the second word.
enum : uint32_t {
    kGroup2SmtpAccount = 0x1,       // D_CONF_ETH_WARN_SMTP_UNAME
    kGroup2SmtpPassword = 0x2,      // D_CONF_ETH_WARN_SMTP_PASSWD
    kGroup2RelaySystem = 0x4,       // relay normal and power events
    kGroup2RelayPorts = 0x8,        // relay link and traffic events
    kGroup2RelayTraffic = 0x10,     // relay thresholds and durations
    kGroup2AddressMode = 0x200000,  // D_CONF_ETH_FLAG_DHCP
};

// First-word bit of port n (1..8).
constexpr uint32_t PortGroupBit(int n) { return uint32_t(kGroupPort1) << (n - 1); }

// The field-mask bits that the Modify IP dialog reads; the others are ignored.
inline constexpr uint64_t kFieldDns1 = kGroupDns1;
inline constexpr uint64_t kFieldIpAddress = kGroupIpAddress;
inline constexpr uint64_t kFieldNetmask = kGroupNetmask;
inline constexpr uint64_t kFieldGateway = kGroupGateway;
inline constexpr uint64_t kFieldDns2 = kGroupDns2;
inline constexpr uint64_t kFieldAddressMode = uint64_t(kGroup2AddressMode) << 32;

static_assert(PortGroupBit(8) == 0x200000);
static_assert(kFieldAddressMode == 0x20000000000000ull);
