// Report-list columns that show their whole fixed-format texts (MAC and dotted
// addresses, model names, status and progress texts) in the font the list
// really uses: the widths the dialogs were drawn with assume a smaller font
// than GTK's.
#pragma once
#include <wx/string.h>

#include <vector>

class wxListCtrl;
class wxWindow;

// The widest text of each format in the window's font.
wxString WidestMacText(const wxWindow* window);      // "HH:HH:HH:HH:HH:HH"
wxString WidestAddressText(const wxWindow* window);  // "ddd.ddd.ddd.ddd"
// Every name of the model table: a Model column fits the longest of them.
std::vector<wxString> ModelNameTexts();

// At least minimumWidth, and wide enough for the heading and every text.
int FittingColumnWidth(const wxListCtrl* list, int minimumWidth, const wxString& heading,
                       const std::vector<wxString>& texts);

// The room a column of columnWidth leaves for its texts.
int ColumnTextRoom(int columnWidth);

// Inserts column c with the fitting width.
void InsertFittingColumn(wxListCtrl* list, int c, const wxString& heading, int format, int minimumWidth,
                         const std::vector<wxString>& texts = {});

// The list's width that shows every column whole beside a vertical scroll bar.
int WidthForAllColumns(const wxListCtrl* list);
// The same for its first `columns` columns.
int WidthForColumns(const wxListCtrl* list, int columns);

// Widens list (and the dialog it sits in, through its sizer) to show every column.
void WidenListToColumns(wxListCtrl* list);
