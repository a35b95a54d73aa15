#include "CommandsSupport.h"

#include <stdlib.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandIds.h"
#include "app/MainFrm.h"
#include "app/orvListView.h"
#include "dialogs/IpAddressCtrl.h"
#include "dialogs/Netconf.h"

void SearchFor(std::vector<ServerInfo> devices)
{
    FakeNetwork::devices = std::move(devices);
    FakeNetwork::Install();
    SendCommand(ID_BROADCAST_SEARCH);
    Settle();
}

void SelectRows(const std::vector<int>& rows)
{
    OrvListView* list = Frame()->GetListView();
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Runs after the loop that clears every row, so nothing selected earlier stays in the set.
    for (int row : rows)
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    if (!rows.empty())
        list->SetItemState(rows.front(), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
}

std::vector<std::string> FakeFiles::answers;
std::vector<FileAsk> FakeFiles::asked;
std::vector<std::string> FakeFiles::folders;

void FakeFiles::Install()
{
    answers.clear();
    asked.clear();
    folders.clear();
    FileChooser() = [](const FileAsk& ask, const std::string& folder) {
        asked.push_back(ask);
        folders.push_back(folder);
        // More questions than answers count as Cancel, so an unexpected extra dialog ends instead
        // of blocking.
        if (answers.empty())
            return std::string();
        std::string next = answers.front();
        answers.erase(answers.begin());
        return next;
    };
}

TempFolder::TempFolder()
{
    // A writable array, because mkdtemp replaces the X's in place. On failure path stays empty and
    // the destructor removes nothing.
    char name[] = "/tmp/cmdsgui-XXXXXX";
    path = mkdtemp(name) ? name : "";
}

TempFolder::~TempFolder()
{
    if (!path.empty())
        std::filesystem::remove_all(path);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void PressButton(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    if (!button)
        return;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void CancelDialog(wxDialog* dialog)
{
    // The login dialog has no Cancel button: its close box cancels.
    if (dialog->FindWindow(wxID_CANCEL))
        PressButton(dialog, wxID_CANCEL);
    else
        dialog->Close();
}

void ReviewWithNewAddress(wxDialog* dialog, uint32_t address)
{
    auto* netconf = dynamic_cast<CNetconfDlg*>(dialog);
    if (!netconf)
        return;
    auto* box = static_cast<wxCheckBox*>(dialog->FindWindow(CNetconfDlg::IDC_CHANGE_IP));
    box->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, CNetconfDlg::IDC_CHANGE_IP);
    // SetValue sends no event, so the tick is sent by hand for the dialog's handler to run.
    tick.SetEventObject(box);
    box->ProcessWindowEvent(tick);
    netconf->m_ipCtrl->SetAddress(address);
    PressButton(dialog, wxID_OK);
}
