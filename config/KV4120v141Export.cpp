#include "config/ConfigTextFile.h"
#include "config/KV4120ExportSections.h"
#include "config/KV4120Keys.h"
#include "config/KV4120v141.h"

namespace {

// Everything up to the redundancy section, the same for rows 3 and 4.
void WriteUpToRedundancy(ConfigStream& s, const ServerInfo& server, const KV4120Items& items)
{
    WriteKV4120Header(s, server);
    WriteKV4120NetworkSection(s, items);
    WriteKV4120ServerSection(s, server, items);
    WriteKV4120PortSection(s, items, KV4120PortLinesOf(server.modelCode));
    WriteKV4120RecoveryDeviceIpMirror(s, items);

    s.Write("\n#########################\n"
            "# Auto Warnning Setting #\n"
            "#########################\n");
    WriteKV4120SmtpMailLines(s, items);
}

}  // namespace

void ExportConfigKV4120v141(ConfigStream& s, const ServerInfo& server, const uint8_t* record)
{
    KV4120Items items(GetConfigItemKV4120v141, record);
    WriteUpToRedundancy(s, server, items);

    WriteKV4120SpanningTreeRedundancy(s, items);
    WriteKV4120End(s);
}

// Row 4 spells the redundancy word as protocol, master and coupling, and writes
// both the ring and the IEEE 802.1D settings whichever protocol is chosen.
void ExportConfigKV4120v151(ConfigStream& s, const ServerInfo& server, const uint8_t* record)
{
    KV4120Items items(GetConfigItemKV4120v151, record);
    WriteUpToRedundancy(s, server, items);

    WriteKV4120RedundancyBanner(s);
    uint32_t word = items.u32(ITEM_REDUNDANCY_WORD);
    WriteItemComment(s, "D_CONF_ETH_REDUN_PROTOCOL");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_REDUN_PROTOCOL").fileKey(),
             (word & kv4120::kRapidLoop) ? 1 : 0);
    WriteKV4120RapidLoopAndIeee(s, items, word);
    WriteKV4120End(s);
}
