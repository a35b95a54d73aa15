// "Kamio Device Multiple Login": the web user name and password of each
// selected video server before a firmware upgrade, in an editable grid. The
// grid shows passwords only as "*"; the clear texts stay in the dialog's rows.
//
//   CMultipleLoginDlg dlg(parent);
//   for each selected device i of doc.m_serverList:
//       dlg.AddServer(&doc.m_serverList, &doc.m_serverList[i], i);  // keeps video servers only
//   if (dlg.ShowModal() == wxID_OK)   // OK wrote webUser and webPassword of the kept records
//       ...;                          // wxID_CANCEL: no record changed
//
// The list must not change size while the dialog runs. The edits take at most
// 15 and 18 characters, what ServerInfo.webUser and .webPassword hold.
#pragma once
#include <wx/dialog.h>

#include <vector>

#include "device/ServerInfo.h"
#include "dialogs/MultipleLoginLogic.h"

class wxListCtrl;
class wxTextCtrl;

class CMultipleLoginDlg : public wxDialog {
public:
    enum { IDC_GRID = 1034, IDC_APPLY_ALL = 1027, IDC_USER_EDIT = 1028, IDC_PASSWORD_EDIT = 1035 };

    explicit CMultipleLoginDlg(wxWindow* parent = nullptr);

    // Keeps a copy of server when its model code marks a video server (low
    // byte 0x80 or 0x88); index is its place in list, which OK writes.
    void AddServer(std::vector<ServerInfo>* list, const ServerInfo* server, int index);

    // One cell shown exactly as passed; column 0 inserts row `row`.
    static void SetListCellText(wxListCtrl* list, const wxString& text, int row, int column);
    static wxString GetListCellText(wxListCtrl* list, int row, int column);

    // A click on grid cell (item, subItem), -1 for none: columns 2 and 3 put
    // their edit over the cell.
    void OnClickGrid(int item, int subItem);

    int m_row = -1;
    int m_column = -1;
    std::vector<ServerInfo> m_servers;
    std::vector<ServerInfo>* m_documentList = nullptr;
    std::vector<int> m_indices;
    wxListCtrl* m_grid = nullptr;
    std::vector<LoginRow> m_clear;  // row i's clear texts
    wxTextCtrl* m_userEdit = nullptr;
    wxTextCtrl* m_passwordEdit = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnGridMouseDown(wxMouseEvent& event);
    void OnChangeUserEdit(wxCommandEvent& event);
    void OnUpdatePasswordEdit(wxCommandEvent& event);
    void OnApplyAll(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void ShowRowTexts(int row);
    wxWindow* GridItemWindow() const;
};
