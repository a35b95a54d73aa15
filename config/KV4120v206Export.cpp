// The text file of converter row 5: the sections of the earlier KV4120 files,
// the 80-character location, the relay warnings and the three-way redundancy
// protocol.
#include <cstdint>

#include "config/ConfigTextFile.h"
#include "config/KV4120ExportSections.h"
#include "config/KV4120Keys.h"
#include "config/KV4120v206.h"

namespace {

using namespace kv4120;

// The caller supplies the format because the gap after the key varies: the contact line takes two
// TABs, the others one. The format must hold two %s, the key first and then the value.
void TextLine(ConfigStream& s, ConfigKey key, const char* format, const std::string& value)
{
    WriteItemComment(s, key);
    s.Printf(format, key.fileKey(), value.c_str());
}

// The digits carry no 0x prefix: 26 goes out as 1a.
void HexLine(ConfigStream& s, ConfigKey key, uint32_t value)
{
    WriteItemComment(s, key);
    s.Printf("%s\t%x\n\n", key.fileKey(), value);
}

// Pass comment = false when a neighbouring key has already written the help text, as POWER1 does
// for POWER2 and LINK1 does for all eight link lines.
void NumberLine(ConfigStream& s, ConfigKey key, int value, bool comment = true)
{
    if (comment)
        WriteItemComment(s, key);
    s.Printf("%s\t%d\n\n", key.fileKey(), value);
}

// Unlike the earlier rows, the location is the 80-character one and the
// description takes a single TAB.
void WriteServerSection(ConfigStream& s, const ServerInfo& server, const KV4120Items& items)
{
    s.Write("\n###############################################\n"
            "# Advanced settings -- Config server settings #\n"
            "###############################################\n\n");
    TextLine(s, "D_CONF_ETH_USERNAME", "%s\t%s\n\n", items.text(ITEM_ETH_USERNAME));
    WriteItemComment(s, "D_CONF_ETH_PASSWORD");
    // The password comes from ServerInfo, not from the record. The precision stops the read at the
    // array's size, so a password that fills the array needs no terminator.
    s.Printf("%s\t%.*s\n\n", ConfigKey("D_CONF_ETH_PASSWORD").fileKey(),
             int(sizeof server.password), server.password);
    TextLine(s, "D_CONF_ETH_NAME", "%s\t%s\n\n", items.text(ITEM_ETH_NAME));
    TextLine(s, "D_CONF_ETH_LOCATION", "%s\t%s\n\n", items.text(ITEM_ETH_LOCATION));
    TextLine(s, "D_CONF_ETH_SYSDESCR", "%s\t%s\n\n", items.text(ITEM_ETH_SYSDESCR));
    TextLine(s, "D_CONF_ETH_CONTACT", "%s\t\t%s\n\n", items.text(ITEM_ETH_CONTACT));
    HexLine(s, "D_CONF_ETH_FLAG_WEB", items.u32(ITEM_ETH_FLAG_WEB));
    HexLine(s, "D_CONF_ETH_FLAG_TELNET", items.u32(ITEM_ETH_FLAG_TELNET));
}

void WriteMailSection(ConfigStream& s, const KV4120Items& items)
{
    s.Write("\n###################################\n"
            "# Auto Warnning Setting           #\n"
            "#    - Email Warnning Setting     #\n"
            "#    - Relay Warnning Setting     #\n"
            "###################################\n");
    s.Write("\n#########################\n"
            "# Email Warnning Setting #\n"
            "#########################\n");
    WriteKV4120SmtpMailLines(s, items);
}

void WriteRelaySection(ConfigStream& s, const KV4120Items& items)
{
    s.Write("\n###########################\n"
            "# Relay Warnning Setting  #\n"
            "###########################\n");
    // The file holds 0 or 1, not the stored bit. With the power input 1 warning on, the item gives
    // 0x10, the line says 1, and the import turns that 1 back into 0x10.
    NumberLine(s, "D_CONF_ETH_RELAY_SFLAG_NORMAL", (items.u32(ITEM_ETH_RELAY_SFLAG_NORMAL) & 0x01) ? 1 : 0);
    NumberLine(s, "D_CONF_ETH_RELAY_SFLAG_POWER1", (items.u32(ITEM_ETH_RELAY_SFLAG_POWER1) & 0x10) ? 1 : 0);
    NumberLine(s, "D_CONF_ETH_RELAY_SFLAG_POWER2", (items.u32(ITEM_ETH_RELAY_SFLAG_POWER2) & 0x40) ? 1 : 0,
               false);

    WriteItemComment(s, "D_CONF_ETH_RELAY_PFLAG_LINK1");
    // A port's link and traffic events share one record byte, split by mask: 0x03 for link, 0x04
    // for traffic. A byte of 0x06 gives 2 here and 1 in the traffic loop below.
    for (int i = 0; i < 8; ++i) {
        uint8_t events = items.u8(ITEM_ETH_RELAY_PFLAG_LINK1 + i);
        // Both link bits set reads as off->on, as the device shows it.
        int link = (events & 0x01) ? 1 : (events & 0x02) ? 2 : 0;
        NumberLine(s, kRelayLink[i], link, false);
    }

    WriteItemComment(s, "D_CONF_ETH_RELAY_PFLAG_TRAF1");
    for (int i = 0; i < 8; ++i) {
        uint8_t events = items.u8(ITEM_ETH_RELAY_PFLAG_TRAF1 + i);
        s.Printf("%s\t\t%d\n", kRelayTraffic[i].fileKey(), (events & 0x04) ? 1 : 0);
        // Threshold and duration are the two halves of one 32-bit word per port. They go out with
        // their units, for example 35% and 20 sec.
        s.Printf("%s\t%d%%\n", kRelayThreshold[i].fileKey(), int(items.u32(ITEM_ETH_RELAY_PLOAD1 + i)));
        s.Printf("%s\t%d sec\n\n", kRelayDuration[i].fileKey(),
                 int(items.u32(ITEM_ETH_RELAY_PLOADTIME1 + i)));
    }
}

void WriteRedundancySection(ConfigStream& s, const KV4120Items& items)
{
    WriteKV4120RedundancyBanner(s);
    uint32_t word = items.u32(ITEM_REDUNDANCY_WORD);
    bool ring = (word & kRapidLoop) != 0;
    // The ring bit is tested first because the import, on protocol 0, clears only that bit and can
    // leave the ORV bit set. The ORV bit alone therefore gives 0, the ring bit alone 1, and both
    // together 2.
    NumberLine(s, "D_CONF_ETH_REDUN_PROTOCOL", !ring ? 0 : (word & kOrvRing) ? 2 : 1);
    // Ring and 802.1D settings both go out whatever the protocol; the import reads only the group
    // that the protocol selects.
    WriteKV4120RapidLoopAndIeee(s, items, word);
}

}  // namespace

// The row 5 import looks up each key from the start of the file, so the order of the sections does
// not affect which values it finds.
void ExportConfigKV4120v206(ConfigStream& stream, const ServerInfo& server, const uint8_t* record)
{
    KV4120Items items(GetConfigItemKV4120v206, record);
    WriteKV4120Header(stream, server);
    WriteKV4120NetworkSection(stream, items);
    WriteServerSection(stream, server, items);
    // The model code, not the record, decides which lines ports 7 and 8 get.
    WriteKV4120PortSection(stream, items, KV4120PortLinesOf(server.modelCode));
    WriteKV4120RecoveryDeviceIpMirror(stream, items);
    WriteMailSection(stream, items);
    WriteRelaySection(stream, items);
    WriteRedundancySection(stream, items);
    WriteKV4120End(stream);
}
