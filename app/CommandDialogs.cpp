#include "app/CommandDialogs.h"

#include "video/ConvertRecordDlg.h"

// The device dialogs are still being written; until each arrives its command
// ends as if the user had cancelled it.
bool RunLoginDialog(std::string*, std::string*)
{
    return false;
}

bool RunNetconfDialog(ServerInfo*, uint64_t, bool)
{
    return false;
}

bool RunChangePassword(ServerInfo*)
{
    return false;
}

bool RunUnlock(ServerInfo*)
{
    return false;
}

bool RunMultipleLogin(std::vector<ServerInfo>*, const std::vector<int>& indexes)
{
    return indexes.empty();
}

void RunUpgradeDialog(const std::vector<ServerInfo>&, const std::vector<int>&, const std::string&) {}

bool RunSetEotDialog(int, bool*, int*)
{
    return false;
}

void RunSetFlagDialog(const std::vector<ServerInfo>&, int, int) {}

void RunSendCmdDialog(const std::vector<ServerInfo>&, int) {}

void RunConvertDialog()
{
    CConvertRecordDlg dialog(nullptr);
    dialog.ShowModal();
}
