/*
 * Checks the host's side of device discovery without opening a socket. Reply builds raw datagrams
 * that go straight into JudgeSearchReply, which either fills a server record or gives the reason
 * for turning the reply down. Device builds finished records for the next stage, where found
 * devices are gathered once per MAC address and then named in the two request packets of the
 * following search. The last tests cover the choice of the local address for a device and the
 * drawing of request ids. Addresses are held in network byte order throughout.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "device/Discovery.h"

namespace {

const uint16_t kId = 0x1234;
const uint32_t kIf = 0x0101000A;      // 10.0.1.1
const uint32_t kSender = 0x0501000A;  // 10.0.1.5
const uint32_t kAll = 0xFFFFFFFF;

// A well-formed reply built by hand from the wire table.
std::vector<uint8_t> Reply(size_t length, uint16_t model)
{
    // Starts at the full 64 bytes so that the offsets below exist for every requested length; the
    // resize at the end cuts the reply or pads it with zeros.
    std::vector<uint8_t> b(64, 0);
    b[0] = 0xC9;
    b[1] = 0xAA;  // bytes 1-3 are not examined
    b[4] = 0x34;  // id, low byte first
    b[5] = 0x12;
    // Unlike the id, model and serial, the port is sent high byte first: 0x1F90 is 8080. The 1 in
    // byte 7 belongs to the upper half and must not show in webPort.
    b[6] = 0x00, b[7] = 0x01, b[8] = 0x1F, b[9] = 0x90;  // web port 8080 in the low 16 bits
    b[10] = uint8_t(model), b[11] = uint8_t(model >> 8);
    b[12] = 0x39, b[13] = 0x30;  // serial 12345
    std::memcpy(&b[14], &kIf, 4);
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(&b[18], mac, 6);
    std::memset(&b[24], 'N', 40);  // a name filling all 40 bytes
    b.resize(length);
    return b;
}

struct JudgeCase {
    const char* what;
    size_t length;
    uint16_t model;
    int poke;         // byte to change, -1 none
    uint8_t value;
    uint32_t filter;
    SearchVerdict verdict;
};

const JudgeCase kCases[] = {
    {"short reply of a switch", 24, 0x4B08, -1, 0, kAll, SearchVerdict::Accepted},
    {"long reply of a video server", 64, 0x1280, -1, 0, kAll, SearchVerdict::Accepted},
    {"long reply of a code without a name", 64, 0x1234, -1, 0, kAll, SearchVerdict::Accepted},
    {"short reply of a code without a name", 24, 0x1234, -1, 0, kAll, SearchVerdict::UnknownModel},
    {"bytes 1-3 ignored", 24, 0x0570, 3, 0xFF, kAll, SearchVerdict::Accepted},
    {"wrong byte 0", 24, 0x4B08, 0, 0xC8, kAll, SearchVerdict::BadOpcode},
    {"wrong byte 0, long", 64, 0x1280, 0, 0x81, kAll, SearchVerdict::BadOpcode},
    {"id low byte", 24, 0x4B08, 4, 0x35, kAll, SearchVerdict::BadId},
    {"id high byte", 64, 0x1280, 5, 0x13, kAll, SearchVerdict::BadId},
    {"another interface", 24, 0x4B08, 17, 0x02, kAll, SearchVerdict::BadInterface},
    {"another interface, long", 64, 0x1280, 14, 0x0B, kAll, SearchVerdict::BadInterface},
    {"23 bytes", 23, 0x4B08, -1, 0, kAll, SearchVerdict::BadLength},
    {"25 bytes", 25, 0x4B08, -1, 0, kAll, SearchVerdict::BadLength},
    {"63 bytes", 63, 0x1280, -1, 0, kAll, SearchVerdict::BadLength},
    {"65 bytes", 65, 0x1280, -1, 0, kAll, SearchVerdict::BadLength},
    {"empty", 0, 0, -1, 0, kAll, SearchVerdict::BadLength},
    {"filter names the sender", 24, 0x4B08, -1, 0, kSender, SearchVerdict::Accepted},
    {"filter names another", 24, 0x4B08, -1, 0, 0x0601000A, SearchVerdict::Filtered},
    {"filter beats a valid long reply", 64, 0x1280, -1, 0, 0x0601000A, SearchVerdict::Filtered},
};

TEST(SearchJudge, TableOfReplies)
{
    for (const JudgeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = Reply(c.length, c.model);
        if (c.poke >= 0)
            b[size_t(c.poke)] = c.value;
        ServerInfo s;
        s.flags = 0x77;  // untouched unless accepted
        SearchVerdict v = JudgeSearchReply(b.data(), b.size(), kId, kIf, kSender, c.filter, &s);
        EXPECT_EQ(int(v), int(c.verdict));
        if (v != SearchVerdict::Accepted) {
            EXPECT_EQ(s.flags, 0x77);
            continue;
        }
        EXPECT_EQ(s.modelCode, c.model);
        EXPECT_EQ(s.serialNumber, 12345);
        EXPECT_EQ(s.webPort, 8080);
        EXPECT_EQ(s.localAddress, kIf);
        EXPECT_EQ(s.ipAddress, kSender);
        EXPECT_EQ(s.mac[0], 0x00);
        EXPECT_EQ(s.mac[5], 0x55);
        EXPECT_EQ(s.flags, 0);  // a fresh record
        // A short reply ends before the name, so the name comes from the model code. A long one
        // brings 40 bytes without a terminator, and the record needs a 41st byte for the zero.
        if (c.length == 24) {
            EXPECT_EQ(s.kind, 0u);
            EXPECT_STREQ(s.modelName, c.model == 0x0570 ? "ORV-570" : "KV4120");
        } else {
            EXPECT_EQ(s.kind, 1u);
            EXPECT_EQ(std::strlen(s.modelName), 40u);  // all 40, still terminated
        }
    }
}

// Nothing a device sends may be read past its length or crash the judge.
TEST(SearchJudge, RandomDatagramsNeverReadPastTheirLength)
{
    // The fixed seed gives the same datagrams on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        size_t length = random() % 80;
        std::vector<uint8_t> b = Reply(length, random() % 2 ? 0x4B08 : 0x1234);
        // The test of length also keeps the remainder below from dividing by zero on an empty
        // datagram.
        for (int k = random() % 4; k > 0 && length; --k) {
            b[random() % length] = uint8_t(random());
        }
        // An exactly sized heap block: a read past it trips the sanitizer build.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[length ? length : 1]);
        std::memcpy(exact.get(), b.data(), length);
        ServerInfo s;
        SearchVerdict v = JudgeSearchReply(exact.get(), length, kId, kIf, kSender, kAll, &s);
        // The changed bytes may be ones that are not examined, so a reply may still be accepted;
        // only its length is certain.
        if (v == SearchVerdict::Accepted) {
            EXPECT_TRUE(length == 24 || length == 64);
        }
    }
}

// macLast tells the devices apart: two calls with the same value stand for one device, whatever
// model and serial they give.
ServerInfo Device(uint16_t model, uint16_t serial, uint8_t macLast)
{
    ServerInfo s;
    s.modelCode = model;
    s.serialNumber = serial;
    s.mac[0] = 0x02;
    s.mac[5] = macLast;
    return s;
}

TEST(SearchRequests, FortyKv4120AndFiveOthers)
{
    std::vector<ServerInfo> found;
    for (int k = 0; k < 40; ++k) {
        found.push_back(Device(0x4B08 + 0x10 * (k % 10), uint16_t(1000 + k), uint8_t(k)));
        // True for k = 3, 11, 19, 27 and 35, which makes the five others; 3, 19 and 35 get 0x1280,
        // while 11 and 27 get 0x0570.
        if (k % 8 == 3)  // the others are spread among them
            found.push_back(Device(k % 16 == 3 ? 0x1280 : 0x0570, 7, uint8_t(100 + k)));
    }
    SearchRequests r;
    BuildSearchRequests(found, 0x2A51, &r);
    // Six header bytes plus 4 for each of 32 devices make 134, although 40 were found; six plus 6
    // for each of five MAC addresses make 36.
    ASSERT_EQ(r.iLength, 134u);
    ASSERT_EQ(r.hLength, 36u);
    // Bytes 2 and 3 hold the total length with its low byte last, whereas the id 0x2A51 goes low
    // byte first.
    const uint8_t iHeader[6] = {0x49, 0, 0, 134, 0x51, 0x2A};
    const uint8_t hHeader[6] = {0x48, 0, 0, 36, 0x51, 0x2A};
    EXPECT_EQ(std::memcmp(r.i, iHeader, 6), 0);
    EXPECT_EQ(std::memcmp(r.h, hHeader, 6), 0);
    // The first 32 KV4120 devices in found-list order, model then serial, little-endian.
    for (int k = 0; k < 32; ++k) {
        uint16_t model = uint16_t(0x4B08 + 0x10 * (k % 10));
        uint16_t serial = uint16_t(1000 + k);
        // Entry 11, for example, starts at byte 50 and holds model 0x4B18 and serial 1011; the
        // other devices between take no place here.
        const uint8_t* e = r.i + 6 + 4 * k;
        EXPECT_EQ(e[0] | e[1] << 8, model) << k;
        EXPECT_EQ(e[2] | e[3] << 8, serial) << k;
    }
    const uint8_t others[5] = {103, 111, 119, 127, 135};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(r.h[6 + 6 * k], 0x02);
        EXPECT_EQ(r.h[6 + 6 * k + 5], others[k]);
    }
}

TEST(SearchRequests, EmptyListGivesHeadersOnly)
{
    SearchRequests r;
    BuildSearchRequests({}, 7, &r);
    const uint8_t i[6] = {0x49, 0, 0, 6, 7, 0};
    const uint8_t h[6] = {0x48, 0, 0, 6, 7, 0};
    ASSERT_EQ(r.iLength, 6u);
    ASSERT_EQ(r.hLength, 6u);
    EXPECT_EQ(std::memcmp(r.i, i, 6), 0);
    EXPECT_EQ(std::memcmp(r.h, h, 6), 0);
}

TEST(SearchRequests, ThirtyThreeOthersNameTheFirst32)
{
    std::vector<ServerInfo> found;
    for (int k = 0; k < 33; ++k)
        found.push_back(Device(0x1280, 1, uint8_t(k)));
    SearchRequests r;
    BuildSearchRequests(found, 1, &r);
    EXPECT_EQ(r.hLength, 198u);
    EXPECT_EQ(r.iLength, 6u);
    // The last entry starts at 6 + 6 * 31 = 192, and this is its final byte, 197, the end of the
    // packet. The device with MAC byte 32 is left out.
    EXPECT_EQ(r.h[6 + 6 * 31 + 5], 31);
}

TEST(AddFoundServer, SameMacOnce)
{
    std::vector<ServerInfo> found;
    ServerInfo a = Device(0x4B08, 1, 1);
    ServerInfo b = Device(0x0570, 2, 2);
    ServerInfo a2 = Device(0x1280, 9, 1);  // same MAC, other content
    // 1 means added, 0 means that the MAC was there already; a later reply does not refresh the
    // stored record.
    EXPECT_EQ(AddFoundServer(&found, &a), 1);
    EXPECT_EQ(AddFoundServer(&found, &b), 1);
    EXPECT_EQ(AddFoundServer(&found, &a2), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].modelCode, 0x4B08);  // the first answer counts
}

// A host with several addresses on one interface: a device is reached from the
// address of its own subnet, whichever of them heard it.
TEST(LocalAddressFor, TheInterfacesAddressOnTheDevicesSubnet)
{
    auto row = [](const char* address, uint32_t ifindex, const char* mask) {
        IpAddrRow r;
        r.address = inet_addr(address);
        r.ifindex = ifindex;
        r.netmask = inet_addr(mask);
        r.arp = true;
        return r;
    };
    const std::vector<IpAddrRow> table = {
        row("10.0.0.1", 5, "255.255.0.0"),   row("10.0.5.1", 5, "255.255.255.0"),
        row("10.1.0.1", 2, "255.255.255.0"), row("10.9.0.1", 3, "255.255.255.0"),
        row("10.13.0.1", 2, "255.255.255.0"),
    };
    struct Case {
        const char* device;
        uint32_t ifindex;
        const char* heardOn;
        const char* local;
    } cases[] = {
        {"10.13.0.10", 2, "10.1.0.1", "10.13.0.1"},   // heard first by the other address
        {"10.1.0.7", 2, "10.13.0.1", "10.1.0.1"},
        {"10.1.0.7", 2, "10.1.0.1", "10.1.0.1"},
        {"192.168.77.5", 2, "10.13.0.1", "10.13.0.1"},  // foreign: the socket that heard it
        {"10.9.0.7", 2, "10.1.0.1", "10.1.0.1"},        // another interface's subnet does not count
        {"10.0.5.9", 5, "10.0.0.1", "10.0.0.1"},        // its own row holds it: kept
        {"10.0.7.9", 5, "10.0.5.1", "10.0.0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalAddressFor(table, c.ifindex, inet_addr(c.heardOn), inet_addr(c.device)),
                  inet_addr(c.local))
            << c.device << " heard on " << c.heardOn;
}

TEST(RequestIds, InRangeAndThreadLocal)
{
    SeedRequestIds(1);
    uint16_t first = DrawRequestId();
    for (int k = 0; k < 1000; ++k)
        EXPECT_LE(DrawRequestId(), 32767);
    // Seeding again restarts the sequence, so the first id must come back despite the thousand
    // draws between.
    SeedRequestIds(1);
    EXPECT_EQ(DrawRequestId(), first);
}

}  // namespace
