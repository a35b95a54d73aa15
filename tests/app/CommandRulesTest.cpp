#include <gtest/gtest.h>

#include <cstring>

#include "app/CommandIds.h"
#include "app/CommandRulesLogic.h"

namespace {
ServerInfo Device(const char* model, uint16_t code, uint8_t flags = 0, const char* password = "")
{
    ServerInfo s;
    std::strcpy(s.modelName, model);
    s.modelCode = code;
    s.flags = flags;
    std::strcpy(s.password, password);
    return s;
}

// Focused and, when selected, the only selected row.
ListSelection One(const ServerInfo& s, bool selected = true)
{
    ListSelection sel;
    sel.focused = 0;
    sel.focusedRecord = &s;
    if (selected)
        sel.selected.push_back(&s);
    return sel;
}

const int kSingle[] = {ID_MODIFY_IP, ID_EXPORT_CONFIG, ID_IMPORT_CONFIG, ID_CHANGE_PASSWORD, ID_UNLOCK,
                       ID_WEB_CONSOLE};
const int kMulti[] = {ID_UPGRADE, ID_PLUS30, ID_SET_EOT_FLAG, ID_SET_DEFAULT, ID_CLEAR_PLUS30};
}  // namespace

TEST(CommandRules, SingleDeviceTable)
{
    ServerInfo plain = Device("ORV-350", 0x0350), locked = Device("ORV-350", 0x0350, 0x01),
               unlocked = Device("ORV-350", 0x0350, 0x01, "pw"), refused = Device("ORV-350", 0x0350, 0x02),
               kamio80 = Device("Kamio VS", 0x1080), kamio88 = Device("Kamio VS", 0x1088),
               kamioOther = Device("Kamio VS", 0x1001), switch88 = Device("ORV-4B", 0x4B88),
               lockedKamio = Device("Kamio VS", 0x1088, 0x01);
    struct Case {
        const char* what;
        const ServerInfo* device;
        // Modify IP, Export, Import, Change password, Unlock, Web Console
        bool enabled[6];
    } cases[] = {
        {"plain switch", &plain, {true, true, true, true, false, true}},
        {"locked", &locked, {false, false, false, true, true, true}},
        {"unlocked", &unlocked, {true, true, true, true, false, true}},
        {"inaccessible", &refused, {false, false, false, false, false, false}},
        {"Kamio 0x80", &kamio80, {false, true, true, false, false, true}},
        {"Kamio 0x88", &kamio88, {true, true, true, false, false, true}},
        {"Kamio other", &kamioOther, {true, true, true, false, false, true}},
        {"switch 0x4B88", &switch88, {true, true, true, true, false, true}},
        {"locked Kamio", &lockedKamio, {false, false, false, false, false, true}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(IsCommandEnabled(kSingle[i], One(*c.device)), c.enabled[i]) << c.what << " " << kSingle[i];
            // Focused but not selected: the single-device rules still follow the record.
            EXPECT_EQ(IsCommandEnabled(kSingle[i], One(*c.device, false)), c.enabled[i]) << c.what;
        }
}

TEST(CommandRules, SelectionCounts)
{
    ServerInfo a = Device("ORV-350", 0x0350), kamio = Device("Kamio VS", 0x1088);
    ListSelection empty;
    ListSelection focusedOnly = One(a, false);
    ListSelection two = One(a);
    two.selected.push_back(&kamio);
    ListSelection stale;  // a focused row the emptied list no longer holds
    stale.focused = 3;

    for (int command : kSingle) {
        EXPECT_FALSE(IsCommandEnabled(command, empty)) << command;
        EXPECT_FALSE(IsCommandEnabled(command, two)) << command;
        EXPECT_FALSE(IsCommandEnabled(command, stale)) << command;
    }
    for (int command : kMulti) {
        EXPECT_FALSE(IsCommandEnabled(command, empty)) << command;
        EXPECT_FALSE(IsCommandEnabled(command, focusedOnly)) << command;
        EXPECT_TRUE(IsCommandEnabled(command, two)) << command;
    }
    for (int command : {ID_BIOS, ID_FB_BIN}) {
        EXPECT_FALSE(IsCommandEnabled(command, empty));
        EXPECT_TRUE(IsCommandEnabled(command, One(a)));
        EXPECT_FALSE(IsCommandEnabled(command, two));  // a named video server among them
    }
    for (int command : {ID_CONVERT_FILES, ID_BROADCAST_SEARCH, ID_SPECIFY_IP})
        EXPECT_TRUE(IsCommandEnabled(command, empty));
}
