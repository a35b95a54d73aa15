#include "dialogs/SingleJobDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>

#include "dialogs/JobDialogLayout.h"
#include "dialogs/JobProgressLogic.h"
#include "dialogs/WindowTurn.h"
#include "platform/ProtocolLimits.h"
#include "platform/Trace.h"

CSingleJobDlg::CSingleJobDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Dialog"), m_timer(this, kTimerId)
{
    JobDialogParts parts = BuildJobDialog(this, IDC_LIST, "OK", true);
    m_list = parts.list;
    m_button = parts.button;
    Bind(wxEVT_TIMER, &CSingleJobDlg::OnTimer, this, kTimerId);
    RouteJobDialogExits(this, [this] { OnCancel(); });
}

CSingleJobDlg::~CSingleJobDlg()
{
    m_timer.Stop();
    JoinWorker();
}

int CSingleJobDlg::ShowModal()
{
    OnInitDialog();
    wxDialog::ShowModal();
    return wxID_CANCEL;
}

void CSingleJobDlg::OnInitDialog()
{
    AddJobColumns(m_list, m_work.macWidth, 100, PasswordJobStateTexts());
    AddWaitingJobRow(m_list, 0, m_work.device->mac);
    m_work.state->store(kPasswordJobRunning);
    Trace("%s\n", m_work.traceLine);
    m_thread = std::thread(m_work.run);
    m_timer.Start(int(Limits().jobTimerMs));
}

void CSingleJobDlg::OnTimer(wxTimerEvent&)
{
    // Beneath a box (a worker's, posted) the row waits for it.
    if (m_ended || !HasTurn(this))
        return;
    int state = m_work.state->load(std::memory_order_acquire);
    m_list->SetItem(0, 1, PasswordJobStateText(state));
    if (PasswordJobFinished(state)) {
        m_button->SetLabel("Close");
        m_timer.Stop();
    }
}

void CSingleJobDlg::JoinWorker()
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
    if (m_work.apply)
        m_work.apply();
}

void CSingleJobDlg::OnCancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_timer.Stop();
    // The dialog stays on screen until the worker's remaining steps are done.
    JoinWorker();
    EndModal(wxID_CANCEL);
}
