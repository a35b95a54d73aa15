// Item access of row 0: every id against the record layout (what a Set may
// touch, how much a Get writes), then the conversions and ranges item by item.
#include <gtest/gtest.h>

#include <optional>

#include "V09TestSupport.h"

namespace {

// The record layout, written from the field table: ids first .. first +
// (count - 1) * idStep, field at off + k * offStep of len bytes.
struct Layout {
    int first, count, idStep;
    int off, offStep, len;
    int getWidth;  // bytes a Get writes; 0 for set-only ids
    enum { kGetSet, kGetOnly, kSetOnly } access = kGetSet;
    bool vlanTable = false;  // a Set may also touch the VLAN entries' words and members
    int pairAt = 0;          // a second byte this far after the field (the relay-2 bytes)
};

const Layout kLayout[] = {
    {1, 1, 1, 0, 0, 4, 4},         {2, 1, 1, 8, 0, 2, 2},        {3, 1, 1, 10, 0, 2, 2},
    {4, 3, 1, 12, 4, 4, 4},        {8, 1, 1, 24, 0, 4, 4},       {9, 2, 1, 28, 4, 4, 4},
    {12, 1, 1, 36, 0, 30, 31},     {15, 1, 1, 192, 0, 30, 31},   {16, 1, 1, 224, 0, 32, 31},
    {18, 1, 1, 348, 0, 30, 31},    {19, 1, 1, 388, 0, 30, 31},   {22, 3, 1, 3444, 1, 1, 1},
    {26, 8, 6, 3448, 68, 1, 1},    {27, 8, 6, 3449, 68, 1, 1},   {28, 8, 6, 3450, 68, 1, 1},
    {29, 8, 6, 3449, 68, 1, 1},    {74, 1, 1, 4996, 0, 30, 31},  {75, 4, 1, 5036, 40, 30, 31},
    {79, 1, 1, 5196, 0, 4, 4},     {80, 8, 1, 5208, 4, 4, 4},    {88, 8, 1, 5200, 1, 1, 1},
    {104, 2, 1, 8504, 2, 2, 2},    {112, 1, 1, 24, 0, 4, 4},     {137, 4, 1, 4904, 2, 2, 2},
    {141, 1, 1, 4912, 0, 4, 4},    {142, 8, 1, 5208, 4, 4, 4},   {150, 1, 1, 5240, 0, 45, 46},
    {151, 1, 1, 5286, 0, 46, 46},  {153, 2, 1, 5332, 0, 8, 4},   {155, 16, 1, 5340, 1, 1, 1},
    {171, 8, 1, 5356, 4, 4, 4},    {179, 8, 1, 5356, 4, 4, 4},   {187, 1, 1, 264, 0, 80, 81},  {188, 1, 1, 24, 0, 4, 4, Layout::kGetOnly},
    {189, 1, 1, 76, 0, 16, 17},    {190, 1, 1, 108, 0, 4, 4},    {191, 10, 1, 112, 4, 4, 32},
    {201, 1, 1, 428, 0, 30, 31, Layout::kGetOnly},               {202, 1, 1, 468, 0, 30, 31, Layout::kGetOnly},
    {203, 1, 1, 532, 0, 30, 31, Layout::kGetOnly},               {204, 1, 1, 596, 0, 30, 31, Layout::kGetOnly},
    {206, 1, 1, 664, 0, 4, 4},     {207, 1, 1, 668, 0, 1, 1},    {208, 2, 1, 672, 40, 40, 41},
    {210, 1, 1, 752, 0, 1, 1},     {211, 8, 1, 756, 1, 1, 1},    {219, 8, 1, 764, 1, 1, 1},
    {227, 8, 1, 772, 1, 1, 1},     {235, 8, 1, 780, 1, 1, 1},    {243, 8, 1, 3404, 1, 1, 1},
    {251, 8, 1, 3412, 4, 2, 15},   {283, 8, 1, 3414, 4, 1, 5},
    {291, 8, 1, 3451, 68, 1, 1, Layout::kGetOnly},               {299, 8, 1, 3452, 68, 30, 31, Layout::kGetOnly},
    {307, 10, 1, 152, 4, 4, 0, Layout::kSetOnly},                {317, 27, 1, 788, 1, 1, 1},
    {345, 29, 1, 815, 1, 1, 1},    {374, 1, 1, 4, 0, 4, 4, Layout::kGetOnly},
    {383, 1, 1, 4990, 0, 1, 1},    {384, 2, 1, 4988, 1, 1, 1},   {386, 1, 1, 4992, 0, 1, 1},
    {387, 1, 1, 4991, 0, 1, 1},    {392, 8, 1, 756, 1, 1, 1},    {400, 8, 4, 5388, 4, 4, 2},
    {401, 8, 4, 5388, 4, 4, 2, Layout::kGetSet, true},
    {402, 8, 4, 5388, 4, 0, 320, Layout::kGetSet, true},
    {403, 8, 4, 5388, 4, 0, 320, Layout::kGetSet, true},
    {434, 4, 1, 5332, 0, 8, 4},    {438, 2, 1, 5332, 0, 4, 4},   {440, 1, 1, 7986, 0, 2, 2},
    {441, 1, 1, 7984, 0, 2, 1},    {442, 1, 1, 4912, 0, 4, 4},
    {445, 1, 1, 7980, 0, 2, 2, Layout::kGetSet, true},
    {446, 3, 1, 24, 0, 4, 4},      {501, 8, 1, 4856, 1, 1, 1},   {551, 8, 1, 4864, 1, 1, 1},
    {601, 8, 1, 4872, 4, 4, 4},    {651, 8, 1, 3992, 108, 4, 4},
};

struct Footprint {
    std::vector<bool> bytes = std::vector<bool>(kConfig350v09Size, false);
    int getWidth = 0;
    bool getOnly = false, setOnly = false;
};

std::optional<Footprint> FootprintOf(int id)
{
    for (const Layout& l : kLayout) {
        int k = id - l.first;
        if (k < 0 || k % l.idStep || k / l.idStep >= l.count)
            continue;
        k /= l.idStep;
        // The relay link and traffic items 155 to 170 share one byte pair per port.
        if (l.first == 155)
            k %= 8;
        Footprint f;
        f.getWidth = l.getWidth;
        f.getOnly = l.access == Layout::kGetOnly;
        f.setOnly = l.access == Layout::kSetOnly;
        for (int b = 0; b < l.len; ++b)
            f.bytes[size_t(l.off + k * l.offStep + b)] = true;
        if (l.first == 155)
            f.bytes[size_t(5348 + k)] = true;
        if (l.vlanTable)
            for (int i = 0; i < 64; ++i)
                for (int b : {0, 1, 4, 5, 6, 7})
                    f.bytes[size_t(VlanEntry(i) + b)] = true;
        return f;
    }
    return std::nullopt;
}

// Each id, Set with a spread of numbers and texts on a pattern record: only
// the id's own bytes change, a get-only id changes nothing, and every settable
// id changes something for one of the inputs. Get writes its width and no more.
TEST(V09Items, SetTouchesOnlyTheItemsBytes)
{
    const uint32_t numbers[] = {0, 1, 2, 3, 4, 5, 15, 100, 600, 0x12345678};
    const char* texts[] = {"7,9", "2 4M 1 0 1", "4M", "", "a text longer than every field of this record: 0123456789"
                           "0123456789012345678901234567890123456789012345678901234567890123456789"};
    for (int id = 0; id <= 900; ++id) {
        SCOPED_TRACE(testing::Message() << "id " << id);
        std::optional<Footprint> f = FootprintOf(id);
        Record base = PatternRecord();
        if (id >= 402 && id <= 431)
            Set32(base, 400 + (id - 402) / 4 * 4, 0);  // a Trunk port takes VLAN lists
        bool changed = false;
        auto check = [&](const void* in) {
            Record r = base;
            SetConfigItem350v09(id, r.data(), in, nullptr);
            for (size_t b = 0; b < r.size(); ++b) {
                if (r[b] == base[b])
                    continue;
                changed = true;
                ASSERT_TRUE(f && !f->getOnly && f->bytes[b]) << "byte " << b;
            }
        };
        for (uint32_t n : numbers) {
            uint8_t in[330] = {};
            std::memcpy(in, &n, 4);
            check(in);
        }
        for (const char* t : texts) {
            char in[330] = {};
            std::strncpy(in, t, sizeof in - 1);
            check(in);
        }
        EXPECT_EQ(changed, f && !f->getOnly);

        uint8_t out[400];
        std::memset(out, 0xEE, sizeof out);
        GetConfigItem350v09(id, base.data(), out, nullptr);
        int width = f && !f->setOnly ? f->getWidth : 0;
        for (int b = width; b < int(sizeof out); ++b)
            ASSERT_EQ(out[b], 0xEE) << "Get wrote out[" << b << "]";
    }
}

TEST(V09Items, RecordSizeAndHeaderWordsTravelUnchanged)
{
    EXPECT_EQ(ConfigSize350v09(), 8508);
    Record r = PatternRecord();
    EXPECT_EQ(Get32(r, 1), Le32(r, 0));
    EXPECT_EQ(Get32(r, 374), Le32(r, 4));
    EXPECT_EQ(Get32(r, 2) & 0xFFFF, Le16(r, 8));
    EXPECT_EQ(Get32(r, 105) & 0xFFFF, Le16(r, 8506));
}

// Conversions of single items: (id, record bytes before, value stored, record
// bytes expected, value read back).
TEST(V09Items, Conversions)
{
    struct Case {
        const char* what;
        int id;
        int off, width;       // the field the case looks at
        uint32_t before;      // field content before the Set
        uint32_t in;          // value given to Set (little-endian buffer)
        uint32_t after;       // field content after
        uint32_t got;         // Get after the Set
    } cases[] = {
        {"port 7 speed", 64, 3858, 1, 0x00, 3, 0x03, 3},
        {"disable: 1 enables", 26, 3448, 1, 0x01, 1, 0x00, 1},
        {"disable: 0 disables", 26, 3448, 1, 0x00, 0, 0x01, 0},
        {"disable: 7 disables", 26, 3448, 1, 0x00, 7, 0x01, 0},
        {"cable type 2", 27, 3449, 1, 0xF5, 2, 0xF6, 2},
        {"cable type 3 refused", 27, 3449, 1, 0xF5, 3, 0xF5, 1},
        {"flow control on", 29, 3449, 1, 0xF1, 1, 0xF5, 1},
        {"flow control 2 clears", 29, 3449, 1, 0xF5, 2, 0xF1, 0},
        {"fast recovery 1", 8, 24, 4, 0x100, 1, 0x104, 1},
        {"fast recovery 2 clears", 8, 24, 4, 0x104, 2, 0x100, 0},
        {"web off", 447, 24, 4, 0x00, 0, 0x10, 0},
        {"web on", 447, 24, 4, 0x10, 5, 0x00, 1},
        {"telnet off", 448, 24, 4, 0x00, 0, 0x20, 0},
        {"DHCP", 446, 24, 4, 0x02, 1, 0x01, 1},
        {"BOOTP", 446, 24, 4, 0x01, 2, 0x02, 2},
        {"static", 446, 24, 4, 0x07, 0, 0x04, 0},
        {"mode 3 refused", 446, 24, 4, 0x06, 3, 0x06, 2},
        {"hello 2 s", 137, 4904, 2, 0, 2, 200, 2},
        {"hello reads whole seconds", 137, 4904, 2, 250, 65536 + 250, 25000, 250},
        {"bridge 8", 140, 4910, 2, 0x0FFF, 8, 0x8000, 8},
        {"bridge 16 refused", 140, 4910, 2, 0x1234, 16, 0x1234, 1},
        {"protocol 1", 141, 4912, 4, 0x00, 1, 0x02, 1},
        {"protocol 2 refused", 141, 4912, 4, 0x02, 2, 0x02, 1},
        {"master 1", 442, 4912, 4, 0x02, 1, 0x12, 1},
        {"threshold low half", 80, 5208, 4, 0x00AA0011, 0x10000 + 50, 0x00AA0032, 50},
        {"duration high half", 142, 5208, 4, 0x00AA0011, 0x10000 + 30, 0x001E0011, 30},
        {"relay load high half", 179, 5356, 4, 0x00010002, 300, 0x012C0002, 300},
        {"port priority 15", 551, 4864, 1, 0x0F, 15, 0xF0, 15},
        {"port priority 16 refused", 551, 4864, 1, 0x37, 16, 0x37, 3},
        {"query period 20 with high bits", 440, 7986, 2, 100, 65536 + 20, 20, 20},
        {"query period 601 refused", 440, 7986, 2, 100, 601, 100, 100},
        {"IGMP on", 441, 7984, 2, 0x0001, 1, 0x8001, 1},
        {"IGMP off", 441, 7984, 2, 0x8001, 0, 0x0001, 0},
        {"ToS inspect", 392, 756, 1, 0x02, 9, 0x03, 1},
        {"CoS inspect reads 2", 211, 756, 1, 0x01, 1, 0x03, 2},
        {"CoS inspect off", 211, 756, 1, 0x03, 0, 0x01, 0},
        {"priority 3", 219, 764, 1, 0, 3, 3, 3},
        {"priority 4 refused", 219, 764, 1, 1, 4, 1, 1},
        {"ToS class 36", 345, 815, 1, 0, 2, 2, 2},
        {"ToS 256 + 1 is 1", 373, 843, 1, 0, 257, 1, 1},
        {"coupling 2 refused", 383, 4990, 1, 1, 2, 1, 1},
        {"ring port 9 refused", 384, 4988, 1, 3, 9, 3, 3},
        {"coupling port 8", 386, 4992, 1, 3, 8, 8, 8},
        {"VLAN type Access", 400, 5388, 4, 0x0005, 1, 0x1005, 1},
        {"VLAN type Trunk", 400, 5388, 4, 0xF1005, 0, 0xF0005, 0},
        {"PVID with high bits", 401, 5388, 4, 0x1005, 65536 + 1, 0x1001, 1},
        {"PVID 4095 refused", 401, 5388, 4, 0x1005, 4095, 0x1005, 5},
        {"device IP port 8", 658, 4748, 4, 0, 0x04030201, 0x04030201, 0x04030201},
        {"override relay 1", 438, 5332, 4, 0, 1, 1, 1},
        {"override relay 2, 2 refused", 439, 5332, 4, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record r = PatternRecord();
        for (int b = 0; b < c.width; ++b)
            r[c.off + b] = uint8_t(c.before >> (8 * b));
        Set32(r, c.id, c.in);
        uint32_t field = 0;
        for (int b = 0; b < c.width; ++b)
            field |= uint32_t(r[c.off + b]) << (8 * b);
        EXPECT_EQ(field, c.after);
        uint32_t got = Get32(r, c.id);
        EXPECT_EQ(got & (c.width == 1 ? 0xFF : 0xFFFFFFFF), c.got);
    }
}

// The relay events: 0 off, 1 relay 1, 2 relay 2 over an enable and a relay-2 bit.
TEST(V09Items, RelayEvents)
{
    Record r = PatternRecord();
    PutLe32(r, 5332, 0);
    PutLe32(r, 5336, 0);
    Set32(r, 153, 1);   // power 1: bit 4, relay 1
    Set32(r, 437, 2);   // DI 2 off to on: bit 9, relay 2
    Set32(r, 154, 3);   // refused
    EXPECT_EQ(Le32(r, 5332), 0x210u);
    EXPECT_EQ(Le32(r, 5336), 0x200u);
    EXPECT_EQ(Get32(r, 153), 1u);
    EXPECT_EQ(Get32(r, 437), 2u);
    EXPECT_EQ(Get32(r, 154), 0u);

    struct Link {
        uint32_t value;
        uint8_t enable, relay2;  // the low three bits of the port's two bytes
    } links[] = {{0, 0x0, 0x0}, {1, 0x1, 0x0}, {2, 0x1, 0x1}, {3, 0x2, 0x0}, {4, 0x2, 0x2}};
    for (const Link& l : links) {
        SCOPED_TRACE(l.value);
        r[5340 + 3] = 0xF8 | 0x04;
        r[5348 + 3] = 0xF8 | 0x03;
        Set32(r, 158, l.value);  // port 4
        EXPECT_EQ(r[5343], 0xF8 | 0x04 | l.enable);
        EXPECT_EQ(r[5351], 0xF8 | l.relay2);
        EXPECT_EQ(Get32(r, 158) & 0xFF, l.value);
    }
    r[5343] = 0x03;  // both link bits: bit 0 decides
    r[5351] = 0x00;
    EXPECT_EQ(Get32(r, 158) & 0xFF, 1u);
    Set32(r, 166, 2);  // traffic event of port 4, relay 2
    EXPECT_EQ(r[5343], 0x07);
    EXPECT_EQ(r[5351], 0x04);
    EXPECT_EQ(Get32(r, 166) & 0xFF, 2u);
}

TEST(V09Items, Texts)
{
    Record r = PatternRecord();
    SetText(r, 16, std::string(30, 'N') + "XY");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[224]), 30), std::string(30, 'N'));
    EXPECT_EQ(r[254], 0);
    EXPECT_EQ(r[255], 0);
    EXPECT_EQ(GetText(r, 16), std::string(30, 'N'));

    SetText(r, 189, "pw");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[76]), 16), "pw" + std::string(14, ' '));
    EXPECT_EQ(GetText(r, 189), "pw");

    SetText(r, 151, std::string(50, 's'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[5286]), 46), std::string(45, 's') + '\0');

    SetText(r, 208, "time.example.net");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[672]), 40), "time.example.net" + std::string(24, '\0'));
    std::memset(&r[712], 'T', 40);
    EXPECT_EQ(GetText(r, 209), std::string(40, 'T'));

    SetText(r, 12, "trap   ");
    EXPECT_EQ(GetText(r, 12), "trap");
    EXPECT_EQ(GetText(r, 303), std::string(reinterpret_cast<char*>(&r[3448 + 4 * 68 + 4]), 30));
    std::memcpy(&r[3448 + 5 * 68 + 4], "port six\0", 9);
    EXPECT_EQ(GetText(r, 304), "port six");
}

