#include "app/SearchDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <thread>

#include "app/DetailsFetch.h"
#include "app/DeviceAccess.h"
#include "app/DeviceWait.h"
#include "app/ListLogic.h"
#include "dialogs/ListColumns.h"
#include "dialogs/WindowTurn.h"
#include "dialogs/WxText.h"
#include "app/orvcfguiDoc.h"
#include "platform/ProtocolLimits.h"

namespace {
// The texts of the Progress column.
const char* const kProgressGetInfo = "Get info.";
const char* const kProgressFinish = "Finish";
const char* const kProgressTimeout = "Timeout";
}  // namespace

CSearchDlg::CSearchDlg(std::vector<ServerInfo>* serverList, sockaddr_in filter, wxWindow* parent,
                       COrvcfguiDoc* doc)
    : wxDialog(parent, wxID_ANY, "Broadcast Search"), m_pServerList(serverList), m_doc(doc),
      m_timer(this, kTimerId)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    auto* status = new wxStaticBoxSizer(wxVERTICAL, this, "Status");
    m_statusText = new wxStaticText(status->GetStaticBox(), IDC_STATUS, "", wxDefaultPosition,
                                    wxSize(300, -1));
    status->Add(m_statusText, 0, wxEXPAND | wxALL, 6);
    head->Add(status, 1, wxRIGHT, 30);
    auto* stop = new wxButton(this, wxID_CANCEL, "Stop");
    head->Add(stop, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(head, 0, wxEXPAND | wxALL, 12);
    m_list = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(480, 160),
                            wxLC_REPORT | wxLC_NO_SORT_HEADER | wxBORDER_SUNKEN);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
    Centre();
    stop->SetFocus();

    Bind(wxEVT_TIMER, &CSearchDlg::OnTimer, this, kTimerId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // There is no OK button; Enter ends the search as Stop does.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
            OnCancel();
        else
            e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });

    m_pServerList->clear();
    std::lock_guard<std::mutex> hold(m_context.lock);
    m_context.countdown = Limits().searchCountdownMs;
    m_context.found.clear();
    m_context.stop = 0;
    m_context.filter = filter;
}

CSearchDlg::~CSearchDlg()
{
    m_timer.Stop();
    StopFetches();
    StopThread();
}

int CSearchDlg::ShowModal()
{
    OnInitDialog();
    return wxDialog::ShowModal();
}

void CSearchDlg::OnInitDialog()
{
    InsertFittingColumn(m_list, 0, "Model", wxLIST_FORMAT_LEFT, 110, ModelNameTexts());
    InsertFittingColumn(m_list, 1, "IP Address", wxLIST_FORMAT_LEFT, 100, {WidestAddressText(m_list)});
    InsertFittingColumn(m_list, 2, "MAC Address", wxLIST_FORMAT_LEFT, 120, {WidestMacText(m_list)});
    InsertFittingColumn(m_list, 3, "Progress", wxLIST_FORMAT_LEFT, 100,
                        {kProgressGetInfo, kProgressFinish, kProgressTimeout});
    WidenListToColumns(m_list);
    m_statusText->SetLabel(SearchStatusText(0, 0));
    m_context.thread = std::thread(Devices().broadcastSearch, &m_context);
    m_timer.Start(int(Limits().searchTimerMs));
}

void CSearchDlg::StartFetches()
{
    std::vector<ServerInfo>& list = *m_pServerList;
    for (size_t i = 0; i < list.size() && m_fetches.size() < kMaxFetches; ++i) {
        const ServerInfo& server = list[i];
        // A row being fetched has its address among those of the fetches.
        if (server.infoFetched || std::any_of(m_fetches.begin(), m_fetches.end(), [&](const Fetching& f) {
                return list[f.index].ipAddress == server.ipAddress;
            }))
            continue;
        if (m_doc)
            m_doc->NoteAddressEntry(server.ipAddress);
        auto fetch = std::make_unique<DetailsFetch>(server);
        // The dialog joins every worker before it goes, so the post finds it.
        if (!fetch->Start([this] { CallInTurn(this, [this] { TakeFetches(); }); }))
            fetch->Run();  // no thread to be had: here, as a fetch always ran once
        m_fetches.push_back({i, std::move(fetch)});
    }
}

