#include "config/KV4120ImportSteps.h"
#include "config/KV4120v10.h"

// Invalid values are dropped silently and the device's value stays; the file is
// always accepted.
uint32_t ImportConfigKV4120v10(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                               ChangedGroupMask& mask)
{
    KV4120Import in(server, record, stream, mask, GetConfigItemKV4120v10, SetConfigItemKV4120v10);
    in.NetworkServerAndPorts(true, KV4120PortRulesOf(server.modelCode));
    in.Text("D_CONF_ETH_WARN_MAILS", ITEM_ETH_WARN_MAILS, 0, kGroupMailServer);
    in.MailAddresses();
    in.EventsAndTraffic();
    in.SpanningTree();
    in.Number("D_CONF_ETH_SPAN_REDUN", ITEM_ETH_SPAN_REDUN, 0, 1, 4, kGroupRedundancy);
    return 0;
}
