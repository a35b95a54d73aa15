// Export then import: into the same record nothing changes; into another
// device's record every exported value arrives and everything else stays.
#include <gtest/gtest.h>

#include <cstdio>

#include "Records.h"
#include "config/ConfigStream.h"

namespace {

struct Imported {
    Record206 record;
    ServerInfo server;
    ChangedGroupMask mask;
};

std::string Export(const Record206& r, uint16_t model, const char* password)
{
    ServerInfo server{};
    server.modelCode = model;
    std::snprintf(server.password, sizeof server.password, "%s", password);
    ConfigStream out;
    ExportConfigKV4120v206(out, server, r.data());
    return out.contents();
}

Imported Import(const std::string& file, Record206 record, uint16_t model)
{
    Imported result{record, {}, {}};
    result.server.modelCode = model;
    std::snprintf(result.server.password, sizeof result.server.password, "%s", "before");
    ConfigStream in(file);
    EXPECT_EQ(ImportConfigKV4120v206(result.server, result.record.data(), in, result.mask), 0u);
    return result;
}

TEST(KV4120v206RoundTrip, ExportThenImportIntoTheSameRecordChangesNothing)
{
    for (uint16_t model : {uint16_t(0x4B08), uint16_t(0x4B38), uint16_t(0x4B18)}) {
        Record206 a = DeviceRecord();
        Imported back = Import(Export(a, model, "Adm1n pass"), a, model);
        EXPECT_EQ(back.record, a) << std::hex << model;
        EXPECT_STREQ(back.server.password, "Adm1n pass");
    }
}

// The ids that the file carries; the others (1, 2, 3, 10, 14, 104, 105, the
// hide-picture flag, the high nibbles, bits 3-7 of the relay port bytes, the
// unused relay system bits and the unmapped bytes) stay as the record B had them.
TEST(KV4120v206RoundTrip, ImportIntoAnotherRecordTakesTheExportedValues)
{
    const uint16_t model = 0x4B08;
    Record206 a = DeviceRecord(0x3D, 0);
    Record206 b = DeviceRecord(0x91, 1);
    Imported got = Import(Export(a, model, "Adm1n pass"), b, model);

    Record206 expected = b;
    auto copy = [&](ConfigItemId id) {
        uint8_t value[100] = {};
        GetConfigItemKV4120v206(id, a.data(), value, nullptr);
        SetConfigItemKV4120v206(id, expected.data(), value, nullptr);
    };
    for (ConfigItemId id : {4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 18, 19, 20, 21, 22, 23, 24, 74, 75, 76, 77,
                            78, 79, 137, 138, 139, 140, 150, 151, 152, 153, 154, 187})
        copy(id);
    for (int k = 0; k < 8; ++k)
        for (ConfigItemId id : {26 + 6 * k, 27 + 6 * k, 28 + 6 * k, 651 + k, 88 + k, 80 + k, 142 + k,
                                155 + k, 163 + k, 171 + k, 179 + k, 501 + k, 551 + k, 601 + k})
            copy(id);
    // A's file says IEEE 802.1D: B's word loses its ring bit and keeps the rest.
    Set32(expected, ITEM_REDUNDANCY_WORD, Get32(b, ITEM_REDUNDANCY_WORD) & ~0x02u);

    EXPECT_NE(got.record, b);
    for (int i = 0; i < kConfigKV4120v206Size; ++i)
        EXPECT_EQ(got.record[i], expected[i]) << "byte " << i;
    EXPECT_STREQ(got.server.password, "Adm1n pass");
    EXPECT_EQ(Get32(got.record, ITEM_ETH_FLAG_HIDE), Get32(b, ITEM_ETH_FLAG_HIDE));
}

}  // namespace
