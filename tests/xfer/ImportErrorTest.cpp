// The import error messages: one message, for the first set bit in the fixed
// order of the groups; bits without a message show nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/ConfigImportError.h"
#include "platform/MessageSink.h"

namespace {

std::string Message(const char* word)
{
    return std::string("There is a invalid ") + word +
           " function setting in the configuration file !\nPlease check all " + word +
           " function settings , renew it , and retry again !";
}

struct Shown {
    std::string text;
    MessageIcon icon;
};

std::vector<Shown> Show(unsigned errors)
{
    std::vector<Shown> shown;
    SetMessageSink([&](const std::string& text, MessageIcon icon) { shown.push_back({text, icon}); });
    ShowConfigFileErrors(errors);
    SetMessageSink({});
    return shown;
}

}  // namespace

TEST(ConfigImportError, EachGroupAloneNamesItsWord)
{
    const std::pair<unsigned, const char*> groups[] = {
        {0x1, "system"}, {0x4, "accessible ip"}, {0x8, "port"}, {0x10, "network"},
        {0x20, "time"}, {0x40, "port trunking"}, {0x80, "comm. redundancy"},
        {0x800000, "snmp"}, {0x200, "QoS"}, {0x400, "802.1q VLAN"}, {0x800, "IGMP Snooping"},
        {0x1000, "static multicast address"}, {0x2000, "rate limiting"}, {0x4000, "port lock"},
        {0x8000, "static unicast mac address"}, {0x10000, "email warning"},
        {0x20000, "relay alarm"}, {0x40000, "line-swap"}, {0x80000, "set device ip"},
        {0x100000, "mirror"}, {0x4000000, "cf"}, {0x1000000, "gmrp"},
        {0x2000000, "bandwith management"}, {0x8000000, "802.1X"},
    };
    for (const auto& [bit, word] : groups) {
        SCOPED_TRACE(word);
        auto shown = Show(bit);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, Message(word));
        EXPECT_EQ(shown[0].icon, MessageIcon::Error);
    }
}

TEST(ConfigImportError, FirstInTheFixedOrderWins)
{
    const struct {
        unsigned errors;
        const char* word;  // nullptr: no message box
    } cases[] = {
        {0x8 | 0x1, "system"},
        {0x800000 | 0x200, "snmp"},          // snmp's bit is higher but it comes first
        {0x4000000 | 0x1000000, "cf"},
        {0x2000000 | 0x8000000, "bandwith management"},
        {0x200000 | 0x10, "network"},
        {0x200000, nullptr},                 // model name: fails without a message
        {0x400000, nullptr},                 // header
        {0x2, nullptr},                      // password
        {0x2 | 0x200000 | 0x400000, nullptr},
        {0x100, nullptr},                    // no reader sets it
        {0xC0000000, nullptr},
        {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errors);
        auto shown = Show(c.errors);
        if (!c.word) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(ConfigImportErrorMessage(c.errors), nullptr);
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, Message(c.word));
        }
    }
}

// A file that cannot be read whole is named before any group; a value the
// reader noted is named with its key and line, also where its group has no
// message of its own.
TEST(ConfigImportError, WholeFileFirstThenTheNotedValue)
{
    const std::string cut = ConfigImportErrorMessage(kImportErrFileCut);
    EXPECT_NE(cut.find("\"# ----------End of File----------\""), std::string::npos) << cut;
    EXPECT_NE(cut.find("Nothing has been changed on the device."), std::string::npos) << cut;
    const std::string utf16 = ConfigImportErrorMessage(kImportErrNotPlainText);
    EXPECT_NE(utf16.find("Save it as plain text (UTF-8 or ANSI)"), std::string::npos) << utf16;
    for (uint32_t errors : {0xFFFFFFFFu, uint32_t(kImportErrFileCut | kImportErrSystem)})
        EXPECT_EQ(Show(errors)[0].text, cut);
    EXPECT_EQ(Show(kImportErrNotPlainText | kImportErrSystem)[0].text, utf16);

    const ConfigRefusal port{"Port3_Speed", 123, kImportErrPort};
    EXPECT_EQ(ConfigImportErrorText(kImportErrPort, &port),
              Message("port") + "\n\nCheck the value of Port3_Speed in line 123 of the file.");
    const ConfigRefusal password{"AdminPassword", 9, kImportErrPassword};
    EXPECT_EQ(ConfigImportErrorText(kImportErrPassword, &password),
              "Check the value of AdminPassword in line 9 of the file.");
    EXPECT_EQ(ConfigImportErrorText(kImportErrPassword, nullptr), "");
}
