#include "dialogs/CMultipleLogin.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "dialogs/ListColumns.h"
#include "dialogs/NetconfLogic.h"
#include "dialogs/PasswordLogic.h"
#include "dialogs/WindowTurn.h"
#include "dialogs/WxText.h"

namespace {
const struct {
    const char* heading;
    int width;
} kGridColumns[kLoginColumnCount] = {
    {"IP Address", 100}, {"MAC Address", 130}, {"Username", 100}, {"Password", 100}};

// The generic list control keeps its item window protected; reach it by identity.
class LoginGrid : public wxListCtrl {
public:
    using wxListCtrl::wxListCtrl;
    wxWindow* ItemWindow()
    {
        for (wxWindow* child : GetChildren())
            if (static_cast<void*>(child) == static_cast<void*>(m_mainWin))
                return child;
        return this;
    }
};

std::string Utf8(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}
}  // namespace

CMultipleLoginDlg::CMultipleLoginDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Kamio Device Multiple Login")
{
    m_grid = new LoginGrid(this, IDC_GRID, wxDefaultPosition, wxSize(450, 420),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    wxWindow* items = GridItemWindow();
    // The edits live in the grid's item window so they draw over its cells.
    m_userEdit = new wxTextCtrl(items, IDC_USER_EDIT, "");
    m_userEdit->SetMaxLength(kWebUserMaxChars);
    m_passwordEdit = new wxTextCtrl(items, IDC_PASSWORD_EDIT, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    m_passwordEdit->SetMaxLength(kWebPasswordMaxChars);
    m_userEdit->Hide();
    m_passwordEdit->Hide();

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxButton(this, IDC_APPLY_ALL, "Apply All"));
    side->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    side->Add(ok, 0, wxBOTTOM, 10);
    side->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 14);
    top->Add(side, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 14);
    SetSizerAndFit(top);
    Centre();

    Bind(wxEVT_INIT_DIALOG, &CMultipleLoginDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CMultipleLoginDlg::OnApplyAll, this, IDC_APPLY_ALL);
    Bind(wxEVT_BUTTON, &CMultipleLoginDlg::OnOK, this, wxID_OK);
    items->Bind(wxEVT_LEFT_DOWN, &CMultipleLoginDlg::OnGridMouseDown, this);
    m_userEdit->Bind(wxEVT_TEXT, &CMultipleLoginDlg::OnChangeUserEdit, this);
    m_passwordEdit->Bind(wxEVT_TEXT, &CMultipleLoginDlg::OnUpdatePasswordEdit, this);
}

wxWindow* CMultipleLoginDlg::GridItemWindow() const
{
    return static_cast<LoginGrid*>(m_grid)->ItemWindow();
}

void CMultipleLoginDlg::AddServer(std::vector<ServerInfo>* list, const ServerInfo* server, int index)
{
    m_documentList = list;
    if (!IsVideoServerCode(server->modelCode))
        return;
    m_servers.push_back(*server);
    m_indices.push_back(index);
}

void CMultipleLoginDlg::SetListCellText(wxListCtrl* list, const wxString& text, int row, int column)
{
    if (column == 0)
        list->InsertItem(row, text);
    else
        list->SetItem(row, column, text);
}

wxString CMultipleLoginDlg::GetListCellText(wxListCtrl* list, int row, int column)
{
    return list->GetItemText(row, column);
}

void CMultipleLoginDlg::OnInitDialog(wxInitDialogEvent&)
{
    m_grid->ClearAll();  // a second run starts from the kept devices again
    for (int c = 0; c < kLoginColumnCount; ++c) {
        std::vector<wxString> fixed;
        if (c == kLoginIp)
            fixed = {WidestAddressText(m_grid)};
        else if (c == kLoginMac)
            fixed = {WidestMacText(m_grid)};
        InsertFittingColumn(m_grid, c, kGridColumns[c].heading, wxLIST_FORMAT_LEFT, kGridColumns[c].width, fixed);
    }
    WidenListToColumns(m_grid);
    m_clear.assign(m_servers.size(), LoginRow{});
    for (size_t i = 0; i < m_servers.size(); ++i) {
        const ServerInfo& s = m_servers[i];
        SetListCellText(m_grid, FormatAddress(s.ipAddress), int(i), kLoginIp);
        SetListCellText(m_grid, FormatMac(s.mac), int(i), kLoginMac);
        ShowRowTexts(int(i));
    }
    // The keyboard starts in the first row's user name, as a click there would
    // leave it, so that Enter is the default button's OK. Once the dialog is
    // shown, so that the edit lies over the laid-out cell.
    if (!m_servers.empty())
        CallInTurn(this, [this] {
            m_grid->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            OnClickGrid(0, kLoginUser);
        });
}

