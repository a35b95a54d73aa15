// Export Configuration, Import Configuration, Modify IP Address and Web
// Console: the commands on the focused device. Their exchanges run here on the
// UI thread; the dialogs only gather input.
#include <cstring>
#include <vector>

#include "app/CommandDialogs.h"
#include "app/ConfigCommandsLogic.h"
#include "app/DeviceAccess.h"
#include "app/DeviceWait.h"
#include "app/FileAsk.h"
#include "app/orvListView.h"
#include "device/ConfigImportError.h"
#include "device/ConfigOperations.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PasswordLogic.h"

namespace {
FileAsk IniFileAsk(bool save)
{
    return {save, "ini", ConfigText::kIniFilter};
}

void Tell(const char* text, long icon)
{
    OrvMessageBox(text, wxOK | icon);
}
}  // namespace

void OrvListView::OnExportConfig()
{
    // A video server that refuses the stored web credentials asks for others
    // and starts again from the file dialog.
    for (;;) {
        ServerInfo* server = FocusedRecord();
        if (!server)
            return;
        std::string path = AskFilePath(IniFileAsk(true));
        if (path.empty())
            return;
        // A file this computer cannot write is named before the device is asked for anything.
        if (std::string problem = ExportFileProblem(path); !problem.empty()) {
            Tell(FileNotWrittenText(path, problem).c_str(), wxICON_STOP);
            return;
        }
        DeviceAccess& dev = Devices();
        bool video = IsVideoServerCode(server->modelCode);
        int result;
        {
            DeviceWait wait;
            SetUpRoute(*server);
            result = video ? dev.exportConfigHttp(server, path.c_str()) : dev.exportConfig(server, path.c_str());
        }
        if (result == kExportFileFailed) {
            std::string problem = ExportFileProblem(path);
            Tell(FileNotWrittenText(path, problem.empty() ? ConfigText::kNotWrittenInFull : problem).c_str(),
                 wxICON_STOP);
        } else if (!video) {
            Tell(result == 0 ? ConfigText::kExportOk : ConfigText::kNotAccessibleSwitch, wxICON_INFORMATION);
        } else if (result == -2) {
            Tell(ConfigText::kBadCredentials, wxICON_NONE);
            std::string user, password;
            if (RunLoginDialog(&user, &password)) {
                StoreWebCredentials(*server, user, password);
                RemoveRoute(*server);
                continue;
            }
        } else {
            Tell(result == 0 ? ConfigText::kExportOkVideo : ConfigText::kNotAccessibleVideo, wxICON_INFORMATION);
        }
        RemoveRoute(*server);
        return;
    }
}

void OrvListView::OnImportConfig()
{
    ServerInfo* server = FocusedRecord();
    if (!server)
        return;
    std::string path = AskFilePath(IniFileAsk(false));
    if (path.empty())
        return;
    DeviceAccess& dev = Devices();

    if (IsVideoServerCode(server->modelCode)) {
        // The web credentials are asked for every import; no route is set up.
        std::string user, password;
        if (!RunLoginDialog(&user, &password))
            return;
        StoreWebCredentials(*server, user, password);
        int result;
        {
            DeviceWait wait;
            result = dev.importConfigHttp(server, path.c_str());
        }
        if (result == kVideoImportFileRefused)
            Tell(ConfigText::kFileFormatError, wxICON_STOP);  // as a switch's file is refused
        else
            Tell(result == 0 ? ConfigText::kImportOkVideo : ConfigText::kImportFailVideo, wxICON_NONE);
        return;
    }

    ServerInfo edited;
    uint64_t fieldMask = 0;
    switch (PreParseImportFile(path, *server, &edited, &fieldMask)) {
    case PreParseResult::FormatError:
        Tell(ConfigText::kFileFormatError, wxICON_STOP);
        return;
    case PreParseResult::ModelMismatch:
        Tell(ConfigText::kModelMismatch, wxICON_STOP);
        return;
    case PreParseResult::FileCut:
        Tell(ConfigImportErrorMessage(kImportErrFileCut), wxICON_STOP);
        return;
    case PreParseResult::NotPlainText:
        Tell(ConfigImportErrorMessage(kImportErrNotPlainText), wxICON_STOP);
        return;
    case PreParseResult::Ok:
        break;
    }
    {
        DeviceWait wait;
        SetUpRoute(*server);
    }
    if (RunNetconfDialog(&edited, fieldMask, true)) {
        int result;
        {
            DeviceWait wait;
            result = dev.importConfig(server, &edited, path.c_str());
        }
        // Other failures have shown the device layer's own message.
        if (result == 0)
            Tell(ConfigText::kImportDone, wxICON_NONE);
        else if (result == kImportNotReached)
            Tell(ConfigText::kNotAccessibleSwitch, wxICON_INFORMATION);
    }
    RemoveRoute(*server);
}

void OrvListView::OnModifyIP()
{
    ServerInfo* server = FocusedRecord();
    if (!server)
        return;
    DeviceAccess& dev = Devices();
    std::vector<unsigned char> record(kConfigRecordBytes);
    int read;
    {
        DeviceWait wait;
        SetUpRoute(*server);
        read = dev.readServerConfig(server, record.data());
    }
    if (read < 0) {
        Tell(ConfigText::kNotAccessibleSwitch, wxICON_INFORMATION);
        RemoveRoute(*server);
        return;
    }
    // A byte copy, so that an unchanged result compares equal byte for byte.
    ServerInfo edited;
    std::memcpy(&edited, server, sizeof edited);
    if (RunNetconfDialog(&edited, 0, false) && RecordsDiffer(*server, edited) &&
        OrvMessageBox(ConfigText::kModifyIpQuestion, wxYES_NO | wxICON_STOP) == wxYES) {
        int modified;
        {
            DeviceWait wait;
            modified = dev.modifyServerAddress(server, &edited, record.data());
        }
        if (modified != 0) {
            Tell(ConfigText::kNotAccessibleSwitch, wxICON_INFORMATION);
        } else {
            Tell(ConfigText::kModifyIpOk, wxICON_INFORMATION);
            RemoveRoute(*server);
            std::memcpy(server, &edited, sizeof edited);
            RefreshList();
        }
    }
    // After a change this is the new address, for which nothing was set up.
    RemoveRoute(*server);
}

void OrvListView::OnWebConsole()
{
    ServerInfo* server = FocusedRecord();
    if (!server)
        return;
    std::string address = WebConsoleAddress(*server);
    if (!Devices().openUrl(address.c_str()))
        Tell(NoBrowserText(address).c_str(), wxICON_WARNING);
}