TEST(V09Items, AccessListText)
{
    Record r = PatternRecord();
    Set32(r, 191, 0);
    Set32(r, 307, Addr("255.255.255.0"));
    EXPECT_EQ(GetText(r, 191), "");
    Set32(r, 191, Addr("192.168.127.253"));
    EXPECT_EQ(GetText(r, 191), "192.168.127.253/255.255.255.0");
    Set32(r, 200, Addr("10.0.0.1"));
    Set32(r, 316, Addr("255.255.255.255"));
    EXPECT_EQ(GetText(r, 200), "10.0.0.1/255.255.255.255");
    uint32_t untouched = 0x5A5A5A5A;
    GetConfigItem350v09(307, r.data(), &untouched, nullptr);
    EXPECT_EQ(untouched, 0x5A5A5A5Au);
}

TEST(V09Items, RateLimitTexts)
{
    struct Case {
        const char* text;
        uint8_t policyBefore, rateBefore;
        uint8_t policy, rate;
    } cases[] = {
        {"256 NL 0 0 0", 2, 0x85, 0, 0x80},    // the low byte of 256
        {"2 16M 1 0 1", 1, 0x03, 2, 0x53},     // 16M is not among the first eight: rate kept
        {"3 8M 0 1 0", 0, 0x70, 3, 0x27},
        {"4 1M 1 1 1", 1, 0x00, 1, 0x74},      // policy 4 refused, the rest stored
        {"2 512k 0 0 0", 0, 0x01, 2, 0x01},    // names are matched exactly
        {"1 2M", 0, 0x70, 1, 0x75},            // a short text changes only what it carries
        {"x", 3, 0x11, 3, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Record r = PatternRecord();
        r[3412 + 8] = c.policyBefore;
        r[3413 + 8] = c.rateBefore;
        SetText(r, 253, c.text);
        EXPECT_EQ(r[3420], c.policy);
        EXPECT_EQ(r[3421], c.rate);
    }
    Record r = PatternRecord();
    r[3412] = 2;
    r[3413] = 0x53;
    EXPECT_EQ(GetText(r, 251), "2 512K 1 0 1");
    r[3413] = 0x0C;  // an index the table has no name for
    EXPECT_EQ(GetText(r, 251), "2 ? 0 0 0");

    struct Egress {
        const char* text;
        uint8_t stored;
    } egress[] = {{"4M", 6}, {"4m", 9}, {"4M ", 9}, {"16M", 9}, {"NL", 0}, {"", 9}};
    for (const Egress& e : egress) {
        SCOPED_TRACE(e.text);
        r[3414] = 9;
        SetText(r, 283, e.text);
        EXPECT_EQ(r[3414], e.stored);
    }
    r[3414] = 10;
    EXPECT_EQ(GetText(r, 283), "64M");
    r[3414] = 11;
    EXPECT_EQ(GetText(r, 283), "?");
}

// Trunk ports take VLAN lists only when this import stored Trunk for them.
TEST(V09Items, VlanListsNeedTrunkStoredInThisImport)
{
    Record r = PatternRecord();
    ClearConfigTables350v09(r.data());
    PutLe32(r, 5388, 0x0005);  // port 1: the record already says Trunk
    SetText(r, 402, "10");
    EXPECT_EQ(GetText(r, 402), "");
    Set32(r, 400, 0);
    SetText(r, 402, "10");
    EXPECT_EQ(GetText(r, 402), "10");
    Set32(r, 400, 1);  // Access: the lists are not taken
    SetText(r, 402, "11");
    EXPECT_EQ(GetText(r, 402), "10");
}

TEST(V09Items, PvidAndManagementVidClaimTheirVlan)
{
    Record r = PatternRecord();
    ClearConfigTables350v09(r.data());
    PutLe32(r, 5388 + 4, 0x1007);
    Set32(r, 405, 4095);  // refused, but VLAN 7 still gets its entry
    EXPECT_EQ(Le16(r, VlanEntry(0)) & 0x9FFF, 0x9007);
    EXPECT_EQ(Le32(r, VlanEntry(0) + 4), 0u);
    Set32(r, 445, 300);
    EXPECT_EQ(Le16(r, 7980), 300);
    EXPECT_EQ(Le16(r, VlanEntry(1)) & 0x9FFF, 0x9000 | 300);
    Set32(r, 409, 300);  // an entry already holds 300
    EXPECT_EQ(Le16(r, VlanEntry(2)) & 0x8000, 0);
}

}  // namespace
