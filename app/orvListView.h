// The left pane: one row per found device, and the target of every device command.
#pragma once
#include <wx/listctrl.h>

#include <functional>
#include <set>
#include <vector>

#include "app/CommandIds.h"
#include "app/CommandRulesLogic.h"
#include "app/orvcfguiDoc.h"

class wxUpdateUIEvent;

// The bare device commands of Set Default and Clear Plus30.
inline constexpr int kDeviceCommandSetDefault = 41;
inline constexpr int kDeviceCommandClearPlus30 = 43;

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

    // The window that takes the list's mouse and keys.
    wxWindow* InnerWindow();

private:
    void OnBroadcastSearch();
    void OnSpecifyIP();
    void RunSearch(uint32_t filterNetworkOrder);
    // Configuration and address commands (ConfigCommands.cpp).
    void OnExportConfig();
    void OnImportConfig();
    void OnModifyIP();
    void OnWebConsole();
    // Job commands (JobCommands.cpp).
    void OnUpgrade() { RunImageUpgrade(ID_UPGRADE); }
    void OnBios() { RunImageUpgrade(ID_BIOS); }
    void OnFbBin() { RunImageUpgrade(ID_FB_BIN); }
    void OnPlus30() { RunImageUpgrade(ID_PLUS30); }
    void OnChangePassword();
    void OnUnlock();
    void OnSetEotFlag();
    void OnSetDefault() { RunSendCommand(kDeviceCommandSetDefault); }
    void OnClearPlus30() { RunSendCommand(kDeviceCommandClearPlus30); }
    void OnConvertFiles();
    void RunImageUpgrade(int command);
    void RunSendCommand(int code);
    // The command's handler, by command number.
    void OnDeviceCommand(int command);
    // false, after the message that names it, when a device the command would
    // act on has an address no device can have.
    bool TargetsUsable(int command);

    // The focused row's record, or null when the row names none.
    ServerInfo* FocusedRecord();
    // The selected rows that name a record, in list order.
    std::vector<int> SelectedRows() const;
    // The job commands' check of every selected device: copies of them all, or
    // false after the message that refuses the first one.
    bool CheckSelectedAccess(std::vector<ServerInfo>* copies);
    // After a job dialog: on Yes a Broadcast Search follows once the handler has returned.
    void AskRefresh();
    // The neighbour entry and host route around a command's exchanges.
    void SetUpRoute(const ServerInfo& server);
    void RemoveRoute(const ServerInfo& server);
    void OnCommandUI(wxUpdateUIEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnDblClick(wxMouseEvent& event);

    COrvcfguiDoc* m_doc;
    std::set<int> m_keysDown;  // keys whose key-down reached the list
};
