#include "config/KV4120ImportSteps.h"
#include "config/KV4120v10.h"

namespace {

bool TakesPort7MdiFlag(uint16_t m)
{
    return m == 0x4B08 || m == 0x4B18 || m == 0x4B28 || m == 0x4B58 || m == 0x4B68 || m == 0x4B78;
}

bool TakesPort7Speed(uint16_t m) { return !(m == 0x4B38 || m == 0x4B48 || m == 0x4B88 || m == 0x4B98); }

bool TakesPort8MdiFlag(uint16_t m) { return m == 0x4B08 || m == 0x4B58; }

bool TakesPort8Speed(uint16_t m)
{
    switch (m) {
    case 0x4B18: case 0x4B28: case 0x4B38: case 0x4B48:
    case 0x4B68: case 0x4B78: case 0x4B88: case 0x4B98: return false;
    default: return true;
    }
}

constexpr KV4120PortRules kPortRules = {TakesPort7MdiFlag, TakesPort7Speed, TakesPort8MdiFlag,
                                        TakesPort8Speed};

}  // namespace

// Invalid values are dropped silently and the device's value stays; the file is
// always accepted.
uint32_t ImportConfigKV4120v10(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                               ChangedGroupMask& mask)
{
    KV4120Import in(server, record, stream, mask, GetConfigItemKV4120v10, SetConfigItemKV4120v10);
    in.NetworkServerAndPorts(true, kPortRules);
    in.Text("D_CONF_ETH_WARN_MAILS", ITEM_ETH_WARN_MAILS, 0, kGroupMailServer);
    in.MailAddresses();
    in.EventsAndTraffic();
    in.SpanningTree();
    in.Number("D_CONF_ETH_SPAN_REDUN", ITEM_ETH_SPAN_REDUN, 0, 1, 4, kGroupRedundancy);
    return 0;
}
