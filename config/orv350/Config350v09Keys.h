// Keys and model rules that the writer and the reader of converter row 0
// share.
#pragma once
#include <cstdint>

#include "config/ConfigItemTable.h"
#include "config/ConfigItemId.h"

namespace orv350v09 {

// Models whose ports 7 and 8 have no settable flow control and cable type: the
// 0x0C line from 0x0C18 to 0x0CD8 but 0x0C38. The writer leaves those values
// out; the reader takes only Enable for those ports.
constexpr bool HasFixedPorts7And8(uint16_t modelCode)
{
    return (modelCode & 0xFF0F) == 0x0C08 && modelCode >= 0x0C18 && modelCode <= 0x0CD8 &&
           modelCode != 0x0C38;
}

// The sixteen ToS map keys, each with its four items, as the file has them.
struct TosGroup {
    ConfigKey key;
    ConfigItemId first;  // the four items follow, except that 344 is skipped
    const char* comment;
};

inline constexpr TosGroup kTosGroups[16] = {
    {"D_CONF_TOSMAP_1_4", 235, "#[ToS1(0x00)|ToS2(0x04)|ToS3(0x08)|ToS4(0x0C)]\n"},
    {"D_CONF_TOSMAP_5_8", 239, "#[ToS5(0x10)|ToS6(0x14)|ToS7(0x18)|ToS8(0x1C)]\n"},
    {"D_CONF_TOSMAP_9_12", 317, "#[ToS9(0x20)|ToS10(0x24)|ToS11(0x28)|ToS12(0x2C)]\n"},
    {"D_CONF_TOSMAP_13_16", 321, "#[ToS13(0x30)|ToS14(0x34)|ToS15(0x38)|ToS16(0x3C)]\n"},
    {"D_CONF_TOSMAP_17_20", 325, "#[ToS17(0x40)|ToS18(0x44)|ToS19(0x48)|ToS20(0x4C)]\n"},
    {"D_CONF_TOSMAP_21_24", 329, "#[ToS21(0x50)|ToS22(0x54)|ToS23(0x58)|ToS24(0x5C)]\n"},
    {"D_CONF_TOSMAP_25_28", 333, "#[ToS25(0x60)|ToS26(0x64)|ToS27(0x68)|ToS28(0x6C)]\n"},
    {"D_CONF_TOSMAP_29_32", 337, "#[ToS29(0x70)|ToS30(0x74)|ToS31(0x78)|ToS32(0x7C)]\n"},
    {"D_CONF_TOSMAP_33_36", 341, "#[ToS33(0x80)|ToS34(0x84)|ToS35(0x88)|ToS36(0x8C)]\n"},
    {"D_CONF_TOSMAP_37_40", 346, "#[ToS37(0x90)|ToS38(0x94)|ToS39(0x98)|ToS40(0x9C)]\n"},
    {"D_CONF_TOSMAP_41_44", 350, "#[ToS41(0xA0)|ToS42(0xA4)|ToS43(0xA8)|ToS44(0xAC)]\n"},
    {"D_CONF_TOSMAP_45_48", 354, "#[ToS45(0xB0)|ToS46(Bx04)|ToS47(0xB8)|ToS48(0xBC)]\n"},
    {"D_CONF_TOSMAP_49_52", 358, "#[ToS49(0xC0)|ToS50(0xC4)|ToS51(0xC8)|ToS52(0xCC)]\n"},
    {"D_CONF_TOSMAP_53_56", 362, "#[ToS53(0xD0)|ToS54(0xD4)|ToS55(0xD8)|ToS56(0xDC)]\n"},
    {"D_CONF_TOSMAP_57_60", 366, "#[ToS57(0xE0)|ToS58(0xE4)|ToS59(0xE8)|ToS60(0xEC)]\n"},
    {"D_CONF_TOSMAP_61_64", 370, "#[ToS61(0xF0)|ToS62(0xF4)|ToS63(0xF8)|ToS64(0xFC)]\n"},
};

// The four items of a ToS group: the ids from first on, without 344.
constexpr ConfigItemId TosItem(const TosGroup& g, int k)
{
    ConfigItemId id = g.first + k;
    return g.first < 344 && id >= 344 ? id + 1 : id;
}

}  // namespace orv350v09
