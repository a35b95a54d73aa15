// Export of row 1: one golden file of a record with every kind of value, and
// the lines that depend on the model code and the protected text.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/ConfigConverterTable.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Record.h"

namespace {

using namespace r350v111;
using Record = std::vector<uint8_t>;

// The item reads its value through an untyped pointer, so T has to be as wide as the item expects.
// Callers name it outright, as in Set<uint32_t>(190, r, 1), since a plain 1 would otherwise choose
// int.
template <typename T>
void Set(int id, Record& r, T v)
{
    SetConfigItem350v111(id, r.data(), &v, nullptr);
}

void SetText(Record& r, int id, const char* text)
{
    // Zeroed and filled with at most 329 characters, so the text handed to the item ends in a NUL
    // whatever its length.
    char in[330] = {};
    std::strncpy(in, text, sizeof in - 1);
    SetConfigItem350v111(id, r.data(), in, nullptr);
}

// A device record: filler in the reserved bytes, values set item by item, the
// lists written into their tables.
Record SampleRecord()
{
    Record r(kRecordSize);
    // Filler shows up as odd values in the golden text if the writer reads a byte that no line
    // below has set.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(i * 7 + 3);
    // Filler would look like used list entries. These loops free the tables first, so they have to
    // come before the chosen entries are written further down.
    for (int e = 0; e < kVlanEntries; ++e)
        putLe16(r.data(), VlanEntry(e), 0);
    for (int i = 0; i < kIgmpEntries; ++i)
        putLe16(r.data(), IgmpEntry(i), 0);
    for (int i = 0; i < 128; ++i) {
        r[StaticUnicastEntry(i)] = 0;
        putLe16(r.data(), StaticMulticastEntry(i), 0);
    }
    SetText(r, 16, "Hall 3 switch");
    SetText(r, 187, "Building 7, second floor, cabinet 12");
    SetText(r, 18, "ring node");
    SetText(r, 19, "ops@example.net");
    putLe32(r.data(), kSystemFlags, 0x10 | 0x04);  // web off, fast recovery on, static
    SetText(r, 189, "user pw");
    Set<uint32_t>(190, r, 1);
    for (int k = 0; k < 10; ++k) {
        Set<uint32_t>(191 + k, r, 0);
        Set<uint32_t>(307 + k, r, inet_addr("255.255.255.0"));
    }
    // Comes after the loop, which would set it back to 0. The other nine addresses stay 0 although
    // all ten have a mask.
    Set<uint32_t>(191, r, inet_addr("192.168.127.253"));
    Set<uint32_t>(4, r, inet_addr("192.168.1.20"));
    Set<uint32_t>(5, r, 0);
    Set<uint32_t>(6, r, inet_addr("192.168.1.1"));
    Set<uint32_t>(9, r, 0xFFFFFFFF);
    Set<uint32_t>(10, r, inet_addr("10.0.0.53"));
    for (int p = 0; p < 8; ++p) {
        int e = PortEntry(p);
        r[e + kPortDisabled] = p == 1 ? 1 : (p == 2 ? 2 : 0);
        // Different moduli for each field keep the ports distinguishable, so a line written from
        // the wrong field or the wrong port changes the golden text.
        r[e + kPortFlags] = uint8_t((p % 3) | (p == 0 ? 0x04 : 0));
        r[e + kPortSpeed] = uint8_t(p % 5);
        r[e + kPortTrunkGroup] = p == 2 ? 1 : 0;
        r[kPortQosFlags + p] = uint8_t(p & 3);
        r[kPortPriority + p] = uint8_t(p % 4);
        r[kPortLock + p] = p == 5;
        r[kRateLimit + 4 * p] = uint8_t(p % 4);
        // Port 1 gets 0x43, ports 2 to 7 get 1 to 6, and port 8 gets 7 | 0x80 = 0x87, so the low
        // three bits and the higher flag bits both vary.
        r[kRateLimit + 4 * p + 1] = uint8_t((p == 0 ? 0x43 : p % 8) | (p == 7 ? 0x80 : 0));
        r[kRateLimit + 4 * p + 2] = uint8_t(p == 0 ? 5 : p + 3);  // 8..10: 16M to 64M
        r[kMailPortEvents + p] = uint8_t(p == 0 ? 6 : 0);
        // Two 16-bit values share a word: for port 1 the upper half is 5 and the lower half 50,
        // giving 0x00050032. Both halves change with p, so swapping them or shifting a port would
        // be seen.
        putLe32(r.data(), kMailPortLoad + 4 * p, (uint32_t(5 + p) << 16) | (50 + p));
        putLe32(r.data(), kRelayPortLoad + 4 * p, (uint32_t(10) << 16) | 90);
        r[kRelayPortEnable + p] = 0;
        r[kRelayPortSelect + p] = 0;
        putLe32(r.data(), kVlanPort + 4 * p, p == 1 ? 5 : 0x1001);
    }
    r[kRelayPortEnable] = 0x03;
    r[kRelayPortSelect] = 0x02;
    r[kRelayPortEnable + 1] = 0x06;
    r[kRelayPortSelect + 1] = 0x06;
    // Set through the item and not as a raw byte, because the stored code differs from the item's
    // value; the item tests show 2 being stored as 4.
    Set<uint8_t>(701, r, 1);
    SetText(r, 702, "public");
    SetText(r, 703, "private");
    r[kSnmpAdminAuth] = 1;
    r[kSnmpUserAuth] = 7;  // no such code: shown as stored
    r[kSnmpPrivacyFlags] = 0x01;
    SetText(r, 705, "adminkey12");
    SetText(r, 707, "");
    SetText(r, 708, "trap.example.net");
    SetText(r, 709, "traps");
    r[kTimeZone] = 49;
    // Clears 80 bytes, two server texts of 40 bytes each, so the name copied next is padded with
    // NULs and the second server is empty.
    std::memset(&r[kTimeServer1], 0, 80);
    std::strcpy(reinterpret_cast<char*>(&r[kTimeServer1]), "pool.ntp.org");
    putLe32(r.data(), kTimeQueryPeriod, 3600);
    putLe32(r.data(), kRedundancyFlags, 0x12);
    r[kRingPort1] = 1;
    r[kRingPort2] = 2;
    r[kCouplingEnable] = 0;
    r[kCouplingControlPort] = 9;
    r[kCouplingPort] = 4;
    // Uneven on purpose of the format: 36863 is 8 x 4096 + 4095, no multiple of 4096, and the
    // hello time of 250 is two and a half seconds. The golden file fixes what is written for such
    // values.
    putLe16(r.data(), kStpBridgePriority, 36863);
    putLe16(r.data(), kStpHelloTime, 250);
    putLe16(r.data(), kStpMaxAge, 2000);
    putLe16(r.data(), kStpForwardDelay, 1500);
    for (int e = 0; e < 12; ++e) {
        r[kStpPortEnable + e] = e % 2;
        r[kStpPortPriority + e] = e == 0 ? 0x8F : uint8_t(16 * e);
        putLe32(r.data(), kStpPortCost + 4 * e, 200000 + e);
    }
    r[kQosMechanism] = 1;
    for (int c = 0; c < 8; ++c)
        r[kCosMap + c] = uint8_t(c / 2);
    for (int t = 0; t < 64; ++t)
        r[kTosMap + t] = uint8_t(t % 4);
    putLe16(r.data(), kManagementVid, 1);
    // Bit 0x8000 marks an entry in use and the low 12 bits are its VID. The VIDs stand in the
    // order 1, 88, 2, 54, so the golden file also fixes the order in which the VLANs are written.
    putLe16(r.data(), VlanEntry(0), 0x9001);
    putLe32(r.data(), VlanEntry(0) + 4, 0);
    putLe16(r.data(), VlanEntry(1), 0x9000 | 88);
    putLe32(r.data(), VlanEntry(1) + 4, FixedBit(1));
    putLe16(r.data(), VlanEntry(2), 0x8000 | 2);
    putLe32(r.data(), VlanEntry(2) + 4, FixedBit(1) | ForbiddenBit(3));
    putLe16(r.data(), VlanEntry(3), 0x8000 | 54);
    putLe32(r.data(), VlanEntry(3) + 4, FixedBit(1));
    putLe16(r.data(), VlanEntry(4), 88);  // free: not listed
    putLe32(r.data(), VlanEntry(4) + 4, FixedBit(1));
    putLe16(r.data(), kIgmpFlags, 0x8000);
    putLe16(r.data(), kIgmpQueryPeriod, 300);
    putLe16(r.data(), IgmpEntry(0), 1 | 0x4000);
    putLe16(r.data(), IgmpEntry(0) + 2, 0x0003);
    // Entry 1 was freed above and stays so, which puts a gap between two used entries.
    putLe16(r.data(), IgmpEntry(2), 23 | 0x6000);
    putLe16(r.data(), IgmpEntry(2) + 2, 0x0090);
    putLe16(r.data(), IgmpEntry(3), 0x6000);  // VID 0: not written
    const uint8_t mmac[6] = {0x01, 0x5A, 0xC3, 0x01, 0x02, 0x03};
    putLe16(r.data(), StaticMulticastEntry(4), 1);
    std::memcpy(&r[StaticMulticastEntry(4) + 2], mmac, 6);
    // 0x0085 sets bits 0, 2 and 7, that is ports 1, 3 and 8. The entry is a 16-bit in-use word,
    // six address bytes and this mask at offset 8.
    putLe32(r.data(), StaticMulticastEntry(4) + 8, 0x0085);
    const uint8_t umac[6] = {0x00, 0x5A, 0xC3, 0x01, 0x02, 0x03};
    r[StaticUnicastEntry(9)] = 1;
    r[StaticUnicastEntry(9) + 1] = 0;
    std::memcpy(&r[StaticUnicastEntry(9) + 2], umac, 6);
    r[StaticUnicastEntry(9) + 8] = 2;
    SetText(r, 74, "smtp.example.net");
    SetText(r, 75, "alarm@example.net");
    // Two empty recipients in front of a filled one show that the fourth address keeps its own
    // place.
    SetText(r, 76, "");
    SetText(r, 77, "");
    SetText(r, 78, "last@example.net");
    SetText(r, 150, "mailer");
    // Must never reach the exported file; the last test of this file searches for exactly this
    // text.
    SetText(r, 151, "record's own password");
    putLe32(r.data(), kMailSystemEvents, 0x13);
    // The two DI 1 events, 0x40 and 0x80, are both on, and only 0x80 is also set in the select
    // word, so they land on different relays.
    putLe32(r.data(), kRelayEventEnable, 0x01 | 0x10 | 0x40 | 0x80);
    putLe32(r.data(), kRelayEventSelect, 0x10 | 0x80);
    for (int d = 0; d < 12; ++d)
        putNet32(r.data(), DeviceIpEntry(d), 0);
    putNet32(r.data(), DeviceIpEntry(0), inet_addr("192.168.1.101"));
    putNet32(r.data(), DeviceIpEntry(8), inet_addr("192.168.1.109"));
    r[kMirrorPort] = 3;
    r[kMirroredPort] = 4;
    r[kWatchDirection] = 2;
    return r;
}

std::string Export(const Record& r, uint16_t model, const char* protectedText)
{
    ServerInfo server;
    server.modelCode = model;
    std::strncpy(server.protectedText, protectedText, sizeof server.protectedText - 1);
    ConfigStream stream;
    ExportConfig350v111(stream, server, r.data());
    std::string text = stream.contents();
    // Compare as on a Unix reader: one LF per line end.
    std::string lf;
    // Drops a CR only when an LF follows, so a stray CR stays in the text and shows up as a
    // difference.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    return lf;
}

TEST(Config350v111Export, GoldenFile)
{
    const Record r = SampleRecord();
    const Record before = r;
    // 0x0C18 is one of the fibre codes, so the golden file holds the blank flow control and cable
    // type lines for ports 7 and 8.
    std::string text = Export(r, 0x0C18, "protected secret");
    EXPECT_EQ(r, before);  // the writer works on its own copy
    const std::string path = std::string(ORV350V111_GOLDEN_DIR) + "/orv350v111.ini";
    // With ORV_UPDATE_GOLDEN set, the test rewrites the file and reports itself as skipped, so an
    // update run cannot pass for a comparison. Binary mode keeps the line ends as they are.
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        GTEST_SKIP() << "golden file written";
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str());
}

