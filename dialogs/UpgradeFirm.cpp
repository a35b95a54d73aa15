#include "dialogs/UpgradeFirm.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listctrl.h>

#include "dialogs/JobDialogLayout.h"
#include "dialogs/JobProgressLogic.h"
#include "dialogs/UpgradeHttp.h"
#include "dialogs/WindowTurn.h"
#include "platform/ProtocolLimits.h"

namespace {
constexpr uint32_t kWorkerEndWaitMs = 100;
}  // namespace

CUpgradeFirmDlg::CUpgradeFirmDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Upgrade Firmware"), m_switchTimer(this, kSwitchTimerId),
      m_videoTimer(this, kVideoTimerId)
{
    JobDialogParts parts = BuildJobDialog(this, IDC_LIST, "Cancel", true);
    m_list = parts.list;
    m_button = parts.button;
    Bind(wxEVT_TIMER, &CUpgradeFirmDlg::OnTimer, this, kSwitchTimerId);
    Bind(wxEVT_TIMER, &CUpgradeFirmDlg::OnTimer, this, kVideoTimerId);
    RouteJobDialogExits(this, [this] { OnCancel(); });
}

CUpgradeFirmDlg::~CUpgradeFirmDlg()
{
    m_switchTimer.Stop();
    m_videoTimer.Stop();
    StopWorkers();
}

void CUpgradeFirmDlg::AddServer(const ServerInfo& server)
{
    auto task = std::make_shared<Task>();
    task->job.server = server;
    m_jobs.push_back(std::move(task));
    m_rowFinal.push_back(false);
}

void CUpgradeFirmDlg::SetJob(int index, int kind, const char* filePath)
{
    if (index < 0 || size_t(index) >= m_jobs.size())
        return;
    Task& task = *m_jobs[size_t(index)];
    task.path = filePath ? filePath : "";
    task.job.kind = kind;
    task.job.filePath = task.path.c_str();
}

int CUpgradeFirmDlg::ShowModal()
{
    OnInitDialog();
    wxDialog::ShowModal();
    return wxID_CANCEL;
}

void CUpgradeFirmDlg::OnInitDialog()
{
    AddJobColumns(m_list, 100, 300, UpgradeCellTexts());
    bool anySwitch = false, anyVideo = false;
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        UpgradeJob& job = m_jobs[i]->job;
        job.state.store(kUpgradeWaiting);
        job.progress.store(0);
        AddWaitingJobRow(m_list, long(i), job.server.mac);
        anySwitch = anySwitch || IsSwitchUpgradeKind(job.kind);
        anyVideo = anyVideo || IsVideoUpgradeKind(job.kind);
    }
    if (anySwitch)
        m_switchTimer.Start(int(Limits().jobTimerMs));
    if (anyVideo)
        m_videoTimer.Start(int(Limits().jobTimerMs));
}

void CUpgradeFirmDlg::OnTimer(wxTimerEvent& event)
{
    // Beneath a box (a worker's, posted) the rows and the job starts wait for it.
    if (m_ended || !HasTurn(this))
        return;
    bool video = event.GetId() == kVideoTimerId;
    std::vector<JobSnapshot> seen(m_jobs.size());
    for (size_t i = 0; i < m_jobs.size(); ++i)
        seen[i] = {m_jobs[i]->job.server.ipAddress, m_jobs[i]->job.state.load(std::memory_order_acquire)};

    bool timerUnfinished = false;
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        const std::shared_ptr<Task>& task = m_jobs[i];
        UpgradeJob& job = task->job;
        if (video ? !IsVideoUpgradeKind(job.kind) : !IsSwitchUpgradeKind(job.kind))
            continue;
        if (seen[i].state == kUpgradeWaiting && MayStartJob(seen, i)) {
            RenewDeviceEntries(job.server);
            job.state.store(kUpgradeTransmitting, std::memory_order_release);
            seen[i].state = kUpgradeTransmitting;
            StartJobWorker(&job.thread, task, &job, std::shared_ptr<WorkerDone>(task, &task->done),
                           video ? UploadFirmwareHttpThread : RunSwitchUpgrade);
        }
        int state = job.state.load(std::memory_order_acquire);
        int error = job.error.load(std::memory_order_acquire);
        UpgradeCell cell = UpgradeCellFor(video, state, error, job.progress.load());
        if (cell.storeProgress)
            job.progress.store(cell.progress);
        if (cell.setText)
            m_list->SetItem(long(i), 1, cell.text);
        m_rowFinal[i] = UpgradeFinished(state);
        if (!m_rowFinal[i])
            timerUnfinished = true;
    }
    if (!timerUnfinished)
        (video ? m_videoTimer : m_switchTimer).Stop();
    // From what the rows show, not from the jobs' states now: a job that ends
    // after its timer's tick would read "Close" above a row not yet updated.
    if (std::find(m_rowFinal.begin(), m_rowFinal.end(), false) == m_rowFinal.end())
        m_button->SetLabel("Close");
}

void CUpgradeFirmDlg::StopWorkers()
{
    for (const std::shared_ptr<Task>& task : m_jobs)
        CancelUpgradeJob(&task->job);
    for (const std::shared_ptr<Task>& task : m_jobs)
        EndJobWorker(&task->job.thread, &task->done, kWorkerEndWaitMs);
}

void CUpgradeFirmDlg::OnCancel()
{
    if (m_ended)
        return;
    m_ended = true;
    m_switchTimer.Stop();
    m_videoTimer.Stop();
    StopWorkers();
    EndModal(wxID_CANCEL);
}
