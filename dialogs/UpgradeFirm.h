// "Upgrade Firmware": sends one image file to each device and shows, per
// device, how far the transfer has come. Switches (kinds 13, 37, 39, 42) get
// it over the command protocol, served by timer 1; video servers (kind 38) as
// an HTTP POST, served by timer 2. Devices sharing an address go one at a time.
//
// Use: CUpgradeFirmDlg dlg(parent); dlg.AddServer(record) per device (a copy
// is taken: address, MAC, interface, web port, password, web user and
// password); dlg.SetJob(index, kind, path) for every index (the path is the
// file as it is opened, a full path; only its base name goes on the wire);
// dlg.ShowModal() -> always wxID_CANCEL. Rows end "Done" / "Transmit
// Completed, Wait for Rebooting..." or the error text of the job's kind.
// Nothing is written back to the caller's records.
#pragma once
#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

#include "device/ServerInfo.h"
#include "device/UpgradeJob.h"
#include "dialogs/JobWorker.h"

class wxButton;
class wxListCtrl;

class CUpgradeFirmDlg : public wxDialog {
public:
    enum { IDC_LIST = 1003, kSwitchTimerId = 1, kVideoTimerId = 2 };

    explicit CUpgradeFirmDlg(wxWindow* parent);
    ~CUpgradeFirmDlg() override;

    // Appends a job (socket -1, state 0, progress 0). Only before ShowModal.
    void AddServer(const ServerInfo& server);

    // Kind and image file of job index (0-based, in AddServer order). The text
    // is copied, so a worker that outlives the dialog still has it.
    void SetJob(int index, int kind, const char* filePath);

    // Ends only through button 2 ("Cancel", later "Close"), Escape, Enter or the
    // close box. Stopped workers get 100 ms each; one still running then is let
    // go and keeps its own job alive until it returns.
    int ShowModal() override;

    // What a worker shares with the dialog.
    struct Task {
        UpgradeJob job;
        std::string path;
        WorkerDone done;
    };
    std::vector<std::shared_ptr<Task>> m_jobs;
    wxListCtrl* m_list = nullptr;
    wxButton* m_button = nullptr;

private:
    void OnInitDialog();
    void OnTimer(wxTimerEvent& event);
    void OnCancel();
    void StopWorkers();

    wxTimer m_switchTimer;
    wxTimer m_videoTimer;
    // Per job: its row shows how it ended. The two timers fill their own rows,
    // so "Close" waits for both to have shown every outcome.
    std::vector<bool> m_rowFinal;
    bool m_ended = false;
};
