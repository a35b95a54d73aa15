// "Broadcast Search": runs the search thread, moves what it finds into the
// document's list on a 200 ms timer, fetches each device's details and ends
// when no new device has answered for the countdown, or on Stop. The details
// are fetched by workers (DetailsFetch), several at a time, so the dialog
// answers throughout; the countdown runs only while no fetch is outstanding.
#pragma once
#include <netinet/in.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "device/SearchContext.h"
#include "device/ServerInfo.h"

class wxListCtrl;
class wxStaticText;
class COrvcfguiDoc;
class DetailsFetch;

class CSearchDlg : public wxDialog {
public:
    enum { IDC_LIST = 1000, IDC_STATUS = 1002, kTimerId = 1 };
    // Enough that forty devices that never answer take two rounds of their
    // tries (3.5 s each), few enough to stay far from any resource limit.
    static constexpr size_t kMaxFetches = 32;

    // Empties *serverList at once; only filter.sin_addr counts. doc (may be
    // null) is told of every address that gets a neighbour entry or route.
    CSearchDlg(std::vector<ServerInfo>* serverList, sockaddr_in filter, wxWindow* parent,
               COrvcfguiDoc* doc = nullptr);
    ~CSearchDlg() override;

    int ShowModal() override;

    std::vector<ServerInfo>* m_pServerList;
    SearchContext m_context;
    wxStaticText* m_statusText = nullptr;
    wxListCtrl* m_list = nullptr;

private:
    void OnInitDialog();
    void OnTimer(wxTimerEvent& event);
    void OnCancel();
    // Stops the thread and the timer and ends the dialog, once.
    void EndSearch(int result);
    // Starts the fetches of listed devices not yet fetched, in list order, one
    // at a time per address (a neighbour entry names one device) and at most
    // kMaxFetches at once.
    void StartFetches();
    // Takes back the records of the fetches that have ended.
    void TakeFetches();
    void StopFetches();
    void StopThread();

    struct Fetching {
        size_t index;  // in *m_pServerList
        std::unique_ptr<DetailsFetch> fetch;
    };

    COrvcfguiDoc* m_doc;
    wxTimer m_timer;
    std::vector<Fetching> m_fetches;
    bool m_ended = false;
};
