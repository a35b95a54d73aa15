#include "config/KV4120ExportSections.h"

#include "config/ConfigTextFile.h"
#include "config/KV4120Keys.h"
#include "config/KV4120Ports.h"
#include "config/ValueParse.h"
#include "device/ModelCodes.h"

namespace {

using namespace kv4120;

// The item line of an address, with an empty value when it is "not set".
void AddressLine(ConfigStream& s, ConfigKey key, const char* tabs, uint32_t address,
                 bool emptyWhenAllOnes, const char* end)
{
    std::string value;
    if (!(address == 0 || (emptyWhenAllOnes && address == kInaddrNone)))
        value = FormatAddress(address);
    s.Printf("%s%s%s%s", key.fileKey(), tabs, value.c_str(), end);
}

}  // namespace

uint32_t KV4120Items::u32(ConfigItemId id) const
{
    uint32_t v = 0;
    get_(id, record_, &v, nullptr);
    return v;
}

uint16_t KV4120Items::u16(ConfigItemId id) const
{
    uint16_t v = 0;
    get_(id, record_, &v, nullptr);
    return v;
}

uint8_t KV4120Items::u8(ConfigItemId id) const
{
    uint8_t v = 0;
    get_(id, record_, &v, nullptr);
    return v;
}

std::string KV4120Items::text(ConfigItemId id) const
{
    char buffer[82] = {};
    get_(id, record_, buffer, nullptr);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

std::string KV4120Items::address(ConfigItemId id) const
{
    return FormatAddress(u32(id));  // network order as stored
}

void WriteKV4120Header(ConfigStream& s, const ServerInfo& server)
{
    const char* name = ModelNameFromCode(server.modelCode);
    s.Printf("%s\n", kConfigFileHeader);
    s.Write("# Model Name\n");
    s.Printf("ModelName\t%s\n", name ? name : "");
}

void WriteKV4120NetworkSection(ConfigStream& s, const KV4120Items& items)
{
    s.Write("\n################################################\n"
            "# Advanced settings -- Config network settings #\n"
            "################################################\n\n");
    WriteItemComment(s, "D_CONF_ETH_FLAG_DHCP");
    s.Printf("%s\t%x\n\n", ConfigKey("D_CONF_ETH_FLAG_DHCP").fileKey(), items.u32(ITEM_ETH_FLAG_DHCP));
    WriteItemComment(s, "D_CONF_ETH_IPADDR");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_IPADDR").fileKey(),
             items.address(ITEM_ETH_IPADDR).c_str());
    WriteItemComment(s, "D_CONF_ETH_IPMASK");
    AddressLine(s, "D_CONF_ETH_IPMASK", "\t\t", items.u32(ITEM_ETH_IPMASK), false, "\n\n");
    WriteItemComment(s, "D_CONF_ETH_GATEWAY");
    AddressLine(s, "D_CONF_ETH_GATEWAY", "\t\t", items.u32(ITEM_ETH_GATEWAY), true, "\n\n");
    WriteItemComment(s, "D_CONF_ETH_DNSSIP");
    AddressLine(s, "D_CONF_ETH_DNSSIP", "\t", items.u32(ITEM_ETH_DNSSIP), true, "\n\n");
    WriteItemComment(s, "D_CONF_ETH_TRAPS");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_TRAPS").fileKey(), items.text(ITEM_ETH_TRAPS).c_str());
    WriteItemComment(s, "D_CONF_ETH_COMMUNITY");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_COMMUNITY").fileKey(),
             items.text(ITEM_ETH_COMMUNITY).c_str());
}

