// The shared body of the password-change and unlock dialogs: one worker, one
// row, a 100 ms timer showing "Wait..", "OK.." or "Fail..", and button 2
// ("OK", later "Close") that ends the dialog once the worker has finished.
// The wait has no time limit of its own: every exchange of the worker has one.
#pragma once
#include <wx/dialog.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <thread>

#include "device/ServerInfo.h"

class wxButton;
class wxListCtrl;

class CSingleJobDlg : public wxDialog {
public:
    enum { IDC_LIST = 1112, kTimerId = 1 };

    ~CSingleJobDlg() override;

    // Starts the worker, runs the dialog and returns wxID_CANCEL once the worker
    // has ended and its outcome is in the document's record.
    int ShowModal() override;

    wxListCtrl* m_list = nullptr;
    wxButton* m_button = nullptr;

protected:
    struct Work {
        const ServerInfo* device = nullptr;  // for the row's MAC address
        int macWidth = 100;
        const char* traceLine = "";
        std::atomic<int>* state = nullptr;
        std::function<void()> run;    // on the worker thread
        std::function<void()> apply;  // on the UI thread after the join
    };
    explicit CSingleJobDlg(wxWindow* parent);
    // Joins a worker still running and applies its outcome; the derived
    // dialog's destructor calls it while the job still exists.
    void JoinWorker();
    // The derived dialog's constructor describes its job.
    Work m_work;

private:
    void OnInitDialog();
    void OnTimer(wxTimerEvent& event);
    void OnCancel();

    std::thread m_thread;
    wxTimer m_timer;
    bool m_ended = false;
};
