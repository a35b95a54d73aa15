// The shared body of "Send CMD Process" and "Set Flag Process": one job per
// device, a 100 ms timer that starts the jobs (one at a time per address) and
// shows their states, and button 2 ("Stop", later "Close") that ends it.
#pragma once
#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "device/ServerInfo.h"
#include "dialogs/JobWorker.h"
#include "dialogs/ServerJob.h"

class wxButton;
class wxListCtrl;

class CServerJobDlg : public wxDialog {
public:
    enum { IDC_LIST = 1162, kTimerId = 1 };

    ~CServerJobDlg() override;

    // Appends a job on a copy of server (socket -1, state 0). Only before ShowModal.
    void AddServer(const ServerInfo& server);

    // Runs the jobs; ends only through button 2, Escape, Enter or the close box,
    // and returns wxID_CANCEL. When it returns every worker has ended or, if one
    // did not within 100 ms of being stopped, no longer touches this dialog.
    int ShowModal() override;

    // One entry per job, in the order of AddServer.
    struct Slot {
        std::shared_ptr<ServerJob> job;
        std::shared_ptr<WorkerDone> done;
    };
    std::vector<Slot> m_jobs;
    wxListCtrl* m_list = nullptr;
    wxButton* m_button = nullptr;

protected:
    CServerJobDlg(wxWindow* parent, const wxString& caption, void (*worker)(ServerJob*));

private:
    void OnInitDialog();
    void OnTimer(wxTimerEvent& event);
    void OnCancel();
    void StopWorkers();

    void (*m_worker)(ServerJob*);
    wxTimer m_timer;
    bool m_ended = false;
};