void WriteKV4120ServerSection(ConfigStream& s, const ServerInfo& server, const KV4120Items& items)
{
    s.Write("\n###############################################\n"
            "# Advanced settings -- Config server settings #\n"
            "###############################################\n\n");
    WriteItemComment(s, "D_CONF_ETH_USERNAME");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_USERNAME").fileKey(),
             items.text(ITEM_ETH_USERNAME).c_str());
    WriteItemComment(s, "D_CONF_ETH_PASSWORD");
    s.Printf("%s\t%.*s\n\n", ConfigKey("D_CONF_ETH_PASSWORD").fileKey(),
             int(sizeof server.password), server.password);
    WriteItemComment(s, "D_CONF_ETH_NAME");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_NAME").fileKey(), items.text(ITEM_ETH_NAME).c_str());
    WriteItemComment(s, "D_CONF_ETH_LOCATION_OLD");
    s.Printf("%s\t\t%s\n\n", ConfigKey("D_CONF_ETH_LOCATION_OLD").fileKey(),
             items.text(ITEM_ETH_LOCATION_OLD).c_str());
    WriteItemComment(s, "D_CONF_ETH_SYSDESCR");
    s.Printf("%s\t\t%s\n\n", ConfigKey("D_CONF_ETH_SYSDESCR").fileKey(),
             items.text(ITEM_ETH_SYSDESCR).c_str());
    WriteItemComment(s, "D_CONF_ETH_CONTACT");
    s.Printf("%s\t\t%s\n\n", ConfigKey("D_CONF_ETH_CONTACT").fileKey(),
             items.text(ITEM_ETH_CONTACT).c_str());
    WriteItemComment(s, "D_CONF_ETH_FLAG_WEB");
    s.Printf("%s\t%x\n\n", ConfigKey("D_CONF_ETH_FLAG_WEB").fileKey(), items.u32(ITEM_ETH_FLAG_WEB));
    WriteItemComment(s, "D_CONF_ETH_FLAG_TELNET");
    s.Printf("%s\t%x\n\n", ConfigKey("D_CONF_ETH_FLAG_TELNET").fileKey(),
             items.u32(ITEM_ETH_FLAG_TELNET));
}

void WriteKV4120PortSection(ConfigStream& s, const KV4120Items& items, KV4120PortLines lines)
{
    s.Write("\n#################################################################\n"
            "# Advanced settings -- Config port settings                     #\n"
            "#                          WARNING!                             #\n"
            "#   If you select any option other than Auto-nego under         #\n"
            "# Speed,then you must select either MDI or MDIX under MDI/MDIX. #\n"
            "#################################################################\n"
            "# PortEnable : Enable/Disable Port flag.\n"
            "#\t\t--> ENABLE  : 0 \n"
            "#\t\t--> DISABLE : 1 \n"
            "# ProtMDIFlag : Set Cable Type is MDI or MDIX.\n"
            "#\t\t--> AUTO : 0 \n"
            "#\t\t--> MDIX : 1 \n"
            "#\t\t--> MDI  : 2 \n"
            "# PortSpeed : Port Speed.\n"
            "#\t\t--> AUTO    : 0 \n"
            "#\t\t--> 100FULL : 1 \n"
            "#\t\t--> 100HALF : 2 \n"
            "#\t\t--> 10FULL  : 3 \n"
            "#\t\t--> 10HALF  : 4 \n");
    for (int n = 1; n <= 8; ++n) {
        int i = n - 1;
        s.Printf("# [LAN Port %d Setting]\n", n);
        s.Printf("%s\t%d\n", kPortEnable[i].fileKey(), items.u8(ITEM_ETH_PCFG_DISABLE1 + 6 * i));
        bool mdi = n == 7 ? lines.port7MdiFlag : n == 8 ? lines.port8MdiFlag : true;
        if (mdi)
            s.Printf("%s\t%d\n", kPortMdiFlag[i].fileKey(), items.u8(ITEM_ETH_PCFG_FLAG1 + 6 * i));
        s.Printf("%s\t%d\n\n", kPortSpeed[i].fileKey(), items.u8(ITEM_ETH_PCFG_SPEED1 + 6 * i));
    }
}

KV4120PortLines KV4120PortLinesOf(uint16_t model)
{
    return {!IsKV4120Port7Fixed(model), IsKV4120Port8Settable(model)};
}

