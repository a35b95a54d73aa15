#include "app/CommandDialogs.h"

#include <string>

#include "dialogs/SendCMD.h"
#include "dialogs/SetFlagProcess.h"
#include "dialogs/SetPassword.h"
#include "dialogs/UnlockDlg.h"
#include "dialogs/UpgradeFirm.h"
#include "video/ConvertRecordDlg.h"

// The input dialogs still being written end their command as if cancelled.
bool RunLoginDialog(std::string*, std::string*)
{
    return false;
}

bool RunNetconfDialog(ServerInfo*, uint64_t, bool)
{
    return false;
}

bool AskPasswordChange(wxString*, wxString*)
{
    return false;
}

void RunSetPasswordDialog(ServerInfo* server, wxString& oldPassword, wxString& newPassword)
{
    CSetPasswordDlg dialog(server, oldPassword, newPassword, nullptr);
    dialog.ShowModal();
}

bool AskUnlockPassword(wxString*)
{
    return false;
}

void RunUnlockDialog(ServerInfo* server, wxString& password)
{
    CUnlockDlg dialog(server, password, nullptr);
    dialog.ShowModal();
}

bool RunMultipleLogin(std::vector<ServerInfo>*, const std::vector<int>& indexes)
{
    return indexes.empty();
}

void RunUpgradeDialog(const std::vector<ServerInfo>& copies, const std::vector<int>& kinds,
                      const std::string& path)
{
    CUpgradeFirmDlg dialog(nullptr);
    for (const ServerInfo& server : copies)
        dialog.AddServer(server);
    for (size_t i = 0; i < copies.size() && i < kinds.size(); ++i)
        if (kinds[i] != 0)
            dialog.SetJob(int(i), kinds[i], path.c_str());
    dialog.ShowModal();
}

bool RunSetEotDialog(int, bool*, int*)
{
    return false;
}

void RunSetFlagDialog(const std::vector<ServerInfo>& copies, int flagId, int value)
{
    CSetFlagProcessDlg dialog(nullptr);
    for (const ServerInfo& server : copies)
        dialog.AddServer(server);
    dialog.SetFlag(flagId, value);
    dialog.ShowModal();
}

void RunSendCmdDialog(const std::vector<ServerInfo>& copies, int code)
{
    CSendCmdDlg dialog(nullptr);
    for (const ServerInfo& server : copies)
        dialog.AddServer(server);
    dialog.SetCommand(code);
    dialog.ShowModal();
}

void RunConvertDialog()
{
    CConvertRecordDlg dialog(nullptr);
    dialog.ShowModal();
}
