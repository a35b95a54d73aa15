#include "app/orvcfgui.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/MainFrm.h"
#include "dialogs/MessageBoxes.h"
#include "app/ToolbarArt.h"
#include "app/orvcfguiDoc.h"
#include "platform/Trace.h"

const char* const kMainTitle = "Brennholt Switch Configuration Utility";

COrvcfguiApp::COrvcfguiApp() = default;
COrvcfguiApp::~COrvcfguiApp() = default;

bool COrvcfguiApp::OnInit()
{
    // A device that resets mid-transfer must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // The trace lines reach the terminal only when asked for (README).
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(std::string(wxString(argv[i]).fn_str()));
    if (TraceOptionGiven(args))
        SetTraceToStderr(true);
    SetAppName("orvcfgui");
    SetAppDisplayName(kMessageCaption);
    wxInitAllImageHandlers();
    InstallMessageSink();

    m_doc = std::make_unique<COrvcfguiDoc>();
    m_frame = new CMainFrame(m_doc.get());
    if (!m_frame->OnCreate()) {
        m_frame->Destroy();
        m_frame = nullptr;
        return false;
    }
    m_frame->SetIcon(ApplicationIcon());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAppAbout(); }, wxID_ABOUT);
    SetTopWindow(m_frame);
    m_frame->Show();
    m_frame->SetTitle(kMainTitle);
    return true;
}

void COrvcfguiApp::OnAppAbout()
{
    CAboutDlg dialog(m_frame);
    dialog.ShowModal();
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "p")
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, ApplicationIcon()), 0, wxALL, 16);
    row->Add(new wxStaticText(this, wxID_ANY, "Brennholt Switch Configuration Utility, version 1.0"), 1,
             wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 16);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 12);
    SetSizerAndFit(row);
    Centre();
}
