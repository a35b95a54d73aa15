// The one window: menu, toolbar, status bar and the list | information splitter.
#pragma once
#include <wx/frame.h>

class wxSplitterWindow;
class wxStatusBar;
class wxToolBar;
class COrvcfguiDoc;
class OrvListView;
class OrvInfoView;

class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(COrvcfguiDoc* doc);

    // Builds bars and panes; false when one of them cannot be made.
    bool OnCreate();

    OrvListView* GetListView() const { return m_listView; }
    OrvInfoView* GetInfoView() const { return m_infoView; }
    wxWindow* GetActiveView() const { return m_activeView; }
    wxSplitterWindow* GetSplitter() const { return m_wndSplitter; }
    // The list pane's width: at start at least 575 pixels and every column
    // whole, later where the user dragged the sash.
    int ListPaneWidth() const { return m_listPaneWidth; }

    // Saves the (empty) document under path; false when the file cannot be written.
    static bool WriteEmptyDocument(const wxString& path);

protected:
    // Offers menu and update-UI events to the list view first, whichever pane is active.
    bool TryBefore(wxEvent& event) override;

private:
    bool OnCreateClient();
    void BuildMenu();
    bool BuildToolBar();
    void OnNextPane();
    void OnFileSave();
    void OnIdleIndicators(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);

    COrvcfguiDoc* m_doc;
    wxSplitterWindow* m_wndSplitter = nullptr;
    wxStatusBar* m_wndStatusBar = nullptr;
    wxToolBar* m_wndToolBar = nullptr;
    OrvListView* m_listView = nullptr;
    OrvInfoView* m_infoView = nullptr;
    wxWindow* m_activeView = nullptr;
    bool m_routing = false;
    int m_listPaneWidth = 0;
};
