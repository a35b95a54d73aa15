// The left pane: one row per found device, and the target of every device command.
#pragma once
#include <wx/listctrl.h>

#include <functional>
#include <set>

#include "app/CommandRulesLogic.h"
#include "app/orvcfguiDoc.h"

class wxUpdateUIEvent;

class OrvListView : public wxListCtrl, public COrvcfguiView {
public:
    OrvListView(wxWindow* parent, COrvcfguiDoc* doc);
    ~OrvListView() override;

    void OnInitialUpdate();
    void OnUpdate(COrvcfguiView* sender, int hint, long object) override;
    COrvcfguiDoc* GetDocument() const { return m_doc; }
    // Told when the list takes the focus: it is the active pane again.
    std::function<void()> onActivate;

    // Rewrites every row's cells from the record of the same index, then runs
    // the selection action.
    void RefreshList();
    // Shows the focused device, fetching a video server's text first.
    void OnSelectDevice();
    // Removes the neighbour entries and routes of the listed devices and of
    // every address this run set one for. Called while the frame closes.
    void RemoveAddressEntries();

    // Offers a menu or update-UI event to the view's handlers only (no
    // propagation); true when a handler of ours took it.
    bool OfferCommand(wxEvent& event);

    // Focused row (-1 for none) and the rules' view of the selection.
    int FocusedRow() const;
    ListSelection CurrentSelection() const;

    uint8_t m_sortDescending[6];

    // Device commands whose handlers come with their own dialogs; until then
    // they are reported here (for the double-click and routing tests).
    int m_lastUnbuiltCommand = 0;

    // The window that takes the list's mouse and keys.
    wxWindow* InnerWindow();

private:
    void OnBroadcastSearch();
    void OnSpecifyIP();
    void RunSearch(uint32_t filterNetworkOrder);
    void OnModifyIP();
    void OnWebConsole();
    void OnUnbuiltCommand(int command);
    void OnCommandUI(wxUpdateUIEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnDblClick(wxMouseEvent& event);

    COrvcfguiDoc* m_doc;
    std::set<int> m_keysDown;  // keys whose key-down reached the list
};