void WriteKV4120RecoveryDeviceIpMirror(ConfigStream& s, const KV4120Items& items)
{
    s.Write("\n#################################\n"
            "# Setup Line-Swap fast recovery #\n"
            "#################################\n");
    WriteItemComment(s, "D_CONF_ETH_FLAG_FASTRECOVERY");
    s.Printf("%s\t%x\n\n", ConfigKey("D_CONF_ETH_FLAG_FASTRECOVERY").fileKey(),
             items.u32(ITEM_ETH_FLAG_FASTRECOVERY));

    s.Write("\n############################################################\n"
            "# Setup Set device IP                                      #\n"
            "# The 'Set device IP' function is used to automatically    #\n"
            "# assign IP address to connected devices that are equipped #\n"
            "# with 'DHCP-Client' or 'RARP'protocol.                    #\n"
            "############################################################\n");
    WriteItemComment(s, "D_CONF_ETH_PCFG_DEVIP1");
    for (int n = 1; n <= 8; ++n)
        AddressLine(s, kDeviceIp[n - 1], "\t", items.u32(ITEM_ETH_PCFG_DEVIP1 + (n - 1)), false,
                    n == 8 ? "\n\n" : "\n");

    s.Write("\n####################################################\n"
            "# Setup Mirror Port                                #\n"
            "# Mirror port and Mirrored port can't set the same.#\n"
            "####################################################\n");
    WriteItemComment(s, "D_CONF_ETH_MIRROR_PORT");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_MIRROR_PORT").fileKey(), items.u8(ITEM_ETH_MIRROR_PORT));
    WriteItemComment(s, "D_CONF_ETH_TARGET_PORT");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_TARGET_PORT").fileKey(), items.u8(ITEM_ETH_TARGET_PORT));
    WriteItemComment(s, "D_CONF_ETH_MIRROR_DIR");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_MIRROR_DIR").fileKey(), items.u8(ITEM_ETH_MIRROR_DIR));
}

void WriteKV4120EventLines(ConfigStream& s, const KV4120Items& items)
{
    WriteItemComment(s, "D_CONF_ETH_WARN_SFLAG");
    s.Printf("%s\t%x\n\n", ConfigKey("D_CONF_ETH_WARN_SFLAG").fileKey(), items.u32(ITEM_ETH_WARN_SFLAG));
    WriteItemComment(s, "D_CONF_ETH_WARN_PFLAG1");
    for (int n = 1; n <= 8; ++n) {
        int i = n - 1;
        s.Printf("%s\t\t%x\n", kPortEvents[i].fileKey(), items.u8(ITEM_ETH_WARN_PFLAG1 + i));
        s.Printf("%s\t%d%%\n", kThreshold[i].fileKey(), int(items.u32(ITEM_ETH_WARN_PLOAD1 + i)));
        s.Printf("%s\t%d sec\n\n", kDuration[i].fileKey(), int(items.u32(ITEM_ETH_WARN_PLOADTIME1 + i)));
    }
}

void WriteKV4120SmtpMailLines(ConfigStream& s, const KV4120Items& items)
{
    s.Write("# SMTPServer : SMTP server IP addr/name (max. length 30 words).\n");
    s.Printf("#\t\t--> Ex : %s \n", kExampleMailServer);
    s.Write("# SMTPAccount : account of SMTP server(max. length 45 words).\n"
            "#\t\t--> Ex : vopix \n"
            "# SMTPPassword : account password of SMTP server(max. length 45 words).\n"
            "#\t\t--> Ex : qw74#8mR\n");
    for (const char* nth : {"1st", "2st", "3st", "4st"}) {
        s.Printf("# %s e-mail address (max. length 30 words).\n", nth);
        s.Printf("#\t\t--> Ex : %s \n", kExampleMailAddress);
    }
    WriteItemComment(s, "D_CONF_ETH_WARN_SMTPSrv");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_WARN_SMTPSrv").fileKey(),
             items.text(ITEM_ETH_WARN_SMTPSrv).c_str());
    WriteItemComment(s, "D_CONF_ETH_WARN_SMTP_UNAME");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_WARN_SMTP_UNAME").fileKey(),
             items.text(ITEM_ETH_WARN_SMTP_UNAME).c_str());
    // The record's own text: the protected text fetched for the device is not used here.
    WriteItemComment(s, "D_CONF_ETH_WARN_SMTP_PASSWD");
    s.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_WARN_SMTP_PASSWD").fileKey(),
             items.text(ITEM_ETH_WARN_SMTP_PASSWD).c_str());
    for (int k = 0; k < 4; ++k) {
        WriteItemComment(s, kMailTo[k]);
        s.Printf("%s\t%s\n\n", kMailTo[k].fileKey(), items.text(ITEM_ETH_WARN_TO1 + k).c_str());
    }
    WriteKV4120EventLines(s, items);
}

void WriteKV4120RedundancyBanner(ConfigStream& s)
{
    s.Write("\n###################################################\n"
            "# Communication redundancy                        #\n"
            "# Establish Ethernet communication redundant path #\n"
            "###################################################\n");
}

