// Progress texts, start and finish rules of the job dialogs, as tables.
#include <gtest/gtest.h>

#include <cstring>

#include "device/UpgradeJob.h"
#include "dialogs/JobProgressLogic.h"

namespace {

TEST(JobProgressLogic, MacText)
{
    const uint8_t mac[6] = {0x00, 0x0a, 0xB1, 0xff, 0x07, 0x10};
    EXPECT_EQ(FormatMac(mac), "00:0A:B1:FF:07:10");
}

TEST(JobProgressLogic, ServerAndPasswordJobTexts)
{
    struct Case {
        int state;
        const char* serverText;
        bool serverFinished;
        const char* passwordText;
        bool passwordFinished;
    } cases[] = {
        {0, "Wait..", false, "Wait..", false},
        {1, "Wait..", false, "OK..", true},
        {2, "Done", true, "Fail..", true},
        {3, "Fail", true, "Wait..", false},
        {-1, "Wait..", false, "Wait..", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_STREQ(ServerJobStateText(c.state), c.serverText);
        EXPECT_EQ(ServerJobFinished(c.state), c.serverFinished);
        EXPECT_STREQ(PasswordJobStateText(c.state), c.passwordText);
        EXPECT_EQ(PasswordJobFinished(c.state), c.passwordFinished);
    }
}

TEST(JobProgressLogic, StartRuleServesOneAddressAtATime)
{
    const uint32_t a = 0x0100007F, b = 0x0200007F;
    struct Case {
        std::vector<JobSnapshot> jobs;
        size_t index;
        bool mayStart;
    } cases[] = {
        {{{a, 0}}, 0, true},
        {{{a, 1}, {a, 0}}, 1, false},       // an earlier job on the address runs
        {{{a, 2}, {a, 0}}, 1, true},        // saving (or done) does not hold it back
        {{{a, 3}, {a, 0}}, 1, true},
        {{{a, 4}, {a, 0}}, 1, true},
        {{{b, 1}, {a, 0}}, 1, true},        // another address
        {{{a, 0}, {a, 1}}, 0, true},        // only earlier jobs count
        {{{a, 1}, {b, 2}, {a, 0}}, 2, false},
        {{{a, 0}}, 1, false},               // no such job
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(MayStartJob(cases[k].jobs, cases[k].index), cases[k].mayStart);
    }
}

TEST(JobProgressLogic, UpgradeKindsAndFinish)
{
    for (int kind : {13, 37, 39, 42})
        EXPECT_TRUE(IsSwitchUpgradeKind(kind) && !IsVideoUpgradeKind(kind)) << kind;
    EXPECT_TRUE(IsVideoUpgradeKind(38) && !IsSwitchUpgradeKind(38));
    for (int kind : {0, 12, 14, 40, 38 + 256, -13})
        EXPECT_FALSE(IsSwitchUpgradeKind(kind) || IsVideoUpgradeKind(kind)) << kind;
    for (int state = -1; state <= 5; ++state)
        EXPECT_EQ(UpgradeFinished(state), state == 3 || state == 4) << state;
}

TEST(JobProgressLogic, UpgradeCells)
{
    struct Case {
        bool video;
        int state, error, progress;
        bool setText;
        const char* text;
        bool store;
        int stored;
    } cases[] = {
        // switch timer
        {false, 0, 0, 0, true, "Wait..", false, 0},
        {false, 1, 0, 0, true, "Transmit - 0%", false, 0},
        {false, 1, 0, 100, true, "Transmit - 100%", false, 0},
        {false, 2, 0, 0, true, "Save Firmware - 0%", true, 35},
        {false, 2, 0, 65, true, "Save Firmware - 1%", true, 100},
        {false, 2, 0, 9880, true, "Save Firmware - 99%", true, 9900},
        {false, 2, 0, 9900, true, "Save Firmware - 99%", true, 9900},
        {false, 3, 0, 0, true, "Done", false, 0},
        {false, 4, -1, 0, true, "Firmware format error/Out of memory", false, 0},
        {false, 4, -3, 0, true, "Network connection fail", false, 0},
        {false, 4, -4, 0, true, "Timeout", false, 0},
        {false, 4, -6, 0, true, "Transmit fail", false, 0},
        {false, 4, -10, 0, true, "Firmware format error", false, 0},
        {false, 4, -12, 0, true, "Fail", false, 0},
        {false, 4, -13, 0, true, "Not support this model", false, 0},
        {false, 4, -14, 0, true, "Not admit downgrade firmware v1.0", false, 0},
        {false, 4, -16, 0, true, "Fail", false, 0},
        {false, 5, 0, 0, false, "", false, 0},
        // video-server timer
        {true, 0, 0, 0, false, "", false, 0},
        {true, 1, 0, 0, true, "Transmit - 0%", false, 0},
        {true, 1, 0, 57, true, "Transmit - 57%", false, 0},
        {true, 1, 0, 100, true, "Transmit - 100%", false, 0},
        {true, 1, 0, 163, true, "Transmit - 100%", true, 100},
        {true, 2, 0, 40, false, "", false, 0},
        {true, 3, 0, 0, true, "Transmit Completed, Wait for Rebooting...", false, 0},
        {true, 4, -1, 0, true, "Upgrade Failure", false, 0},
        {true, 4, -3, 0, true, "Network connection fail", false, 0},
        {true, 4, -6, 0, true, "Upgrade Failure", false, 0},
        {true, 4, -12, 0, true, "Firmware Version Mismatch", false, 0},
        {true, 4, -16, 0, true, "Unauthorized Username & Password", false, 0},
        {true, 4, -99, 0, true, "Upgrade Failure", false, 0},
        {true, 7, 0, 0, false, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.video << " state " << c.state << " error " << c.error
                                        << " progress " << c.progress);
        UpgradeCell cell = UpgradeCellFor(c.video, c.state, c.error, c.progress);
        EXPECT_EQ(cell.setText, c.setText);
        if (c.setText) {
            EXPECT_EQ(cell.text, c.text);
        }
        EXPECT_EQ(cell.storeProgress, c.store);
        if (c.store) {
            EXPECT_EQ(cell.progress, c.stored);
        }
    }
}

TEST(JobProgressLogic, SavingEstimateReaches99AfterItsTicks)
{
    int progress = 0, ticks = 0;
    while (progress < 9900) {
        progress = UpgradeCellFor(false, 2, 0, progress).progress;
        ++ticks;
    }
    EXPECT_EQ(ticks, 283);
}

TEST(JobProgressLogic, VideoReplyProgress)
{
    struct Case {
        uint64_t before;
        int percent;
    } cases[] = {{0, 0}, {17, 0}, {21, 1}, {1010, 50}, {2020, 100}, {4040, 200},
                 {uint64_t(1) << 40, int(uint32_t(UINT32_MAX / 100) * 100u / 2020u)}};
    for (const Case& c : cases)
        EXPECT_EQ(VideoReplyProgress(c.before), c.percent) << c.before;
}

TEST(JobProgressLogic, PasswordField)
{
    struct Case {
        const char* typed;
        const char* field;
    } cases[] = {
        {"", ""},
        {"secret", "secret"},
        {"0123456789abcdef", "0123456789abcdef"},
        {"0123456789abcdefXYZ", "0123456789abcdef"},
        // 15 ASCII bytes then a two-byte character: the character is not cut in half
        {"0123456789abcde\xC3\xA9", "0123456789abcde"},
        {"012345678901234\xC3\xA9", "012345678901234"},
        {"01234567890123\xC3\xA9", "01234567890123\xC3\xA9"},
    };
    for (const Case& c : cases) {
        char field[17];
        std::memset(field, 'x', sizeof field);
        CopyPasswordField(c.typed, field);
        EXPECT_STREQ(field, c.field) << c.typed;
        EXPECT_EQ(field[16], '\0');
    }
}

}  // namespace
