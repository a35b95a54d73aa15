#include "app/MainFrm.h"

#include <wx/accel.h>
#include <wx/filedlg.h>
#include <wx/file.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/display.h>
#include <wx/utils.h>

#include <algorithm>

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/FileAsk.h"
#include "app/ListLogic.h"
#include "dialogs/ListColumns.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/WindowTurn.h"
#include "app/ToolbarArt.h"
#include "app/orvInfoView.h"
#include "app/orvListView.h"
#include "platform/Trace.h"

namespace {
// The factory commands stay off the menu.
const int kRemovedCommands[] = {ID_BIOS, ID_SET_EOT_FLAG, ID_FB_BIN, ID_SET_DEFAULT, ID_PLUS30,
                                ID_CLEAR_PLUS30};

// Toolbar buttons in order; 0 is a separator. The image index is the button number - 1.
const int kToolbarLayout[] = {ID_BROADCAST_SEARCH, ID_SPECIFY_IP, 0, ID_UPGRADE, 0, ID_MODIFY_IP, 0,
                              ID_CHANGE_PASSWORD, ID_UNLOCK, 0, ID_IMPORT_CONFIG, ID_EXPORT_CONFIG, 0,
                              ID_WEB_CONSOLE, ID_SET_EOT_FLAG};
const int kToolbarImage[] = {0, 1, -1, 2, -1, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9};

enum { kPaneMessage, kPaneCaps, kPaneNum, kPaneScroll };

// The list pane's width at start, at least; the information pane's at first.
constexpr int kListPaneWidth = 575;
constexpr int kInfoPaneWidth = 425;
// However narrow the window, the information pane keeps room for its labels and
// a dotted address, and the list pane for the model and address of each row.
constexpr int kInfoPaneMinWidth = 240;
// The frame's client area never gets shorter than this: the panes keep a few
// rows and their scroll bars room to lay out.
constexpr int kMinClientHeight = 240;

void AppendCommand(wxMenu* menu, int command, wxItemKind kind = wxITEM_NORMAL)
{
    const CommandText& text = CommandTextOf(command);
    menu->Append(ToWxId(command), wxString::FromUTF8(text.menu), wxString::FromUTF8(text.prompt), kind);
}
}  // namespace

CMainFrame::CMainFrame(COrvcfguiDoc* doc)
    : wxFrame(nullptr, wxID_ANY, "orvcfgui", wxDefaultPosition, wxSize(1000, 600)), m_doc(doc)
{
}

bool CMainFrame::OnCreate()
{
    BuildMenu();
    if (!BuildToolBar()) {
        Trace("Failed to create toolbar\n");
        return false;
    }
    m_wndStatusBar = CreateStatusBar(4);
    if (!m_wndStatusBar) {
        Trace("Failed to create status bar\n");
        return false;
    }
    int widths[4] = {-1, 0, 0, 0};
    for (int pane = kPaneCaps; pane <= kPaneScroll; ++pane)
        widths[pane] = m_wndStatusBar->GetTextExtent("SCRL").x + 16;
    m_wndStatusBar->SetStatusWidths(4, widths);
    SetStatusText("Ready", kPaneMessage);

    for (int command : kRemovedCommands) {
        wxMenu* menu = nullptr;
        if (wxMenuItem* item = GetMenuBar()->FindItem(ToWxId(command), &menu))
            menu->Destroy(item);
    }
    // A wx tool cannot be hidden; the Set EOT Flag button goes instead.
    m_wndToolBar->DeleteTool(ToWxId(ID_SET_EOT_FLAG));

    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'N', ToWxId(ID_FILE_NEW)},       {wxACCEL_CTRL, 'O', ToWxId(ID_FILE_OPEN)},
        {wxACCEL_CTRL, 'S', ToWxId(ID_FILE_SAVE)},      {wxACCEL_CTRL, 'Z', ToWxId(ID_EDIT_UNDO)},
        {wxACCEL_ALT, WXK_BACK, ToWxId(ID_EDIT_UNDO)},  {wxACCEL_CTRL, 'X', ToWxId(ID_EDIT_CUT)},
        {wxACCEL_SHIFT, WXK_DELETE, ToWxId(ID_EDIT_CUT)}, {wxACCEL_CTRL, 'C', ToWxId(ID_EDIT_COPY)},
        {wxACCEL_CTRL, WXK_INSERT, ToWxId(ID_EDIT_COPY)}, {wxACCEL_CTRL, 'V', ToWxId(ID_EDIT_PASTE)},
        {wxACCEL_SHIFT, WXK_INSERT, ToWxId(ID_EDIT_PASTE)}, {wxACCEL_NORMAL, WXK_F6, ToWxId(ID_NEXT_PANE)},
        {wxACCEL_SHIFT, WXK_F6, ToWxId(ID_PREV_PANE)},
    };
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));

    if (!OnCreateClient())
        return false;
    // Under a window manager GTK maps a frame sized only by its constructor at a
    // few pixels until it learns the frame's borders: the toolbar and scroll bars
    // laid out in that room print GTK's allocation warnings. A client size set
    // before the first show is mapped as it is.
    wxRect screen = wxGetClientDisplayRect();
    int width = std::min(std::max(GetClientSize().x, m_listPaneWidth + kInfoPaneWidth), screen.width);
    SetClientSize(width, GetClientSize().y);

    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, ToWxId(ID_APP_EXIT));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnNextPane(); }, ToWxId(ID_NEXT_PANE));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnNextPane(); }, ToWxId(ID_PREV_PANE));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileSave(); }, wxID_SAVE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        m_wndToolBar->Show(!m_wndToolBar->IsShown());
        SendSizeEvent();
    }, ToWxId(ID_VIEW_TOOLBAR));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        m_wndStatusBar->Show(!m_wndStatusBar->IsShown());
        SendSizeEvent();
    }, ToWxId(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(true); e.Check(m_wndToolBar->IsShown()); },
         ToWxId(ID_VIEW_TOOLBAR));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(true); e.Check(m_wndStatusBar->IsShown()); },
         ToWxId(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleIndicators, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    return true;
}

