#include "app/orvListView.h"

#include <arpa/inet.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/DeviceAccess.h"
#include "app/DeviceWait.h"
#include "app/ListLogic.h"
#include "dialogs/ListColumns.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/WindowTurn.h"
#include "app/SearchDlg.h"
#include "app/SpecifyIP.h"
#include "dialogs/WxText.h"
#include "platform/PeerAddress.h"

namespace {
struct ColumnDef {
    const char* heading;
    int width;
};
const ColumnDef kColumns[kColumnCount] = {{"Model", 110}, {"IP Address", 100}, {"MAC Address", 120},
                                          {"Status", 100}, {"Name", 100},       {"Location", 100}};

// Commands with an enabling rule; the search commands are always enabled.
const int kRuledCommands[] = {ID_UPGRADE,         ID_BIOS,        ID_FB_BIN,      ID_PLUS30,
                              ID_MODIFY_IP,       ID_EXPORT_CONFIG, ID_IMPORT_CONFIG,
                              ID_CHANGE_PASSWORD, ID_UNLOCK,      ID_WEB_CONSOLE, ID_SET_EOT_FLAG,
                              ID_SET_DEFAULT,     ID_CLEAR_PLUS30, ID_CONVERT_FILES};

// Context menu 142.
wxMenu* BuildContextMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ToWxId(ID_UNLOCK), "Unlock");
    menu->Append(ToWxId(ID_CHANGE_PASSWORD), "ChangePassword");
    menu->AppendSeparator();
    menu->Append(ToWxId(ID_MODIFY_IP), "Modify Configuration");
    menu->Append(ToWxId(ID_UPGRADE), "Upgrade Firmware");
    menu->AppendSeparator();
    menu->Append(ToWxId(ID_EXPORT_CONFIG), "Export Configuration");
    menu->Append(ToWxId(ID_IMPORT_CONFIG), "Import Configuration");
    menu->AppendSeparator();
    menu->Append(ToWxId(ID_WEB_CONSOLE), "&Web Console");
    return menu;
}
}  // namespace

OrvListView::OrvListView(wxWindow* parent, COrvcfguiDoc* doc)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT), m_doc(doc)
{
    for (uint8_t& flag : m_sortDescending)
        flag = 1;
    doc->AddView(this);

    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnBroadcastSearch(); }, ToWxId(ID_BROADCAST_SEARCH));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSpecifyIP(); }, ToWxId(ID_SPECIFY_IP));
    for (int command : kRuledCommands) {
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) { OnDeviceCommand(command); }, ToWxId(command));
        Bind(wxEVT_UPDATE_UI, &OrvListView::OnCommandUI, this, ToWxId(command));
    }
    Bind(wxEVT_LIST_COL_CLICK, &OrvListView::OnColumnClick, this);
    Bind(wxEVT_CONTEXT_MENU, &OrvListView::OnContextMenu, this);

    // The generic list control takes mouse and keys in its inner window; ours
    // run first, so they let it act and run the selection action afterwards.
    wxWindow* inner = InnerWindow();
    inner->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        CallInTurn(this, [this] { OnSelectDevice(); });
    });
    inner->Bind(wxEVT_LEFT_DCLICK, &OrvListView::OnDblClick, this);
    inner->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        m_keysDown.insert(e.GetKeyCode());
        e.Skip();
    });
    inner->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
        e.Skip();
        // A release whose press went elsewhere (the Enter that closed a
        // message box) must not start the action again.
        if (m_keysDown.erase(e.GetKeyCode()))
            CallInTurn(this, [this] { OnSelectDevice(); });
    });
    inner->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        if (onActivate)
            onActivate();
        e.Skip();
    });
    // The list keeps drawing its selection as focused when the focus moves away.
    inner->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent&) { m_keysDown.clear(); });
}

wxWindow* OrvListView::InnerWindow()
{
    // The generic control's item window is a child of its own; find it by identity.
    for (wxWindow* child : GetChildren())
        if (static_cast<void*>(child) == static_cast<void*>(m_mainWin))
            return child;
    return this;
}

OrvListView::~OrvListView()
{
    m_doc->RemoveView(this);
}

void OrvListView::OnInitialUpdate()
{
    std::vector<wxString> status;
    for (const std::string& text : StatusTexts())
        status.push_back(text);
    for (int c = 0; c < kColumnCount; ++c) {
        std::vector<wxString> fixed;
        if (c == kColumnModel)
            fixed = ModelNameTexts();
        else if (c == kColumnIpAddress)
            fixed = {WidestAddressText(this)};
        else if (c == kColumnMacAddress)
            fixed = {WidestMacText(this)};
        else if (c == kColumnStatus)
            fixed = status;
        InsertFittingColumn(this, c, kColumns[c].heading, wxLIST_FORMAT_LEFT, kColumns[c].width, fixed);
    }
}

