// The traffic-prioritization keys of a row-1 configuration file, one table for
// the export that writes them and the import that reads them back.
#pragma once
#include "config/ConfigItemTable.h"

namespace qos350v111 {

inline constexpr auto kInspectTosKeys = ConfigKeyFamily<8>("D_CONF_QOS_INSPECT", 1, "_TOS");
inline constexpr auto kInspectCosKeys = ConfigKeyFamily<8>("D_CONF_QOS_INSPECT", 1, "_COS");
inline constexpr auto kPortPriorityKeys = ConfigKeyFamily<8>("D_CONF_QOS_PRIORITY", 1);
inline constexpr auto kCosMapKeys = ConfigKeyFamily<8>("D_CONF_COSMAP", 0);
inline constexpr ConfigKey kTosMapKeys[16] = {
    "D_CONF_TOSMAP_1_4",   "D_CONF_TOSMAP_5_8",   "D_CONF_TOSMAP_9_12",  "D_CONF_TOSMAP_13_16",
    "D_CONF_TOSMAP_17_20", "D_CONF_TOSMAP_21_24", "D_CONF_TOSMAP_25_28", "D_CONF_TOSMAP_29_32",
    "D_CONF_TOSMAP_33_36", "D_CONF_TOSMAP_37_40", "D_CONF_TOSMAP_41_44", "D_CONF_TOSMAP_45_48",
    "D_CONF_TOSMAP_49_52", "D_CONF_TOSMAP_53_56", "D_CONF_TOSMAP_57_60", "D_CONF_TOSMAP_61_64",
};

}  // namespace qos350v111
