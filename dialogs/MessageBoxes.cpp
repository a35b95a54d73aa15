#include "dialogs/MessageBoxes.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/thread.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "dialogs/WindowTurn.h"
#include "dialogs/WxText.h"

const char* const kMessageCaption = "Search Utility";

namespace {
// GTK's own message dialog draws no icon, so success and failure look alike,
// and it cuts a caption longer than its text. The toolkit's generic dialog
// draws the icon; it is widened here to show the whole caption.
class CaptionedMessageDialog : public wxGenericMessageDialog {
public:
    CaptionedMessageDialog(wxWindow* parent, const wxString& text, long style)
        : wxGenericMessageDialog(parent, text, kMessageCaption, style | wxCENTRE)
    {
        // The controls exist once the dialog is about to show.
        Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
            event.Skip();
            FitCaption();
        });
    }

private:
    void FitCaption()
    {
        // The window manager draws the caption in a title font of its own,
        // beside its buttons: allow the caption in bold of this dialog's font
        // and four square buttons as tall as a line.
        wxClientDC dc(this);
        wxFont bold = GetFont().Bold();
        dc.SetFont(bold);
        wxSize caption = dc.GetTextExtent(GetTitle());
        int needed = caption.x + 4 * (caption.y + 8) + 2 * caption.y;
        if (GetSize().x >= needed)
            return;
        SetMinSize(wxSize(needed, -1));
        Fit();
        Layout();
        Centre(wxBOTH);
    }
};

struct PostedBox {
    wxString text;
    long style;
};

// Filled from any thread, shown on the UI thread.
std::mutex postedLock;
std::deque<PostedBox> posted;

void PostBox(const wxString& text, long style)
{
    if (!wxTheApp)
        return;
    {
        std::lock_guard<std::mutex> hold(postedLock);
        posted.push_back({text, style});
    }
    CallInTurn(nullptr, [] { ShowPostedBoxes(); });
}

int BoxResult(int id)
{
    switch (id) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_OK: return wxOK;
    default: return wxCANCEL;
    }
}
}  // namespace

int OrvMessageBox(const wxString& text, long style, wxWindow* parent)
{
    // A window belongs to the UI thread: from elsewhere the box is posted there.
    if (!wxIsMainThread()) {
        PostBox(text, style);
        return wxCANCEL;
    }
    if (!parent && wxTheApp)
        parent = wxTheApp->GetTopWindow();
    // The generic box draws an icon only when one is named: "no icon" names none.
    if (style & wxICON_NONE)
        style &= ~long(wxICON_MASK);
    CaptionedMessageDialog box(parent, text, style);
    return BoxResult(box.ShowModal());
}

void ShowPostedBoxes()
{
    for (;;) {
        PostedBox box;
        {
            std::lock_guard<std::mutex> hold(postedLock);
            if (posted.empty())
                return;
            box = posted.front();
            posted.pop_front();
        }
        OrvMessageBox(box.text, box.style);
    }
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
        // The caller may be the search thread or a job worker: never wait for the box.
        PostBox(DeviceText(text), wxOK | MessageIconStyle(icon));
    });
}
