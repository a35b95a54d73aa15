#include "app/CommandDialogs.h"

#include <string>

#include "app/ConvertRecordDlg.h"
#include "dialogs/CMultipleLogin.h"
#include "dialogs/ChangePasswdDlg.h"
#include "dialogs/InputPass.h"
#include "dialogs/LoginIDPwd.h"
#include "dialogs/Netconf.h"
#include "dialogs/SendCMD.h"
#include "dialogs/SetEOTFlag.h"
#include "dialogs/SetFlagProcess.h"
#include "dialogs/SetPassword.h"
#include "dialogs/UnlockDlg.h"
#include "dialogs/UpgradeFirm.h"

bool RunLoginDialog(std::string* user, std::string* password)
{
    CLoginIDPwdDlg dialog(nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *user = dialog.m_userName.ToStdString(wxConvUTF8);
    *password = dialog.m_password.ToStdString(wxConvUTF8);
    return true;
}

bool RunNetconfDialog(ServerInfo* edited, uint64_t fieldMask, bool importMode)
{
    CNetconfDlg dialog(edited, fieldMask, nullptr);
    if (importMode)
        dialog.SetImportMode();
    return dialog.ShowModal() == wxID_OK;
}

bool AskPasswordChange(wxString* oldPassword, wxString* newPassword)
{
    CChangePasswdDlg dialog(nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *oldPassword = dialog.m_oldPassword;
    *newPassword = dialog.m_newPassword;
    return true;
}

void RunSetPasswordDialog(ServerInfo* server, wxString& oldPassword, wxString& newPassword)
{
    CSetPasswordDlg dialog(server, oldPassword, newPassword, nullptr);
    dialog.ShowModal();
}

bool AskUnlockPassword(wxString* password)
{
    CInputPassDlg dialog(nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *password = dialog.m_password;
    return true;
}

void RunUnlockDialog(ServerInfo* server, wxString& password)
{
    CUnlockDlg dialog(server, password, nullptr);
    dialog.ShowModal();
}

bool RunMultipleLogin(std::vector<ServerInfo>* list, const std::vector<int>& indexes)
{
    if (indexes.empty())
        return true;
    CMultipleLoginDlg dialog(nullptr);
    for (int index : indexes)
        dialog.AddServer(list, &(*list)[size_t(index)], index);
    return dialog.ShowModal() == wxID_OK;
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

bool RunSetEotDialog(int presetHours, bool* eotFlag, int* burnHours)
{
    CSetEOTFlagDlg dialog(nullptr);
    dialog.SetBurnHours(presetHours);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *eotFlag = dialog.m_eotFlag;
    *burnHours = dialog.m_burnHours;
    return true;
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
