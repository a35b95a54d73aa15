#include "config/ConfigTextFile.h"
#include "config/KV4120ImportSteps.h"
#include "config/KV4120v10.h"

// A file that is not whole, or a value that fails its check, refuses the file.
uint32_t ImportConfigKV4120v10(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                               ChangedGroupMask& mask)
{
    if (uint32_t error = BeginConfigImport(stream))
        return error;
    KV4120Import in(server, record, stream, mask, GetConfigItemKV4120v10, SetConfigItemKV4120v10);
    in.NetworkServerAndPorts(true, KV4120PortRulesOf(server.modelCode));
    in.Text("D_CONF_ETH_WARN_MAILS", ITEM_ETH_WARN_MAILS, 0, kGroupMailServer);
    in.MailAddresses();
    in.EventsAndTraffic();
    in.SpanningTree();
    in.Number("D_CONF_ETH_SPAN_REDUN", ITEM_ETH_SPAN_REDUN, 0, 1, 4, kGroupRedundancy);
    return in.errors();
}
