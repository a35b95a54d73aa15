#include "config/orv350/DeviceVlans350.h"

#include "config/ConfigTextFile.h"

bool VlanLines350::lists() const
{
    for (int p = 0; p < 8; ++p)
        if (fixed[p] || forbidden[p])
            return true;
    return false;
}

VlanLines350 FindVlanLines350(ConfigStream& stream)
{
    constexpr auto kPvid = ConfigKeyFamily<8>("D_CONF_VLAN_PVID", 1);
    constexpr auto kFixed = ConfigKeyFamily<8>("D_CONF_VLAN_FIXVID", 1);
    constexpr auto kForbidden = ConfigKeyFamily<8>("D_CONF_VLAN_FRBVID", 1);
    auto has = [&](ConfigKey key) { return !IsDoNothing(ReadItemValue(key, stream)); };
    VlanLines350 lines;
    lines.sysVid = has("D_CONF_VLAN_SYS_VID");
    for (int p = 0; p < 8; ++p) {
        lines.pvid[p] = has(kPvid[p]);
        lines.fixed[p] = has(kFixed[p]);
        lines.forbidden[p] = has(kForbidden[p]);
    }
    return lines;
}