void CMainFrame::BuildMenu()
{
    auto* bar = new wxMenuBar;
    auto* list = new wxMenu;
    AppendCommand(list, ID_BROADCAST_SEARCH);
    AppendCommand(list, ID_SPECIFY_IP);
    list->AppendSeparator();
    AppendCommand(list, ID_APP_EXIT);
    bar->Append(list, "&List Server");

    auto* firmware = new wxMenu;
    for (int command : {ID_UPGRADE, ID_BIOS, ID_FB_BIN, ID_PLUS30})
        AppendCommand(firmware, command);
    bar->Append(firmware, "&Firmware");

    auto* config = new wxMenu;
    AppendCommand(config, ID_MODIFY_IP);
    config->AppendSeparator();
    AppendCommand(config, ID_EXPORT_CONFIG);
    AppendCommand(config, ID_IMPORT_CONFIG);
    config->AppendSeparator();
    AppendCommand(config, ID_CHANGE_PASSWORD);
    AppendCommand(config, ID_UNLOCK);
    config->AppendSeparator();
    AppendCommand(config, ID_WEB_CONSOLE);
    config->AppendSeparator();
    for (int command : {ID_SET_EOT_FLAG, ID_SET_DEFAULT, ID_CLEAR_PLUS30})
        AppendCommand(config, command);
    bar->Append(config, "&Configuration");

    auto* view = new wxMenu;
    AppendCommand(view, ID_VIEW_TOOLBAR, wxITEM_CHECK);
    AppendCommand(view, ID_VIEW_STATUS_BAR, wxITEM_CHECK);
    bar->Append(view, "&View");

    auto* help = new wxMenu;
    AppendCommand(help, ID_APP_ABOUT);
    bar->Append(help, "&Help");
    SetMenuBar(bar);
}

bool CMainFrame::BuildToolBar()
{
    m_wndToolBar = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TOP);
    if (!m_wndToolBar)
        return false;
    m_wndToolBar->SetToolBitmapSize(ToolbarImageSize());
    for (size_t i = 0; i < std::size(kToolbarLayout); ++i) {
        int command = kToolbarLayout[i];
        if (!command) {
            m_wndToolBar->AddSeparator();
            continue;
        }
        const CommandText& text = CommandTextOf(command);
        m_wndToolBar->AddTool(ToWxId(command), wxString::FromUTF8(text.tooltip),
                              ToolbarImage(kToolbarImage[i]), wxString::FromUTF8(text.tooltip));
        m_wndToolBar->SetToolLongHelp(ToWxId(command), wxString::FromUTF8(text.prompt));
    }
    return m_wndToolBar->Realize();
}