TEST(Config350v111Export, LineEndsAreCrLfAndTheRowWritesThroughTheTable)
{
    ServerInfo server;
    server.modelCode = 0x2C08;
    // Exports straight into the stream because Export() strips the very CRs this test looks for.
    const Record r = SampleRecord();
    ConfigStream stream;
    // The version is packed one part to a byte: 0x01010100 is 1.1.1 with a last byte of 0.
    const ConfigConverterEntry* row = FindConfigConverter(0x2C08, 0x01010100);
    ASSERT_TRUE(row && row->ExportText);
    row->ExportText(stream, server, r.data());
    const std::string& text = stream.contents();
    EXPECT_EQ(text.rfind("[Lanterra Server Configuration File]\r\n# Model Name\r\nModelName\t", 0), 0u);
    EXPECT_TRUE(text.ends_with("\r\n\r\n# ----------End of File----------\r\n"));
}

// Ports 7 and 8 of the fibre codes go without flow control and cable type; the
// 0x3Cxx code of the same name gets them.
TEST(Config350v111Export, FibrePortsByModelCode)
{
    const Record r = SampleRecord();
    struct Case {
        uint16_t model;
        bool fibre;
    } cases[] = {{0x0C18, true}, {0x0CB8, true}, {0x3C18, false}, {0x0C08, false}, {0x2C18, false}};
    for (const Case& c : cases) {
        std::string text = Export(r, c.model, "");
        const bool blank = text.find("\nPort7_FDX\t\t\n\nPort7_MDIFlag\t\n\n") != std::string::npos &&
                           text.find("\nPort8_FDX\t\t\n\nPort8_MDIFlag\t\t\n\n") != std::string::npos;
        EXPECT_EQ(blank, c.fibre) << std::hex << c.model;
        // The converse of the blank check: port 7 has flag byte 6 % 3 = 0, so a code with flow
        // control writes a plain 0 there. Testing both keeps a missing line from passing as "not
        // blank".
        EXPECT_EQ(text.find("\nPort7_FDX\t\t0\n") != std::string::npos, !c.fibre) << std::hex << c.model;
    }
}

TEST(Config350v111Export, SmtpPasswordIsTheProtectedText)
{
    std::string text = Export(SampleRecord(), 0x0C08, "fetched");
    EXPECT_NE(text.find("\nSMTPPassword\t\t\tfetched\n\n"), std::string::npos);
    EXPECT_EQ(text.find("record's own password"), std::string::npos);
}

}  // namespace
