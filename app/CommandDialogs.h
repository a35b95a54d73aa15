// The input and job dialogs the device commands run, each behind one call with
// plain arguments, so a command handler reads as its steps. Every dialog is
// built without a parent, run modally and destroyed before the call returns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>


#include "device/ServerInfo.h"

// CLoginIDPwdDlg: false on Cancel.
bool RunLoginDialog(std::string* user, std::string* password);

// CNetconfDlg on edited, with the boxes of fieldMask ticked; importMode for an
// import's review. true on OK, edited then holds the result.
bool RunNetconfDialog(ServerInfo* edited, uint64_t fieldMask, bool importMode);

// CChangePasswdDlg: false on Cancel.
bool AskPasswordChange(wxString* oldPassword, wxString* newPassword);
// CSetPasswordDlg on the document's record; trims both texts in place.
void RunSetPasswordDialog(ServerInfo* server, wxString& oldPassword, wxString& newPassword);

// CInputPassDlg: false on Cancel.
bool AskUnlockPassword(wxString* password);
// CUnlockDlg on the document's record; trims the text in place.
void RunUnlockDialog(ServerInfo* server, wxString& password);

// CMultipleLoginDlg on the records at indexes of list; true when no grid was
// needed or the user confirmed it.
bool RunMultipleLogin(std::vector<ServerInfo>* list, const std::vector<int>& indexes);

// CUpgradeFirmDlg: job i upgrades copies[i] with kinds[i] from path; kind 0
// gives the job no kind and no file.
void RunUpgradeDialog(const std::vector<ServerInfo>& copies, const std::vector<int>& kinds,
                      const std::string& path);

// CSetEOTFlagDlg preset with hours: false on Cancel.
bool RunSetEotDialog(int presetHours, bool* eotFlag, int* burnHours);

// CSetFlagProcessDlg: sets flagId with value on every copy.
void RunSetFlagDialog(const std::vector<ServerInfo>& copies, int flagId, int value);

// CSendCmdDlg: sends command code to every copy.
void RunSendCmdDialog(const std::vector<ServerInfo>& copies, int code);

// CConvertRecordDlg.
void RunConvertDialog();