void OrvListView::OnUpdate(COrvcfguiView*, int, long) {}

bool OrvListView::OfferCommand(wxEvent& event)
{
    return GetEventHandler()->ProcessEventLocally(event);
}

int OrvListView::FocusedRow() const
{
    return int(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
}

ListSelection OrvListView::CurrentSelection() const
{
    // The search dialog empties the document while idle updates still run:
    // rows beyond the list name no record.
    ListSelection sel;
    const auto& list = m_doc->m_serverList;
    sel.focused = FocusedRow();
    if (sel.focused >= 0 && size_t(sel.focused) < list.size())
        sel.focusedRecord = &list[size_t(sel.focused)];
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (size_t(row) < list.size())
            sel.selected.push_back(&list[size_t(row)]);
    return sel;
}

void OrvListView::OnCommandUI(wxUpdateUIEvent& event)
{
    event.Enable(IsCommandEnabled(FromWxId(event.GetId()), CurrentSelection()));
}

void OrvListView::RefreshList()
{
    const auto& list = m_doc->m_serverList;
    for (size_t i = 0; i < list.size() && long(i) < GetItemCount(); ++i)
        for (int c = 0; c < kColumnCount; ++c)
            SetItem(long(i), c, DeviceText(CellText(list[i], c)));
    OnSelectDevice();
}

void OrvListView::OnSelectDevice()
{
    auto& list = m_doc->m_serverList;
    if (list.empty())
        return;
    int row = FocusedRow();
    if (row < 0 || size_t(row) >= list.size())
        return;
    SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ServerInfo& server = list[size_t(row)];
    if (server.kind != kServerKindVideoServer) {
        m_doc->UpdateAllViews(this, HINT_SHOW_DEVICE, row);
        return;
    }
    if (!IsUsablePeerAddress(server.ipAddress)) {
        OrvMessageBox(UnusableAddressText(server), wxOK | wxICON_STOP);
        m_doc->UpdateAllViews(this, HINT_SHOW_DEVICE, row);
        return;
    }
    int result;
    {
        // Blocks until the device answers or the command protocol's waits run out.
        DeviceWait wait;
        SetUpRoute(server);
        m_doc->NoteAddressEntry(server.ipAddress);
        result = Devices().fetchServerInfoText(&server);
    }
    if (result == 0) {
        m_doc->UpdateAllViews(this, HINT_SHOW_DEVICE, row);
        RemoveRoute(server);
        return;
    }
    OrvMessageBox(wxString::FromUTF8(CannotConnectText(server)), wxOK | wxICON_ERROR);
    RemoveRoute(server);
    m_doc->UpdateAllViews(this, HINT_SHOW_DEVICE, -1);
}

void OrvListView::OnBroadcastSearch()
{
    RunSearch(htonl(INADDR_BROADCAST));
}

void OrvListView::OnSpecifyIP()
{
    CSpecifyIPDlg dialog(nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return;
    RunSearch(htonl(dialog.m_address));
}

void OrvListView::RunSearch(uint32_t filterNetworkOrder)
{
    m_doc->UpdateAllViews(this, HINT_SHOW_DEVICE, -1);
    // The dialog empties the list; entries that job dialogs left for these
    // devices must still go when the window closes.
    for (const ServerInfo& server : m_doc->m_serverList)
        m_doc->NoteAddressEntry(server.ipAddress);
    sockaddr_in filter{};
    filter.sin_family = AF_INET;
    filter.sin_addr.s_addr = filterNetworkOrder;
    {
        CSearchDlg dialog(&m_doc->m_serverList, filter, nullptr, m_doc);
        dialog.ShowModal();
    }
    DeleteAllItems();
    const auto& list = m_doc->m_serverList;
    for (size_t i = 0; i < list.size(); ++i)
        InsertItem(long(i), DeviceText(list[i].modelName));
    if (!list.empty())
        SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    RefreshList();
    SetFocus();
}

bool OrvListView::TargetsUsable(int command)
{
    std::vector<const ServerInfo*> targets;
    if (ActsOnSelection(command)) {
        for (int row : SelectedRows())
            targets.push_back(&m_doc->m_serverList[size_t(row)]);
    } else if (command != ID_CONVERT_FILES) {
        if (const ServerInfo* server = FocusedRecord())
            targets.push_back(server);
    }
    for (const ServerInfo* server : targets) {
        if (!IsUsablePeerAddress(server->ipAddress)) {
            OrvMessageBox(UnusableAddressText(*server), wxOK | wxICON_STOP);
            return false;
        }
    }
    return true;
}

void OrvListView::OnDeviceCommand(int command)
{
    // A listed device whose address would lead to this host itself is never asked anything.
    if (!TargetsUsable(command))
        return;
    switch (command) {
    case ID_UPGRADE: OnUpgrade(); break;
    case ID_BIOS: OnBios(); break;
    case ID_FB_BIN: OnFbBin(); break;
    case ID_PLUS30: OnPlus30(); break;
    case ID_MODIFY_IP: OnModifyIP(); break;
    case ID_EXPORT_CONFIG: OnExportConfig(); break;
    case ID_IMPORT_CONFIG: OnImportConfig(); break;
    case ID_CHANGE_PASSWORD: OnChangePassword(); break;
    case ID_UNLOCK: OnUnlock(); break;
    case ID_WEB_CONSOLE: OnWebConsole(); break;
    case ID_SET_EOT_FLAG: OnSetEotFlag(); break;
    case ID_SET_DEFAULT: OnSetDefault(); break;
    case ID_CLEAR_PLUS30: OnClearPlus30(); break;
    case ID_CONVERT_FILES: OnConvertFiles(); break;
    default: break;
    }
}

ServerInfo* OrvListView::FocusedRecord()
{
    int row = FocusedRow();
    auto& list = m_doc->m_serverList;
    if (row < 0 || size_t(row) >= list.size())
        return nullptr;
    return &list[size_t(row)];
}

std::vector<int> OrvListView::SelectedRows() const
{
    std::vector<int> rows;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (size_t(row) < m_doc->m_serverList.size())
            rows.push_back(int(row));
    return rows;
}

void OrvListView::SetUpRoute(const ServerInfo& server)
{
    DeviceAccess& dev = Devices();
    dev.setIpNetEntry(server.localAddress, server.localInterface, server.mac, server.ipAddress);
    dev.setIpForwardEntry(server.localAddress, server.localInterface, server.ipAddress);
}

void OrvListView::RemoveRoute(const ServerInfo& server)
{
    DeviceAccess& dev = Devices();
    dev.deleteIpNetEntry(server.localInterface, server.ipAddress);
    dev.deleteIpForwardEntry(server.localInterface, server.ipAddress);
}

void OrvListView::OnColumnClick(wxListEvent& event)
{
    int c = event.GetColumn();
    if (c < 0 || c >= kColumnCount)
        return;
    SortServerList(m_doc->m_serverList, c, m_sortDescending[c] != 0);
    RefreshList();
    m_sortDescending[c] = m_sortDescending[c] ? 0 : 1;
}

void OrvListView::OnContextMenu(wxContextMenuEvent& event)
{
    if (FocusedRow() < 0)
        return;
    wxPoint at = event.GetPosition();
    wxRect client(ClientToScreen(wxPoint(0, 0)), GetClientSize());
    // From the keyboard the point is (-1, -1), outside the list: no menu.
    if (!client.Contains(at))
        return;
    // The frame owns the popup, so its commands take the frame's route to this
    // view. The popup runs a loop of its own: the chosen command runs after it,
    // from the event loop, and nothing else runs while it is open.
    wxWindow* owner = wxGetTopLevelParent(this);
    wxMenu* menu = BuildContextMenu();
    int chosen = wxID_NONE;
    menu->Bind(wxEVT_MENU, [&chosen](wxCommandEvent& e) { chosen = e.GetId(); });
    {
        TurnHold popup;
        owner->PopupMenu(menu, owner->ScreenToClient(at));
    }
    delete menu;
    if (chosen == wxID_NONE)
        return;
    CallInTurn(owner, [owner, chosen] {
        wxCommandEvent command(wxEVT_MENU, chosen);
        command.SetEventObject(owner);
        owner->ProcessWindowEvent(command);
    });
}

void OrvListView::OnDblClick(wxMouseEvent& event)
{
    event.Skip();
    CallInTurn(this, [this] {
        int row = FocusedRow();
        if (row < 0 || size_t(row) >= m_doc->m_serverList.size())
            return;
        // Called directly, past the enabling rules.
        OnDeviceCommand(IsNamedVideoServer(m_doc->m_serverList[size_t(row)]) ? ID_WEB_CONSOLE
                                                                              : ID_MODIFY_IP);
    });
}

void OrvListView::RemoveAddressEntries()
{
    DeviceAccess& dev = Devices();
    // No interface named: whatever this run set for the address, on any.
    for (uint32_t address : m_doc->AddressesToRemove()) {
        dev.deleteIpNetEntry(0, address);
        dev.deleteIpForwardEntry(0, address);
    }
}
