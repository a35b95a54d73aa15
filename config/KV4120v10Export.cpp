#include "config/ConfigTextFile.h"
#include "config/KV4120ExportSections.h"
#include "config/KV4120Keys.h"
#include "config/KV4120v10.h"

namespace {

// Ports 7 and 8 of these models have fixed cabling: no MDI flag line.
bool HasPort7MdiFlag(uint16_t model)
{
    return !(model == 0x4B38 || model == 0x4B48 || model == 0x4B88 || model == 0x4B98);
}

bool HasPort8MdiFlag(uint16_t model)
{
    switch (model) {
    case 0x4B18: case 0x4B28: case 0x4B38: case 0x4B48:
    case 0x4B68: case 0x4B78: case 0x4B88: case 0x4B98: return false;
    default: return true;
    }
}

}  // namespace

void ExportConfigKV4120v10(ConfigStream& s, const ServerInfo& server, const uint8_t* record)
{
    KV4120Items items(GetConfigItemKV4120v10, record);
    WriteKV4120Header(s, server);
    WriteKV4120NetworkSection(s, items);
    WriteKV4120ServerSection(s, server, items);
    WriteKV4120PortSection(s, items, {HasPort7MdiFlag(server.modelCode), HasPort8MdiFlag(server.modelCode)});
    WriteKV4120RecoveryDeviceIpMirror(s, items);

    s.Write("\n#########################\n"
            "# Auto Warnning Setting #\n"
            "#########################\n"
            "# MailServer : mail server IP addr/name (max. length 30 words).\n");
    s.Printf("#\t\t--> Ex : %s \n", kExampleMailServer);
    for (const char* nth : {"1st", "2st", "3st", "4st"}) {
        s.Printf("# %s e-mail address (max. length 30 words).\n", nth);
        s.Printf("#\t\t--> Ex : %s \n", kExampleMailAddress);
    }
    WriteItemComment(s, "D_CONF_ETH_WARN_MAILS");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_WARN_MAILS").fileKey(), items.text(ITEM_ETH_WARN_MAILS).c_str());
    for (int k = 0; k < 4; ++k) {
        WriteItemComment(s, kv4120::kMailTo[k]);
        s.Printf("%s\t%s\n\n", kv4120::kMailTo[k].fileKey(), items.text(ITEM_ETH_WARN_TO1 + k).c_str());
    }
    WriteKV4120EventLines(s, items);

    WriteKV4120SpanningTreeRedundancy(s, items);
    WriteKV4120End(s);
}