namespace {

// Bridge id and the three times.
void WriteBridgeLines(ConfigStream& s, const KV4120Items& items)
{
    WriteItemComment(s, "D_CONF_ETH_SPAN_BRIDGE_ID");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_SPAN_BRIDGE_ID").fileKey(),
             items.u16(ITEM_ETH_SPAN_BRIDGE_ID));
    WriteItemComment(s, "D_CONF_ETH_SPAN_HELLO_TIME");
    s.Printf("%s\t%dsec.\n\n", ConfigKey("D_CONF_ETH_SPAN_HELLO_TIME").fileKey(),
             items.u16(ITEM_ETH_SPAN_HELLO_TIME));
    WriteItemComment(s, "D_CONF_ETH_SPAN_MAX_AGE");
    s.Printf("%s\t\t%dsec.\n\n", ConfigKey("D_CONF_ETH_SPAN_MAX_AGE").fileKey(),
             items.u16(ITEM_ETH_SPAN_MAX_AGE));
    WriteItemComment(s, "D_CONF_ETH_SPAN_FD_DELAY");
    s.Printf("%s\t%dsec.\n\n", ConfigKey("D_CONF_ETH_SPAN_FD_DELAY").fileKey(),
             items.u16(ITEM_ETH_SPAN_FD_DELAY));
}

// The per-port spanning-tree lines after their help lines.
void WriteSpanningPorts(ConfigStream& s, const KV4120Items& items)
{
    for (int n = 1; n <= 8; ++n) {
        int i = n - 1;
        s.Printf("# [Port %d]\n", n);
        s.Printf("%s\t\t%d\n", kStpEnable[i].fileKey(), items.u8(ITEM_ETH_SPAN_PORT1_EN + i));
        s.Printf("%s\t%d\n", kStpPortId[i].fileKey(), items.u8(ITEM_ETH_SPAN_PORT1_ID + i));
        s.Printf("%s\t%d\n\n", kPathCost[i].fileKey(), items.u16(ITEM_ETH_SPAN_PATH1_COST + i));
    }
}

}  // namespace

void WriteKV4120SpanningTreeRedundancy(ConfigStream& s, const KV4120Items& items)
{
    WriteKV4120RedundancyBanner(s);
    WriteItemComment(s, "D_CONF_ETH_SPAN_REDUN");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_SPAN_REDUN").fileKey(), int(items.u32(ITEM_ETH_SPAN_REDUN)));
    WriteBridgeLines(s, items);
    s.Write("#################################\n"
            "# Comm. Redundancy Port Setting.#\n"
            "#################################\n"
            "# SPT_EN : Enable/Disable Spanning tree function.\n"
            "#          0 Disable\n"
            "#          1 Enable\n"
            "# Port_ID : Range 0 - 255\n"
            "# PortCost : Range 1 - 65535\n\n");
    WriteSpanningPorts(s, items);
}

void WriteKV4120RapidLoopAndIeee(ConfigStream& s, const KV4120Items& items, uint32_t word)
{
    s.Write("\n###################################################\n"
            "# Rapid Loop Setting.                              #\n"
            "###################################################\n");
    WriteItemComment(s, "D_CONF_ETH_REDUN_MASTER");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_REDUN_MASTER").fileKey(), (word & kRingMaster) ? 1 : 0);
    WriteItemComment(s, "D_CONF_ETH_REDUN_COUPLING");
    s.Printf("%s\t%d\n\n", ConfigKey("D_CONF_ETH_REDUN_COUPLING").fileKey(),
             (word & kRingCoupling) ? 1 : 0);
    s.Write("\n###################################################\n"
            "# IEEE 802.1D Setting.                              #\n"
            "###################################################\n");
    WriteBridgeLines(s, items);
    s.Write("#################################\n"
            "# IEEE 802.1D Port Settings.    #\n"
            "#################################\n"
            "# SPT_EN : Enable/Disable IEEE 802.1D function.\n"
            "#          0 Disable\n"
            "#          1 Enable\n"
            "# Port_ID : Range 0 - 255\n"
            "# PortCost : Range 1 - 65535\n\n");
    WriteSpanningPorts(s, items);
}

void WriteKV4120End(ConfigStream& s) { s.Printf("\n%s\n", kConfigFileEnd); }
