/*
 * Turns a record into the text file, one section after another in a fixed order. Record values
 * reach the shared section writers through one KV4120Items, which pairs the record with this row's
 * getter, so those writers need no knowledge of its layout.
 */
#include "config/ConfigTextFile.h"
#include "config/KV4120ExportSections.h"
#include "config/KV4120Keys.h"
#include "config/KV4120Ports.h"
#include "config/KV4120v10.h"

void ExportConfigKV4120v10(ConfigStream& s, const ServerInfo& server, const uint8_t* record)
{
    KV4120Items items(GetConfigItemKV4120v10, record);
    WriteKV4120Header(s, server);
    WriteKV4120NetworkSection(s, items);
    WriteKV4120ServerSection(s, server, items);
    // Row 1 drops port 8's MDI flag line only where the port is fixed.
    WriteKV4120PortSection(s, items,
                           {!IsKV4120Port7Fixed(server.modelCode), !IsKV4120Port8Fixed(server.modelCode)});
    WriteKV4120RecoveryDeviceIpMirror(s, items);

    // Written out here because this row has a single mail server item and no SMTP account; the
    // later rows use WriteKV4120SmtpMailLines.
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
    // kMailTo and the item ids must run in the same order: k = 2 pairs kMailTo[2] with
    // ITEM_ETH_WARN_TO1 + 2.
    for (int k = 0; k < 4; ++k) {
        WriteItemComment(s, kv4120::kMailTo[k]);
        s.Printf("%s\t%s\n\n", kv4120::kMailTo[k].fileKey(), items.text(ITEM_ETH_WARN_TO1 + k).c_str());
    }
    WriteKV4120EventLines(s, items);

    WriteKV4120SpanningTreeRedundancy(s, items);
    WriteKV4120End(s);
}
