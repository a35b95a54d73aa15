// The row-0 export: one golden file (reviewed by hand line for line), plus
// the value and model rules as line assertions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "V09TestSupport.h"

namespace {

// Reads the file in binary, so no line end is translated before the comparison. A file that cannot
// be opened gives an empty string, which makes the golden comparison fail instead of being
// skipped.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Finds the piece anywhere in the text. Callers therefore pass the line end, and often the blank
// line after it, so that a longer value cannot match by its beginning.
bool Has(const std::string& file, const std::string& piece) { return file.find(piece) != std::string::npos; }

// Model 0x0C18: ports 7 and 8 without flow control and cable type values.
TEST(V09Export, GoldenFile)
{
    Record r = ExampleRecord();
    std::string file = Export(Server(0x0C18, "qw74#8mR"), r);
    std::string path = std::string(V09_GOLDEN_DIR) + "/orv350v09.ini";
    // With the variable set, the golden file is overwritten before it is read back, so the
    // comparison below proves nothing in that run. The new file has to be checked by hand.
    if (std::getenv("V09_WRITE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(file, ReadFile(path));
}

TEST(V09Export, FrameLineEndsAndRecordUntouched)
{
    Record r = ExampleRecord(), before = r;
    ConfigStream out;
    // Calls the exporter on a stream directly, because the raw bytes with their CR LF pairs are
    // what is checked here. The pieces looked for in Export's text below have bare line feeds.
    Row0().ExportText(out, Server(0x2C08, "prot"), r.data());
    const std::string& raw = out.contents();
    EXPECT_EQ(raw.rfind("[Lanterra Server Configuration File]\r\n# Model Name\r\nModelName\tLTS-8Tx\r\n", 0), 0u);
    EXPECT_TRUE(raw.ends_with("\r\n# ----------End of File----------\r\n"));
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n') {
            ASSERT_EQ(raw[i - 1], '\r') << i;
        }
    }
    EXPECT_EQ(r, before);  // the protected text goes to the file, not into the caller's record
    EXPECT_TRUE(Has(Export(Server(0x2C08, "prot"), r), "SMTPPassword\tprot\n\n"));
    EXPECT_TRUE(Has(Export(Server(0x2C08, ""), r), "SMTPPassword\t\n\n"));
    ServerInfo full = Server(0x2C08);
    std::memset(full.protectedText, 'p', sizeof full.protectedText);  // no terminator
    // The field has no terminator, so the exporter has to stop by count: 45 characters, the most
    // that item 151 holds.
    EXPECT_TRUE(Has(Export(full, r), "SMTPPassword\t" + std::string(45, 'p') + "\n\n"));
}

// The whole model word decides, not its low byte: 0x0C18 leaves the values out while 0x2C18 writes
// them. Only flow control and cable type go blank; the keys, the enable line and the speed stay.
TEST(V09Export, Ports7And8ByModel)
{
    Record r = ExampleRecord();
    const std::string withValues = "Port7_Enable\t1\nPort7_Speed\t\t1\nPort7_FDX\t\t0\nPort7_MDIFlag\t0\n\n";
    const std::string without = "Port7_Enable\t1\nPort7_Speed\t\t1\nPort7_FDX\t\t\nPort7_MDIFlag\t\n\n";
    for (uint16_t model : {0x0C18, 0x0C28, 0x0C48, 0x0CD8}) {
        std::string f = Export(Server(model), r);
        EXPECT_TRUE(Has(f, without)) << std::hex << model;
        EXPECT_TRUE(Has(f, "Port8_FDX\t\t\nPort8_MDIFlag\t\n\n")) << std::hex << model;
    }
    for (uint16_t model : {0x0C08, 0x0C38, 0x2C18, 0x3C18, 0x3CD8})
        EXPECT_TRUE(Has(Export(Server(model), r), withValues)) << std::hex << model;
}

// Which value counts as unset differs by item. Zero is printed for IPAddress but blanks Netmask,
// DNSIP and the device addresses, while all ones blanks Gateway and DNSIP1 but is printed for
// Netmask and Device8_IP. Values are little-endian: 0x0101A8C0 is the bytes C0 A8 01 01,
// 192.168.1.1.
TEST(V09Export, AddressesLeftOut)
{
    struct Case {
        int id;
        uint32_t value;
        const char* line;
    } cases[] = {
        {4, 0, "IPAddress\t0.0.0.0\n\n"},
        {5, 0, "Netmask\t\t\n\n"},
        {5, 0xFFFFFFFF, "Netmask\t\t255.255.255.255\n\n"},
        {6, 0xFFFFFFFF, "Gateway\t\t\n\n"},
        {6, 0x0101A8C0, "Gateway\t\t192.168.1.1\n\n"},
        {9, 0, "DNSIP\t\n\n"},
        {10, 0xFFFFFFFF, "DNSIP1\t\n\n"},
        {191, 0, "AccessIp1\t\n"},
        {651, 0, "Device1_IP\t\n"},
        {658, 0, "Device8_IP\t\n\n"},
        {658, 0xFFFFFFFF, "Device8_IP\t255.255.255.255\n\n"},
    };
    for (const Case& c : cases) {
        Record r = ExampleRecord();
        Set32(r, c.id, c.value);
        EXPECT_TRUE(Has(Export(Server(0x0C08), r), c.line)) << c.line;
    }
}

TEST(V09Export, ListsEmptyAndEdgeEntries)
{
    Record r = PatternRecord();
    ClearConfigTables350v09(r.data());
    for (int i = 0; i < 64; ++i)
        PutLe16(r, 7988 + 8 * i, 0xF000);  // no VLAN: not listed
    std::string f = Export(Server(0x0C08), r);
    size_t lists = 0;
    for (size_t at = 0; (at = f.find("# begin-of-list\n# end-of-list\n", at)) != std::string::npos; ++at)
        ++lists;
    // One empty pair each for the IGMP snooping, multicast and unicast lists: an empty list still
    // writes its markers.
    EXPECT_EQ(lists, 3u);

    // The low 12 bits are the VID and 0x2000 is the second flag, which gives "4094 0 1" and an
    // empty port field after the last space.
    PutLe16(r, 7988 + 8 * 5, 0x2000 | 4094);  // querier only, no router ports
    r[7990 + 8 * 5] = 0;
    r[1868 + 12 * 127] = 9;  // the last entry, any non-zero in-use byte
    // The record holds a port index from 0, so 7 is listed as port 8. The byte at 1876 is the
    // priority.
    r[1869 + 12 * 127] = 7;
    std::memcpy(&r[1870 + 12 * 127], "\xAA\xBB\xCC\xDD\xEE\xFF", 6);
    r[1876 + 12 * 127] = 0;
    f = Export(Server(0x0C08), r);
    EXPECT_TRUE(Has(f, "# begin-of-list\nIGMPSNOOP 4094 0 1 \n# end-of-list\n"));
    EXPECT_TRUE(Has(f, "# begin-of-list\nUMAC AA-BB-CC-DD-EE-FF 8 0\n# end-of-list\n"));
}

// Event masks are written as lower-case hex without a prefix, the port masks with two digits, so
// 0x0c gives 0c. The help lines show stored values: bridge priority 15 is 15 * 4096 = 61440, port
// priority 15 is 15 * 16 = 240.
TEST(V09Export, HexAndPercentValues)
{
    Record r = ExampleRecord();
    Set32(r, 79, 0x1abcd);
    Set32(r, 90, 0x0c);
    Set32(r, 80, 100);
    std::string f = Export(Server(0x0C08), r);
    EXPECT_TRUE(Has(f, "SystemEvents\t1abcd\n\n"));
    EXPECT_TRUE(Has(f, "PortEvents_3\t\t0c\n"));
    EXPECT_TRUE(Has(f, "Traffic-Threshold1\t100%\n"));
    EXPECT_TRUE(Has(f, "# \t--> Range 0 to 100 %.\n"));
    EXPECT_TRUE(Has(f, "# \t--> 15 : 61440\nBridgeId\t8\n\n"));
    EXPECT_TRUE(Has(f, "# \t--> 15 : 240\n# PortCost : \n\n"));
    EXPECT_TRUE(Has(f, "# \t--> 9  : (GMT-06:00)Saskatchewan\n"));
}

}  // namespace
