// The password-change and unlock progress dialogs against an emulated switch.
#include "JobsGuiFixture.h"
#include "dialogs/SetPassword.h"
#include "dialogs/UnlockDlg.h"

namespace {

using PasswordDlgTest = JobsGuiTest;
constexpr int kList = CSingleJobDlg::IDC_LIST;

TEST_F(PasswordDlgTest, ChangePassword)
{
    struct Case {
        const char* typedOld;
        const char* typedNew;
        const char* row;
        const char* recordPassword;  // afterwards
        uint8_t recordFlags;
        const char* devicePassword;
    } cases[] = {
        {"  secret ", " next1\t", "OK..", "next1", kServerFlagLocked, "next1"},
        {"secret", "", "OK..", "", 0, ""},              // an empty password unlocks the device
        {"guess", "next2", "Fail..", "kept", kServerFlagLocked, "secret"},  // refused: record unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedNew);
        emu::TcpDevice& d = Tcp(2);
        ServerInfo record = Device(2, 0x21, "kept");
        record.flags = kServerFlagLocked;
        wxString oldText = c.typedOld, newText = c.typedNew;
        Rows seen;
        {
            CSetPasswordDlg dlg(&record, oldText, newText, Frame());
            EXPECT_EQ(oldText, wxString(c.typedOld).Trim(true).Trim(false));  // trimmed in place
            seen = RunToEnd(dlg, kList, 4000, "set-password-dialog.png");
            EXPECT_EQ(dlg.GetTitle(), "Dialog");
        }
        EXPECT_TRUE(seen.finished);
        EXPECT_EQ(seen.first, std::vector<std::string>{"Wait.."});
        EXPECT_EQ(seen.buttonAtStart, "OK");
        EXPECT_EQ(seen.buttonAtEnd, "Close");
        EXPECT_EQ(seen.macs, std::vector<std::string>{"00:1B:2C:3D:4E:21"});
        EXPECT_GE(seen.macWidth, 100);
        EXPECT_EQ(seen.last, std::vector<std::string>{c.row});
        EXPECT_STREQ(record.password, c.recordPassword);
        EXPECT_EQ(record.flags, c.recordFlags);
        EXPECT_EQ(d.State().password, c.devicePassword);
        d.Stop();
        tcp_.clear();
    }
}

// "OK" while the worker waits for the commit, which the device answers two
// seconds after it came: the dialog stays until the worker has ended, and the
// record then holds the outcome.
TEST_F(PasswordDlgTest, OkWhileCommitRunsWaitsForTheWorker)
{
    Limits().commitMs = 60000;
    emu::TcpDevice& d = Tcp(2, {emu::TcpFault::Delay, 0x0C, 0, 2000});
    ServerInfo record = Device(2, 0x22);
    wxString oldText = "secret", newText = "later";
    CSetPasswordDlg dlg(&record, oldText, newText, Frame());
    long ms = RunModal(dlg, [&](wxDialog*) {
        EXPECT_TRUE(Pump(3000, [&] {
            auto logs = d.Connections();
            return !logs.empty() && !logs[0].requests.empty() && logs[0].requests.back().opcode == 0x0C;
        }));
        PressButton2(&dlg);
    });
    // Pressed while the device held the reply: a dialog that had not waited
    // would have ended with the worker still waiting.
    EXPECT_EQ(dlg.m_job.state.load(), kPasswordJobDone);
    EXPECT_LT(ms, 10000);  // with the worker, far before the commit's limit
    EXPECT_STREQ(record.password, "later");
    EXPECT_EQ(d.State().commits, 1);
}

TEST_F(PasswordDlgTest, Unlock)
{
    struct Case {
        const char* typed;
        const char* row;
        const char* recordPassword;
    } cases[] = {
        {" secret  ", "OK..", "secret"},
        {"nope", "Fail..", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Tcp(2);
        ServerInfo record = Device(2, 0x31, "old");
        record.flags = kServerFlagLocked;
        wxString typed = c.typed;
        Rows seen;
        {
            CUnlockDlg dlg(&record, typed, Frame());
            seen = RunToEnd(dlg, kList, 4000, "unlock-dialog.png");
        }
        EXPECT_TRUE(seen.finished);
        EXPECT_EQ(typed, wxString(c.typed).Trim(true).Trim(false));
        EXPECT_GE(seen.macWidth, 120);
        EXPECT_EQ(seen.last, std::vector<std::string>{c.row});
        EXPECT_STREQ(record.password, c.recordPassword);
        EXPECT_EQ(record.flags, kServerFlagLocked);
        tcp_.clear();
    }
}

}  // namespace
