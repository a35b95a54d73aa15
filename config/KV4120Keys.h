// The numbered item keys and the redundancy word bits that the KV4120 export
// writers and import readers share, so both sides name the same keys.
#pragma once
#include <cstdint>

#include "config/ConfigItemTable.h"

namespace kv4120 {

// Port settings, one key per LAN port.
inline constexpr auto kPortEnable = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DISABLE", 1);
inline constexpr auto kPortMdiFlag = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FLAG", 1);
inline constexpr auto kPortSpeed = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_SPEED", 1);
inline constexpr auto kDeviceIp = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DEVIP", 1);

// E-mail warnings.
inline constexpr auto kMailTo = ConfigKeyFamily<4>("D_CONF_ETH_WARN_TO", 1);
inline constexpr auto kPortEvents = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PFLAG", 1);
inline constexpr auto kThreshold = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOAD", 1);
inline constexpr auto kDuration = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOADTIME", 1);

// Relay warnings (firmware 2.0.6 and later).
inline constexpr auto kRelayLink = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_LINK", 1);
inline constexpr auto kRelayTraffic = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_TRAF", 1);
inline constexpr auto kRelayThreshold = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOAD", 1);
inline constexpr auto kRelayDuration = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOADTIME", 1);

// IEEE 802.1D per-port settings.
inline constexpr auto kStpEnable = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_EN");
inline constexpr auto kStpPortId = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_ID");
inline constexpr auto kPathCost = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PATH", 1, "_COST");

// Bits of the redundancy word.
inline constexpr uint32_t kRapidLoop = 0x02;
inline constexpr uint32_t kRingMaster = 0x10;
inline constexpr uint32_t kRingCoupling = 0x20;
inline constexpr uint32_t kOrvRing = 0x40;

}  // namespace kv4120
