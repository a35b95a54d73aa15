#include "config/ConfigTextFile.h"
#include "config/KV4120ImportSteps.h"
#include "config/KV4120Keys.h"
#include "config/KV4120Ports.h"
#include "config/KV4120v141.h"
#include "config/ValueParse.h"
#include "device/ConfigImportError.h"

namespace {

// Rows 3 and 4: port 8 takes its MDI flag and speed only where it can be set.
KV4120PortRules PortRulesOf(uint16_t m)
{
    return {IsKV4120Port7Settable(m), !IsKV4120Port7Fixed(m), IsKV4120Port8Settable(m),
            IsKV4120Port8Settable(m)};
}

using namespace kv4120;

// Everything before the redundancy settings, the same for rows 3 and 4.
void ReadUpToRedundancy(KV4120Import& in)
{
    in.NetworkServerAndPorts(false, PortRulesOf(in.model()));
    in.Text("D_CONF_ETH_WARN_SMTPSrv", ITEM_ETH_WARN_SMTPSrv, 0, kGroupMailServer);
    in.WholeText("D_CONF_ETH_WARN_SMTP_UNAME", ITEM_ETH_WARN_SMTP_UNAME, 1, kGroup2SmtpAccount);
    in.WholeText("D_CONF_ETH_WARN_SMTP_PASSWD", ITEM_ETH_WARN_SMTP_PASSWD, 1, kGroup2SmtpPassword);
    in.MailAddresses();
    in.EventsAndTraffic();
}

}  // namespace

uint32_t ImportConfigKV4120v141(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                                ChangedGroupMask& mask)
{
    if (uint32_t error = BeginConfigImport(stream))
        return error;
    KV4120Import in(server, record, stream, mask, GetConfigItemKV4120v141, SetConfigItemKV4120v141);
    ReadUpToRedundancy(in);
    in.SpanningTree();
    in.Number("D_CONF_ETH_SPAN_REDUN", ITEM_ETH_SPAN_REDUN, 0, 1, 4, kGroupRedundancy);
    return in.errors();
}

// Row 4 reads the ring protocol, then either the ring settings or the IEEE
// 802.1D settings, never both.
uint32_t ImportConfigKV4120v151(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                                ChangedGroupMask& mask)
{
    if (uint32_t error = BeginConfigImport(stream))
        return error;
    KV4120Import in(server, record, stream, mask, GetConfigItemKV4120v151, SetConfigItemKV4120v151);
    ReadUpToRedundancy(in);

    uint32_t word = in.GetU32(ITEM_REDUNDANCY_WORD);
    if (const char* v = in.Value("D_CONF_ETH_REDUN_PROTOCOL")) {
        std::optional<int32_t> protocol = ParseDecimalNumber(v);
        if (!protocol) {
            in.Refuse("D_CONF_ETH_REDUN_PROTOCOL", kImportErrRedundancy);
            return in.errors();
        }
        // Rapid Loop starts from a clean word; 802.1D keeps the other bits.
        word = *protocol != 0 ? kRapidLoop : (word & ~kRapidLoop);
        in.SetU32(ITEM_REDUNDANCY_WORD, word);
        in.Mark(0, kGroupRedundancy);
    }
    // Without a protocol line the file edits the protocol the device runs.
    in.RingOrSpanningTree(word);
    return in.errors();
}