bool CMainFrame::OnCreateClient()
{
    m_wndSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxSP_3D | wxSP_LIVE_UPDATE);
    m_infoView = new OrvInfoView(m_wndSplitter, m_doc);
    m_listView = new OrvListView(m_wndSplitter, m_doc);
    m_listView->OnInitialUpdate();
    m_infoView->OnInitialUpdate();
    // At least 575 pixels, and every column whole in the font in use.
    m_listPaneWidth = std::max(kListPaneWidth, WidthForAllColumns(m_listView));
    // The splitter keeps each pane at its own minimum, when the user drags the
    // sash and when the frame narrows; the frame cannot get narrower than both.
    int listMin = WidthForColumns(m_listView, kColumnIpAddress + 1);
    m_listView->SetMinSize(wxSize(listMin, -1));
    m_infoView->SetMinSize(wxSize(kInfoPaneMinWidth, -1));
    m_wndSplitter->SetMinimumPaneSize(20);
    if (!m_wndSplitter->SplitVertically(m_listView, m_infoView, m_listPaneWidth))
        return false;
    SetMinClientSize(wxSize(listMin + kInfoPaneMinWidth + m_wndSplitter->GetSashSize() +
                                2 * m_wndSplitter->GetBorderSize(),
                            kMinClientHeight));
    // The panes stay two: a double-click on the sash does not unsplit.
    m_wndSplitter->Bind(wxEVT_SPLITTER_DOUBLECLICKED, [](wxSplitterEvent& e) { e.Veto(); });
    // A window manager sizes the frame after it is shown, and the splitter may
    // have been laid out smaller before: the list pane gets its width back at
    // every size, and keeps the width the user drags it to.
    m_wndSplitter->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        m_wndSplitter->SetSashPosition(m_listPaneWidth, false);
        e.Skip();
    });
    m_wndSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& e) {
        m_listPaneWidth = e.GetSashPosition();
        e.Skip();
    });
    // The active pane is the one last clicked or focused; F6 moves it.
    m_listView->onActivate = [this] { m_activeView = m_listView; };
    m_infoView->onActivate = [this] { m_activeView = m_infoView; };
    m_activeView = m_listView;
    m_listView->SetFocus();
    return true;
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    wxEventType type = event.GetEventType();
    if (!m_routing && m_listView && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI)) {
        m_routing = true;
        bool handled = m_listView->OfferCommand(event);
        m_routing = false;
        if (handled)
            return true;
    }
    return wxFrame::TryBefore(event);
}

void CMainFrame::OnNextPane()
{
    // Two panes: next and previous are the same move.
    wxWindow* next = m_activeView == m_infoView ? static_cast<wxWindow*>(m_listView) : m_infoView;
    m_activeView = next;
    next->SetFocus();
}

bool CMainFrame::WriteEmptyDocument(const wxString& path)
{
    wxFile file;
    return file.Create(path, true) && file.Close();
}

void CMainFrame::OnFileSave()
{
    // The document stores nothing: saving writes an empty file.
    wxFileDialog dialog(this, "Save As", wxString(FileDialogFolder().c_str(), wxConvFile), "Untitled", "*",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    NoteChosenFile(std::string(dialog.GetPath().fn_str()));
    if (!WriteEmptyDocument(dialog.GetPath()))
        OrvMessageBox("Failed to save document.", wxOK | wxICON_WARNING, this);
}

void CMainFrame::OnIdleIndicators(wxIdleEvent& event)
{
    event.Skip();
    if (!m_wndStatusBar)
        return;
    struct Indicator {
        int pane;
        wxKeyCode key;
        const char* text;
    };
    for (const Indicator& ind : {Indicator{kPaneCaps, WXK_CAPITAL, "CAP"}, Indicator{kPaneNum, WXK_NUMLOCK, "NUM"},
                                 Indicator{kPaneScroll, WXK_SCROLL, "SCRL"}}) {
        wxString text = wxGetKeyState(ind.key) ? ind.text : "";
        if (m_wndStatusBar->GetStatusText(ind.pane) != text)
            m_wndStatusBar->SetStatusText(text, ind.pane);
    }
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // Asked for beneath a dialog or box (the window manager's close box is not
    // the only way): the window goes once that has ended, never under a
    // command that still works on it.
    if (!HasTurn(this) && event.CanVeto()) {
        event.Veto();
        CallInTurn(this, [this] { Close(); });
        return;
    }
    // While the window still stands, so the device layer's boxes can show.
    if (m_listView)
        m_listView->RemoveAddressEntries();
    // The device layer posts its boxes; show them before the window goes (and
    // nothing else that was posted: no command runs inside this one).
    ShowPostedBoxes();
    event.Skip();
}
