#include "app/orvInfoView.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <cstdlib>

#include "app/CommandIds.h"
#include "dialogs/WindowTurn.h"
#include "dialogs/WxText.h"

namespace {
// Courier New with a character height of 12 pixels; fontconfig picks the
// nearest monospace face where it is not installed.
wxFont InfoFont()
{
    return wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_MODERN).FaceName("Courier New"));
}
}  // namespace

OrvInfoView::OrvInfoView(wxWindow* parent, COrvcfguiDoc* doc)
    : wxScrolled<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      m_doc(doc)
{
    SetBackgroundColour(*wxWHITE);
    doc->AddView(this);
    Bind(wxEVT_MOUSEWHEEL, &OrvInfoView::OnMouseWheel, this);
    // A click makes this the active pane, as in the list's splitter sibling.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        SetFocus();
        if (onActivate)
            onActivate();
        e.Skip();
    });
}

OrvInfoView::~OrvInfoView()
{
    m_doc->RemoveView(this);
}

void OrvInfoView::OnInitialUpdate()
{
    m_setScroll = {10, 10, 100, 100};
    SetScrollRate(m_setScroll.xStep, m_setScroll.lineHeight);
    SetVirtualSize(m_setScroll.width, m_setScroll.height);
}

void OrvInfoView::OnUpdate(COrvcfguiView*, int hint, long object)
{
    if (hint != HINT_SHOW_DEVICE)
        return;
    m_serverIndex = int(object);
    Refresh(true);
}

bool OrvInfoView::CurrentLayout(wxDC& dc, InfoLayout* layout, int* lineHeight) const
{
    if (m_serverIndex < 0 || size_t(m_serverIndex) >= m_doc->m_serverList.size())
        return false;
    dc.SetFont(InfoFont());
    int h = dc.GetCharHeight();
    *lineHeight = h;
    *layout = LayoutServerInfo(m_doc->m_serverList[size_t(m_serverIndex)], h,
                               [&dc](const std::string& text) { return dc.GetTextExtent(DeviceText(text)).x; });
    return true;
}

void OrvInfoView::OnDraw(wxDC& dc)
{
    InfoLayout layout;
    int h = 0;
    wxFont previous = dc.GetFont();
    if (!CurrentLayout(dc, &layout, &h))
        return;
    dc.SetTextForeground(*wxBLACK);
    for (const InfoItem& item : layout.items) {
        if (item.text.empty())
            continue;
        dc.SetTextForeground(item.heading ? wxColour(0, 0, 255) : *wxBLACK);
        dc.DrawText(DeviceText(item.text), item.x, item.y);
    }
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(previous.IsOk() ? previous : wxNullFont);

    // A line scrolls one text line; the width steps in tenths of a tenth.
    m_lineHeight = h > 0 ? h : 12;
    m_wantedScroll = {std::max(1, layout.width / 100), m_lineHeight, layout.width, layout.height};
    if (m_wantedScroll == m_setScroll || m_scrollCallPending)
        return;
    // Changing the scroll sizes repaints: do it after this paint. Beneath a
    // dialog the call waits, and the paints meanwhile only update what it sets.
    m_scrollCallPending = true;
    CallInTurn(this, [this] {
        m_scrollCallPending = false;
        m_setScroll = m_wantedScroll;
        SetScrollRate(m_setScroll.xStep, m_setScroll.lineHeight);
        SetVirtualSize(m_setScroll.width, m_setScroll.height);
    });
}

void OrvInfoView::OnMouseWheel(wxMouseEvent& event)
{
    int delta = event.GetWheelRotation();
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || delta == 0)
        return;
    bool up = delta > 0;
    int d = std::abs(delta);
    int x, y;
    GetViewStart(&x, &y);
    int lines;
    if (event.IsPageScroll())
        lines = 5;  // one page is five text lines
    else
        lines = d * event.GetLinesPerAction() / 120;
    if (lines == 0)
        return;
    Scroll(x, std::max(0, up ? y - lines : y + lines));
}