void CMultipleLoginDlg::ShowRowTexts(int row)
{
    SetListCellText(m_grid, WxDecoded(m_clear[row].user), row, kLoginUser);
    SetListCellText(m_grid, MaskedPassword(m_clear[row].password), row, kLoginPassword);
}

void CMultipleLoginDlg::OnGridMouseDown(wxMouseEvent& event)
{
    event.Skip();  // the grid selects the row first
    wxPoint screen = GridItemWindow()->ClientToScreen(event.GetPosition());
    CallInTurn(this, [this, screen] {
        wxPoint at = m_grid->ScreenToClient(screen);
        for (int row = 0; row < m_grid->GetItemCount(); ++row) {
            wxRect rect;
            if (!m_grid->GetItemRect(row, rect) || !rect.Contains(at))
                continue;
            std::vector<int> widths;
            for (int c = 0; c < m_grid->GetColumnCount(); ++c)
                widths.push_back(m_grid->GetColumnWidth(c));
            OnClickGrid(row, ColumnAtX(widths, at.x - rect.x));
            return;
        }
        OnClickGrid(-1, -1);
    });
}

void CMultipleLoginDlg::OnClickGrid(int item, int subItem)
{
    Refresh();
    m_row = item;
    m_column = subItem;
    if (item < 0 || item >= int(m_clear.size()) || (subItem != kLoginUser && subItem != kLoginPassword))
        return;
    // Setting the texts is not typing: ChangeValue sends no text event.
    m_userEdit->ChangeValue(GetListCellText(m_grid, item, kLoginUser));
    m_passwordEdit->ChangeValue(WxDecoded(m_clear[item].password));

    wxRect cell;
    if (!m_grid->GetSubItemRect(item, subItem, cell, wxLIST_RECT_BOUNDS))
        return;
    wxWindow* items = GridItemWindow();
    wxPoint origin = items->ScreenToClient(m_grid->ClientToScreen(cell.GetTopLeft()));
    wxTextCtrl* edit = subItem == kLoginPassword ? m_passwordEdit : m_userEdit;
    wxTextCtrl* other = subItem == kLoginPassword ? m_userEdit : m_passwordEdit;
    // One edit at a time, so typing always lands in the column it is shown over.
    other->Hide();
    edit->SetSize(origin.x, origin.y, cell.width, std::max(cell.height, edit->GetBestSize().y));
    edit->Show();
    edit->SetFocus();
    edit->SelectAll();
}

void CMultipleLoginDlg::OnChangeUserEdit(wxCommandEvent&)
{
    m_passwordEdit->Hide();
    if (m_row < 0 || m_row >= int(m_clear.size()) || m_column != kLoginUser)
        return;
    m_clear[m_row].user = Utf8(m_userEdit->GetValue());
    ShowRowTexts(m_row);
}

void CMultipleLoginDlg::OnUpdatePasswordEdit(wxCommandEvent&)
{
    m_userEdit->Hide();
    if (m_row < 0 || m_row >= int(m_clear.size()) || m_column != kLoginPassword)
        return;
    m_clear[m_row].password = Utf8(m_passwordEdit->GetValue());
    ShowRowTexts(m_row);
}

void CMultipleLoginDlg::OnApplyAll(wxCommandEvent&)
{
    int selected = int(m_grid->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    ApplyToAllRows(m_clear, selected);
    for (int row = 0; row < int(m_clear.size()); ++row)
        ShowRowTexts(row);
}

void CMultipleLoginDlg::OnOK(wxCommandEvent&)
{
    if (m_documentList) {
        for (size_t i = 0; i < m_clear.size() && i < m_indices.size(); ++i) {
            int index = m_indices[i];
            if (index >= 0 && size_t(index) < m_documentList->size())
                StoreWebCredentials((*m_documentList)[index], m_clear[i].user, m_clear[i].password);
        }
    }
    EndModal(wxID_OK);
}