void CSearchDlg::TakeFetches()
{
    for (auto it = m_fetches.begin(); it != m_fetches.end();) {
        DetailsFetch::Outcome outcome = it->fetch->outcome();
        if (outcome == DetailsFetch::kRunning) {
            ++it;
            continue;
        }
        it->fetch->Join();  // its last act was the post
        ServerInfo& server = (*m_pServerList)[it->index];
        if (outcome == DetailsFetch::kAnswered)
            server = it->fetch->record();
        // A fetch cut short by Stop leaves the record as the search found it.
        if (outcome != DetailsFetch::kCancelled) {
            m_list->SetItem(long(it->index), 3, outcome == DetailsFetch::kAnswered ? kProgressFinish : kProgressTimeout);
            server.infoFetched = 1;
        }
        it = m_fetches.erase(it);
    }
}

void CSearchDlg::StopFetches()
{
    // All are told first, so their last exchanges end side by side.
    for (Fetching& f : m_fetches)
        f.fetch->Cancel();
    for (Fetching& f : m_fetches)
        f.fetch->Join();
}

void CSearchDlg::OnTimer(wxTimerEvent&)
{
    // Under a box (the device layer's, posted while the search runs) the
    // countdown waits: the dialog must not end beneath it.
    if (m_ended || !HasTurn(this))
        return;
    TakeFetches();
    StartFetches();
    // While details are outstanding the countdown holds, as it held while a
    // tick fetched them: the search never ends beneath a fetch.
    const bool pending = std::any_of(m_pServerList->begin(), m_pServerList->end(),
                                     [](const ServerInfo& s) { return !s.infoFetched; });

    uint32_t remaining;
    size_t found;
    {
        std::lock_guard<std::mutex> hold(m_context.lock);
        uint32_t step = Limits().searchTimerMs;
        if (pending) {
            // held
        } else if (m_context.countdown > step) {
            m_context.countdown -= step;
        } else {
            m_context.countdown = 0;
            m_context.stop = 1;
        }
        remaining = m_context.countdown;
        found = m_context.found.size();
        for (size_t k = m_pServerList->size(); k < found; ++k) {
            const ServerInfo& server = m_context.found[k];
            m_pServerList->push_back(server);
            long row = m_list->InsertItem(long(k), DeviceText(server.modelName));
            m_list->SetItem(row, 1, FormatAddress(server.ipAddress));
            m_list->SetItem(row, 2, FormatMac(server.mac));
            m_list->SetItem(row, 3, kProgressGetInfo);
        }
    }
    m_statusText->SetLabel(SearchStatusText(int(found), remaining));
    if (remaining == 0)
        EndSearch(0);
}

void CSearchDlg::StopThread()
{
    if (!m_context.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_context.lock);
        m_context.stop = 1;
    }
    m_context.thread.join();
}

void CSearchDlg::OnCancel()
{
    // Stop, Enter and the close box reach the dialog only in its turn; one
    // asked for beneath a box waits for it.
    RunInTurn(this, [this] { EndSearch(wxID_CANCEL); });
}

void CSearchDlg::EndSearch(int result)
{
    // The countdown and Stop may both ask in one tick: the dialog ends once.
    if (m_ended)
        return;
    m_ended = true;
    m_timer.Stop();
    {
        // Fetches under way end their exchange and remove their entries, and
        // the search thread its wait: a moment, under the busy cursor.
        DeviceWait wait;
        StopFetches();
        StopThread();
    }
    TakeFetches();
    EndModal(result);
}
