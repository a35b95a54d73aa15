#include "dialogs/ListColumns.h"

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "device/ModelCodes.h"

namespace {
// Room the list leaves around a cell's text (wx's own auto-size adds 10).
constexpr int kCellMargin = 12;

wxChar WidestOf(const wxWindow* window, const wxString& characters)
{
    wxChar widest = characters[0];
    int widestWidth = 0;
    for (wxChar c : characters) {
        int width = window->GetTextExtent(wxString(c)).x;
        if (width > widestWidth) {
            widest = c;
            widestWidth = width;
        }
    }
    return widest;
}

wxString Groups(wxChar digit, int digits, int groups, wxChar separator)
{
    wxString text;
    for (int g = 0; g < groups; ++g) {
        if (g)
            text += separator;
        text += wxString(digit, size_t(digits));
    }
    return text;
}
}  // namespace

wxString WidestMacText(const wxWindow* window)
{
    return Groups(WidestOf(window, "0123456789ABCDEF"), 2, 6, ':');
}

wxString WidestAddressText(const wxWindow* window)
{
    return Groups(WidestOf(window, "0123456789"), 3, 4, '.');
}

std::vector<wxString> ModelNameTexts()
{
    std::vector<wxString> names;
    for (const ModelNameRow& row : ModelNameTable)
        names.push_back(wxString::FromUTF8(row.name));
    return names;
}

int FittingColumnWidth(const wxListCtrl* list, int minimumWidth, const wxString& heading,
                       const std::vector<wxString>& texts)
{
    int width = std::max(minimumWidth, list->GetTextExtent(heading).x + kCellMargin);
    for (const wxString& text : texts)
        width = std::max(width, list->GetTextExtent(text).x + kCellMargin);
    return width;
}

int ColumnTextRoom(int columnWidth)
{
    return columnWidth - kCellMargin;
}

void InsertFittingColumn(wxListCtrl* list, int c, const wxString& heading, int format, int minimumWidth,
                         const std::vector<wxString>& texts)
{
    list->InsertColumn(c, heading, format, FittingColumnWidth(list, minimumWidth, heading, texts));
}

int WidthForAllColumns(const wxListCtrl* list)
{
    return WidthForColumns(list, list->GetColumnCount());
}

int WidthForColumns(const wxListCtrl* list, int columns)
{
    int width = 0;
    for (int c = 0; c < std::min(columns, list->GetColumnCount()); ++c)
        width += list->GetColumnWidth(c);
    // The frame of the control around its client area, and the scroll bar.
    width += list->GetSize().x - list->GetClientSize().x;
    return width + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
}

void WidenListToColumns(wxListCtrl* list)
{
    int needed = WidthForAllColumns(list);
    wxSize min = list->GetMinSize();
    if (min.x >= needed)
        return;
    list->SetMinSize(wxSize(needed, min.y));
    if (wxWindow* top = wxGetTopLevelParent(list); top && top->GetSizer()) {
        top->GetSizer()->SetSizeHints(top);
        top->Layout();
        if (!top->IsShown())
            top->Centre();
    }
}
