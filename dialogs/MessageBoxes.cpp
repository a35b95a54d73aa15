#include "dialogs/MessageBoxes.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "dialogs/MessageWrapLogic.h"
#include "dialogs/WindowTurn.h"
#include "dialogs/WxText.h"

const char* const kMessageCaption = "Search Utility";

namespace {
// GTK's own message dialog draws no icon, so success and failure look alike,
// and it cuts a caption longer than its text. The toolkit's generic dialog
// draws the icon; it is widened here to show the whole caption, and its lines
// are broken to fit the screen, since it puts each line of the text on one
// line however long.
class CaptionedMessageDialog : public wxGenericMessageDialog {
public:
    CaptionedMessageDialog(wxWindow* parent, const wxString& text, long style, const wxString& caption)
        : wxGenericMessageDialog(parent, text, caption, style | wxCENTRE)
    {
        // The controls exist once the dialog is about to show.
        Bind(wxEVT_INIT_DIALOG, [this, style](wxInitDialogEvent& event) {
            event.Skip();
            // Without a Cancel button the toolkit takes Escape and the close
            // box for the affirmative button: a question left unanswered is No.
            if ((style & wxYES_NO) && !(style & wxCANCEL))
                SetEscapeId(wxID_NO);
            FitToScreen();
            FitCaption();
        });
    }

private:
    // At most about two thirds of the screen wide, whatever the text.
    void FitToScreen()
    {
        int screen = wxDisplay::GetFromWindow(this);
        wxRect area = wxDisplay(screen == wxNOT_FOUND ? 0u : unsigned(screen)).GetClientArea();
        int clientMax = area.width * 2 / 3 - (GetSize().x - GetClientSize().x);
        bool wrapped = false;
        for (wxWindow* child : GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (!text)
                continue;
            // Right of the icon, with the box's border of 10 pixels on the right.
            int maxWidth = clientMax - text->GetPosition().x - 10;
            auto width = [text](const std::wstring& piece) { return text->GetTextExtent(wxString(piece)).x; };
            std::wstring label = text->GetLabelText().ToStdWstring();
            if (width(label) <= maxWidth)
                continue;
            text->SetLabelText(wxString(WrapMessageText(label, maxWidth, width)));
            wrapped = true;
        }
        if (!wrapped)
            return;
        GetSizer()->SetSizeHints(this);
        Fit();
        Layout();
        Centre(wxBOTH);
    }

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
    wxString caption;
};

// Filled from any thread, shown on the UI thread.
std::mutex postedLock;
std::deque<PostedBox> posted;

void PostBox(const wxString& text, long style, const wxString& caption)
{
    if (!wxTheApp)
        return;
    {
        std::lock_guard<std::mutex> hold(postedLock);
        posted.push_back({text, style, caption});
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

int OrvMessageBox(const wxString& text, long style, wxWindow* parent, const wxString& caption)
{
    // A window belongs to the UI thread: from elsewhere the box is posted there.
    if (!wxIsMainThread()) {
        PostBox(text, style, caption);
        return wxCANCEL;
    }
    if (!parent && wxTheApp)
        parent = wxTheApp->GetTopWindow();
    // The generic box draws an icon only when one is named: "no icon" names none.
    if (style & wxICON_NONE)
        style &= ~long(wxICON_MASK);
    CaptionedMessageDialog box(parent, text, style, caption);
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
        OrvMessageBox(box.text, box.style, nullptr, box.caption);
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
        PostBox(WxDecoded(text), wxOK | MessageIconStyle(icon), kMessageCaption);
    });
}
