/*
 * Checks model-code lookup, host address filtering, the initial state of a ServerInfo record and
 * firmware version packing. The model tests work from two sides: a hand-written list of codes goes
 * through the three family predicates and the name lookup, then the name table itself is walked to
 * see that it agrees with those predicates. The tests share no changing state, so they can run in
 * any order.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>

#include "device/ModelCodes.h"
#include "device/ServerInfo.h"

namespace {

struct ModelCase {
    int code;
    // Expected predicate results, compared as ints; at most one is 1 in a row, and all are 0 for
    // an unknown code.
    int kv4120, orv350, orv570;
    const char* name;  // nullptr: no name
};

const ModelCase kModelCases[] = {
    {0x4B08, 1, 0, 0, "KV4120"},
    {0x4B98, 1, 0, 0, "KV4120-SS-SC-T"},
    {0x4B88, 1, 0, 0, "KV4120-MM-SC-T"},  // low byte 0x88, still a switch
    {0x4BA8, 0, 0, 0, nullptr},           // one step past the family
    {0x4B00, 0, 0, 0, nullptr},
    {0x2C08, 0, 1, 0, "LTS-8Tx"},
    {0x2CB8, 0, 1, 0, "LTS-6Tx-2SST-T"},
    {0x2CC8, 0, 0, 0, nullptr},
    {0x3C08, 0, 1, 0, "ORV-350"},
    {0x3CD8, 0, 1, 0, "ORV-350-1M-2SSC-T"},
    {0x3CE8, 0, 0, 0, nullptr},
    {0x0C08, 0, 1, 0, "ORV-350"},
    {0x0CD8, 0, 1, 0, "ORV-350-1M-2SSC-T"},
    {0x0C10, 0, 0, 0, nullptr},           // between steps
    {0x0BF8, 0, 0, 0, nullptr},
    {0x0570, 0, 0, 1, "ORV-570"},
    {0x1234, 0, 0, 0, nullptr},
    {0, 0, 0, 0, nullptr},
    {0x7FFF4B08, 1, 0, 0, "KV4120"},      // bits above the low 16 are ignored
    {0x10000570, 0, 0, 1, "ORV-570"},
    {-0x10000 + 0x2C18, 0, 1, 0, "LTS-6Tx-2MSC"},
};

TEST(ModelCodes, PredicatesAndNames)
{
    for (const ModelCase& c : kModelCases) {
        // Hex matches how the codes are written in the table, so a failure can be traced to its
        // row.
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        EXPECT_EQ(IsKV4120Model(c.code), c.kv4120);
        EXPECT_EQ(IsOrv350Model(c.code), c.orv350);
        EXPECT_EQ(IsOrv570Model(c.code), c.orv570);
        const char* name = ModelNameFromCode(c.code);
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr);
    }
}

TEST(ModelCodes, TableRowsAreUniqueAndCoveredByOneFamily)
{
    for (size_t i = 0; i < 51; ++i) {
        int code = ModelNameTable[i].code;
        // The predicates return 0 or 1, so a sum of 1 means exactly one family claims the code: 0
        // would be an orphan row, 2 an overlap.
        EXPECT_EQ(IsKV4120Model(code) + IsOrv350Model(code) + IsOrv570Model(code), 1) << i;
        for (size_t j = i + 1; j < 51; ++j)
            EXPECT_NE(ModelNameTable[i].code, ModelNameTable[j].code);
    }
    // Rows 36 to 49 repeat the names of rows 22 to 35.
    for (size_t i = 0; i < 14; ++i)
        EXPECT_STREQ(ModelNameTable[36 + i].name, ModelNameTable[22 + i].name);
}

TEST(IsHostAddress, Octets)
{
    struct {
        const char* address;
        bool host;
    } cases[] = {
        {"224.0.0.1", false},       {"239.255.255.254", false}, {"10.1.2.255", false},
        {"255.255.255.255", false}, {"223.1.1.1", true},        {"240.0.0.1", true},
        {"255.255.255.0", true},    {"0.0.0.0", true},          {"127.0.0.1", true},
        {"192.168.1.10", true},
    };
    // inet_addr gives network byte order, so the first octet is the lowest byte in memory. First
    // octets 224 and 239 are refused while 223 and 240 pass; a last octet of 255 is refused too.
    for (const auto& c : cases)
        EXPECT_EQ(IsHostAddress(inet_addr(c.address)), c.host) << c.address;
}

TEST(ServerInfo, NewRecordIsAllZero)
{
    // Declared without an initializer, so the zeros must come from the type itself.
    ServerInfo info;
    unsigned char zero[sizeof(ServerInfo)] = {};
    // Compare field by field where padding could differ; the texts and numbers matter.
    EXPECT_EQ(info.kind, 0u);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.ipAddress, 0u);
    EXPECT_STREQ(info.modelName, "");
    // Compares the whole array, where a string comparison would stop at the first zero byte.
    EXPECT_EQ(std::memcmp(info.infoText, zero, sizeof info.infoText), 0);
    EXPECT_EQ(std::memcmp(info.moduleText, zero, sizeof info.moduleText), 0);
    EXPECT_EQ(sizeof info.modelName, 41u);
    EXPECT_EQ(sizeof info.serverName, 31u);
    EXPECT_EQ(sizeof info.password, 17u);
    EXPECT_EQ(sizeof info.webUser, 16u);
    EXPECT_EQ(sizeof info.webPassword, 19u);
    EXPECT_EQ(sizeof info.location, 81u);
    EXPECT_EQ(sizeof info.infoText, 1024u);
    EXPECT_EQ(sizeof info.moduleName[0], 17u);
    EXPECT_EQ(sizeof info.moduleText[0], 121u);
    EXPECT_EQ(sizeof info.protectedText, 46u);
}

TEST(FirmwareVersion, ComparesUnsigned)
{
    EXPECT_EQ(FirmwareVersion(1, 4, 1, 0), 0x01040100u);
    // 0x010400FF is below 0x01040100: a full last byte doesn't carry into the third.
    EXPECT_LT(FirmwareVersion(1, 4, 0, 255), FirmwareVersion(1, 4, 1, 0));
    // 0xFF000000 would be negative as a signed 32-bit value and sort below 0x02000600.
    EXPECT_GT(FirmwareVersion(0xFF, 0, 0, 0), FirmwareVersion(2, 0, 6, 0));
}

}  // namespace
