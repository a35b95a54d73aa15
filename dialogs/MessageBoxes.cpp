#include "dialogs/MessageBoxes.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "dialogs/WxText.h"

const char* const kMessageCaption = "Search Utility";

int OrvMessageBox(const wxString& text, long style, wxWindow* parent)
{
    if (!parent && wxTheApp)
        parent = wxTheApp->GetTopWindow();
    // "No icon" must be asked for, or wx picks one.
    if (!(style & (wxICON_MASK | wxICON_NONE)))
        style |= wxICON_NONE;
    return wxMessageBox(text, kMessageCaption, style, parent);
}

long MessageIconStyle(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return wxICON_INFORMATION;
    case MessageIcon::Warning: return wxICON_WARNING;
    case MessageIcon::Error: return wxICON_ERROR;
    case MessageIcon::Question: return wxICON_QUESTION;
    case MessageIcon::None: break;
    }
    return wxICON_NONE;
}

void InstallMessageSink()
{
    SetMessageSink([](const std::string& text, MessageIcon icon) {
        wxAppConsole* app = wxTheApp;
        if (!app)
            return;
        // The caller may be the search thread or a job worker: never wait for the box.
        wxString shown = DeviceText(text);
        long style = wxOK | MessageIconStyle(icon);
        app->CallAfter([shown, style] { OrvMessageBox(shown, style); });
    });
}
