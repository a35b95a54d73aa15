// "Broadcast Search": runs the search thread, moves what it finds into the
// document's list on a 200 ms timer, fetches each device's details and ends
// when no new device has answered for the countdown, or on Stop.
#pragma once
#include <netinet/in.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <vector>

#include "device/SearchContext.h"
#include "device/ServerInfo.h"

class wxListCtrl;
class wxStaticText;
class COrvcfguiDoc;

class CSearchDlg : public wxDialog {
public:
    enum { IDC_LIST = 1000, IDC_STATUS = 1002, kTimerId = 1 };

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
    void FetchDetails(size_t index);
    void StopThread();

    COrvcfguiDoc* m_doc;
    wxTimer m_timer;
    bool m_ended = false;
};
