// The commands that hand work on devices to a job dialog: the upgrades, the
// password commands, the factory flag and command jobs, and Convert Files.
#include "app/CommandDialogs.h"
#include "app/CommandTable.h"
#include "app/JobCommandsLogic.h"
#include "app/ListLogic.h"
#include "app/FileAsk.h"
#include "app/orvListView.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/WindowTurn.h"

bool OrvListView::CheckSelectedAccess(std::vector<ServerInfo>* copies)
{
    // One refused device ends the whole command before anything is sent.
    copies->clear();
    for (int row : SelectedRows()) {
        const ServerInfo& server = m_doc->m_serverList[size_t(row)];
        std::string refusal = AccessRefusalText(server);
        if (!refusal.empty()) {
            OrvMessageBox(refusal, wxOK | wxICON_STOP);
            copies->clear();
            return false;
        }
        copies->push_back(server);
    }
    return true;
}

void OrvListView::AskRefresh()
{
    if (OrvMessageBox(kRefreshQuestion, wxYES_NO | wxICON_NONE) != wxYES)
        return;
    // Posted, so the search runs once this handler and its dialogs are gone.
    CallInTurn(this, [this] { OnBroadcastSearch(); });
}

void OrvListView::RunImageUpgrade(int command)
{
    auto& list = m_doc->m_serverList;
    if (command == ID_UPGRADE || command == ID_PLUS30) {
        // Video servers (by their code) need web credentials first.
        std::vector<int> videoRows;
        for (int row : SelectedRows())
            if (IsVideoServerCode(list[size_t(row)].modelCode))
                videoRows.push_back(row);
        if (!RunMultipleLogin(&list, videoRows))
            return;
    }
    std::vector<ServerInfo> copies;
    if (!CheckSelectedAccess(&copies))
        return;
    ImageFileAsk image = ImageFileAskFor(command);
    std::string path = AskFilePath({false, image.defaultExtension, image.filter});
    if (path.empty())
        return;
    std::vector<int> kinds;
    for (const ServerInfo& server : copies) {
        bool noImage = (command == ID_BIOS || command == ID_FB_BIN) && IsNamedVideoServer(server);
        kinds.push_back(noImage ? 0 : UpgradeKindFor(command, server));
    }
    RunUpgradeDialog(copies, kinds, path);
    AskRefresh();
}

void OrvListView::OnChangePassword()
{
    ServerInfo* server = FocusedRecord();
    wxString oldPassword, newPassword;
    if (!server || !AskPasswordChange(&oldPassword, &newPassword))
        return;
    // The dialog's worker writes the record's password and flags itself.
    RunSetPasswordDialog(server, oldPassword, newPassword);
    RefreshList();
}

void OrvListView::OnUnlock()
{
    ServerInfo* server = FocusedRecord();
    wxString password;
    if (!server || !AskUnlockPassword(&password))
        return;
    RunUnlockDialog(server, password);
    RefreshList();
}

void OrvListView::OnSetEotFlag()
{
    std::vector<ServerInfo> copies;
    if (!CheckSelectedAccess(&copies))
        return;
    int preset = ReadEotTimePreset(SettingsFilePath());
    bool eotFlag = true;
    int burnHours = 0;
    if (!RunSetEotDialog(preset, &eotFlag, &burnHours))
        return;
    RunSetFlagDialog(copies, EotFlagId(eotFlag), burnHours);
    AskRefresh();
}

void OrvListView::RunSendCommand(int code)
{
    std::vector<ServerInfo> copies;
    if (!CheckSelectedAccess(&copies))
        return;
    RunSendCmdDialog(copies, code);
    AskRefresh();
}

void OrvListView::OnConvertFiles()
{
    RunConvertDialog();
}
