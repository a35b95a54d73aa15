// The application object and the About box.
#pragma once
#include <wx/app.h>
#include <wx/dialog.h>

#include <memory>

class COrvcfguiDoc;
class CMainFrame;

class COrvcfguiApp : public wxApp {
public:
    COrvcfguiApp();
    ~COrvcfguiApp() override;

    bool OnInit() override;  // the original's InitInstance
    void OnAppAbout();

    COrvcfguiDoc* GetDocument() const { return m_doc.get(); }
    CMainFrame* GetMainFrame() const { return m_frame; }

private:
    std::unique_ptr<COrvcfguiDoc> m_doc;
    CMainFrame* m_frame = nullptr;
};

wxDECLARE_APP(COrvcfguiApp);

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};

// The main window's title.
extern const char* const kMainTitle;  // "Brennholt Switch Configuration Utility"
