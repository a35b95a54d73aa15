#include "dialogs/ServerJobDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>

#include "dialogs/JobDialogLayout.h"
#include "dialogs/JobProgressLogic.h"
#include "dialogs/WindowTurn.h"
#include "platform/ProtocolLimits.h"
#include "platform/Trace.h"

namespace {
// How long the dialog waits for each stopped worker before it lets it go.
constexpr uint32_t kWorkerEndWaitMs = 100;
}  // namespace

CServerJobDlg::CServerJobDlg(wxWindow* parent, const wxString& caption, void (*worker)(ServerJob*))
    : wxDialog(parent, wxID_ANY, caption), m_worker(worker), m_timer(this, kTimerId)
{
    JobDialogParts parts = BuildJobDialog(this, IDC_LIST, "Stop", false);
    m_list = parts.list;
    m_button = parts.button;
    Bind(wxEVT_TIMER, &CServerJobDlg::OnTimer, this, kTimerId);
    RouteJobDialogExits(this, [this] { OnCancel(); });
}

CServerJobDlg::~CServerJobDlg()
{
    m_timer.Stop();
    StopWorkers();
}

void CServerJobDlg::AddServer(const ServerInfo& server)
{
    Slot slot{std::make_shared<ServerJob>(), std::make_shared<WorkerDone>()};
    slot.job->server = server;
    m_jobs.push_back(std::move(slot));
}

int CServerJobDlg::ShowModal()
{
    OnInitDialog();
    wxDialog::ShowModal();
    return wxID_CANCEL;
}

void CServerJobDlg::OnInitDialog()
{
    AddJobColumns(m_list, 100, 100, ServerJobStateTexts());
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        ServerJob& job = *m_jobs[i].job;
        job.state.store(kServerJobWaiting);
        AddWaitingJobRow(m_list, long(i), job.server.mac);
    }
    m_timer.Start(int(Limits().jobTimerMs));
}

void CServerJobDlg::OnTimer(wxTimerEvent&)
{
    // Beneath a box (a worker's, posted) the rows and the job starts wait for it.
    if (m_ended || !HasTurn(this))
        return;
    std::vector<JobSnapshot> seen(m_jobs.size());
    for (size_t i = 0; i < m_jobs.size(); ++i)
        seen[i] = {m_jobs[i].job->server.ipAddress, m_jobs[i].job->state.load(std::memory_order_acquire)};

    bool unfinished = false;
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        Slot& slot = m_jobs[i];
        ServerJob& job = *slot.job;
        if (seen[i].state == kServerJobWaiting && MayStartJob(seen, i)) {
            RenewDeviceEntries(job.server);
            job.state.store(kServerJobRunning, std::memory_order_release);
            seen[i].state = kServerJobRunning;
            Trace("setflag\n");
            StartJobWorker(&job.thread, slot.job, &job, slot.done, m_worker);
        }
        int state = job.state.load(std::memory_order_acquire);
        m_list->SetItem(long(i), 1, ServerJobStateText(state));
        if (!ServerJobFinished(state))
            unfinished = true;
    }
    if (!unfinished) {
        m_button->SetLabel("Close");
        m_timer.Stop();
    }
}

void CServerJobDlg::StopWorkers()
{
    // All are told first, so the waits run side by side.
    for (Slot& slot : m_jobs)
        CancelServerJob(slot.job.get());
    for (Slot& slot : m_jobs)
        EndJobWorker(&slot.job->thread, slot.done.get(), kWorkerEndWaitMs);
}

void CServerJobDlg::OnCancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_timer.Stop();
    StopWorkers();
    EndModal(wxID_CANCEL);
}
