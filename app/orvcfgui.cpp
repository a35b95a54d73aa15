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
#include "dialogs/WindowTurn.h"
#include "app/ToolbarArt.h"
#include "app/orvcfguiDoc.h"
#include "platform/Trace.h"

const char* const kMainTitle = "Brennholt Switch Configuration Utility";

namespace {
void TraceAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
    Trace("wx assertion failed: %s:%d in %s: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
          static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
          static_cast<const char*>(msg.utf8_str()));
}
}  // namespace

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
    // A failed check inside the window library is the program's fault, not
    // the user's to answer: a trace line, never the library's own box.
    wxSetAssertHandler(TraceAssertion);
    wxInitAllImageHandlers();
    InstallWindowTurns();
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
