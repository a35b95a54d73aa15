// "Send CMD Process" and "Set Flag Process" running real jobs against the
// emulated switches.
#include "JobsGuiFixture.h"
#include "dialogs/SendCMD.h"
#include "dialogs/SetFlagProcess.h"
#include "platform/MessageSink.h"

#include <wx/app.h>
#include <wx/timer.h>

namespace {

using ServerJobDlgTest = JobsGuiTest;
constexpr int kList = CServerJobDlg::IDC_LIST;

TEST_F(ServerJobDlgTest, SendCommandRowsAndSharedAddress)
{
    emu::TcpDevice& a = Tcp(2);
    emu::TcpDevice& b = Tcp(3);
    CSendCmdDlg dlg(Frame());
    dlg.AddServer(Device(2, 0x01));
    dlg.AddServer(Device(2, 0x02));             // the same address: served after the first
    dlg.AddServer(Device(3, 0x03, "wrong"));    // refuses the login
    dlg.SetCommand(41);
    Rows seen = RunToEnd(dlg, kList, 4000, "send-command-dialog.png");
    EXPECT_TRUE(seen.finished);
    EXPECT_EQ(dlg.GetTitle(), "Send CMD Process");
    EXPECT_EQ(seen.first, (std::vector<std::string>{"Wait..", "Wait..", "Wait.."}));
    EXPECT_EQ(seen.buttonAtStart, "Stop");
    EXPECT_EQ(seen.macs, (std::vector<std::string>{"00:1B:2C:3D:4E:01", "00:1B:2C:3D:4E:02", "00:1B:2C:3D:4E:03"}));
    EXPECT_EQ(seen.last, (std::vector<std::string>{"Done", "Done", "Fail"}));
    EXPECT_EQ(a.State().commands, (std::vector<uint8_t>{0x29, 0x29}));
    EXPECT_TRUE(b.State().commands.empty());
    // One connection after the other on the shared address.
    EXPECT_EQ(a.Connections().size(), 2u);
}

TEST_F(ServerJobDlgTest, SetFlagRowsAndRefusedDevice)
{
    emu::TcpDevice& a = Tcp(2);
    Tcp(3, {emu::TcpFault::Refuse});
    CSetFlagProcessDlg dlg(Frame());
    dlg.AddServer(Device(2, 0x0A));
    dlg.AddServer(Device(3, 0x0B));
    dlg.SetFlag(256, 40);
    std::vector<std::string> rows;
    RunModal(dlg, [&](wxDialog* d) {
        EXPECT_TRUE(WaitClose(d, 4000));
        rows = Column(d, kList, 1);
        d->Close();  // the close box ends it as button 2 does
    });
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_EQ(dlg.GetTitle(), "Set Flag Process");
    EXPECT_EQ(rows, (std::vector<std::string>{"Done", "Fail"}));
    EXPECT_EQ(a.State().flags, (std::vector<std::pair<uint32_t, uint32_t>>{{256u, 40u}}));
}

// Stop while a worker waits for a reply that never comes and that it would
// wait ten minutes for: the dialog ends without waiting for it, and the
// worker's socket is shut down, so it fails long before its wait is out.
TEST_F(ServerJobDlgTest, StopWhileWorkerIsBlocked)
{
    Limits().replyMs = 600000;
    emu::TcpDevice& a = Tcp(2, {emu::TcpFault::Silence, 0x2B});
    CSendCmdDlg dlg(Frame());
    dlg.AddServer(Device(2, 0x01));
    dlg.SetCommand(43);
    std::string button;
    {
        FreezeWatch watch(60);
        RunModal(dlg, [&](wxDialog* d) {
            // The command has reached the device; its reply is what the worker waits for.
            EXPECT_TRUE(Pump(3000, [&] {
                auto logs = a.Connections();
                return !logs.empty() && !logs[0].requests.empty() && logs[0].requests.back().opcode == 0x2B;
            }));
            button = Button2(d);
            PressButton2(d);
        });
    }
    EXPECT_EQ(button, "Stop");
    ASSERT_EQ(dlg.m_jobs.size(), 1u);
    EXPECT_FALSE(dlg.m_jobs[0].job->thread.joinable());  // joined, or let go by the dialog
    // Well before the emulator's own idle limit (20 s) would end the connection.
    EXPECT_TRUE(Pump(10000, [&] { return dlg.m_jobs[0].job->state.load() == kServerJobFailed; }));
}

// A box over the dialog (a worker's, posted through the message sink) holds
// the dialog's timer: the row keeps its text beneath the box although the job
// has ended, and shows the end once the box is answered.
TEST_F(ServerJobDlgTest, ABoxOverTheDialogHoldsItsRows)
{
    Limits().replyMs = 500;
    emu::TcpDevice& a = Tcp(2, {emu::TcpFault::Silence, 0x2B});
    CSendCmdDlg dlg(Frame());
    dlg.AddServer(Device(2, 0x01));
    dlg.SetCommand(43);
    int ticks = 0;  // of the dialog's timer, handled or not
    EventWatch tickCount([&](wxEvent& e) {
        if (e.GetEventType() == wxEVT_TIMER && e.GetEventObject() == &dlg)
            ++ticks;
    });
    std::string underTheBox, afterTheBox;
    bool answered = false;
    DialogRecorder recorder;
    recorder.onBox = [&](wxDialog* box) {
        int start = ticks;
        auto* hold = new wxTimer;
        hold->Bind(wxEVT_TIMER, [&, box, hold, start](wxTimerEvent&) {
            // Until the worker has failed and the dialog's timer has fired a few times.
            if (!a.WaitIdle(0) || ticks - start < 5)
                return;
            hold->Stop();
            underTheBox = Column(&dlg, kList, 1).at(0);
            answered = true;
            AnswerBox(box);
            wxTheApp->CallAfter([hold] { delete hold; });
        });
        hold->Start(20);
    };
    recorder.onShow = [&](wxDialog* d) {
        ASSERT_TRUE(Pump(3000, [&] { return !a.Connections().empty(); }));  // the job runs
        ShowMessageBox("SetIpNetEntry table not found.", MessageIcon::Error);
        EXPECT_TRUE(Pump(5000, [&] { return answered; }));
        EXPECT_TRUE(WaitClose(d, 3000));
        afterTheBox = Column(d, kList, 1).at(0);
        PressButton2(d);
    };
    dlg.ShowModal();
    EXPECT_EQ(underTheBox, "Wait..");
    EXPECT_EQ(afterTheBox, "Fail");
}

}  // namespace
