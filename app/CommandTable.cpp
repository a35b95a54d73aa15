#include "app/CommandTable.h"

#include <wx/defs.h>

#include <iterator>

#include "app/CommandIds.h"

namespace {
// Window ids of our own commands start here; menu ids must stay below 0x7FFF.
constexpr int kWxCommandBase = wxID_HIGHEST + 1;

struct IdRow {
    int command;
    int wxId;
};

const IdRow kIds[] = {
    {ID_WEB_CONSOLE, kWxCommandBase + 0},     {ID_SET_EOT_FLAG, kWxCommandBase + 1},
    {ID_BROADCAST_SEARCH, kWxCommandBase + 2}, {ID_SPECIFY_IP, kWxCommandBase + 3},
    {ID_UPGRADE, kWxCommandBase + 4},         {ID_MODIFY_IP, kWxCommandBase + 5},
    {ID_CHANGE_PASSWORD, kWxCommandBase + 6}, {ID_UNLOCK, kWxCommandBase + 7},
    {ID_EXPORT_CONFIG, kWxCommandBase + 9},   {ID_IMPORT_CONFIG, kWxCommandBase + 10},
    {ID_CONVERT_FILES, kWxCommandBase + 11},  {ID_FB_BIN, kWxCommandBase + 12},
    {ID_SET_DEFAULT, kWxCommandBase + 13},    {ID_PLUS30, kWxCommandBase + 14},
    {ID_CLEAR_PLUS30, kWxCommandBase + 15},   {ID_BIOS, kWxCommandBase + 27},
    {ID_FILE_NEW, wxID_NEW},                  {ID_FILE_OPEN, wxID_OPEN},
    {ID_FILE_SAVE, wxID_SAVE},                {ID_EDIT_COPY, wxID_COPY},
    {ID_EDIT_CUT, wxID_CUT},                  {ID_EDIT_PASTE, wxID_PASTE},
    {ID_EDIT_UNDO, wxID_UNDO},                {ID_APP_ABOUT, wxID_ABOUT},
    {ID_NEXT_PANE, kWxCommandBase + 100},     {ID_PREV_PANE, kWxCommandBase + 101},
    {ID_VIEW_TOOLBAR, kWxCommandBase + 102},  {ID_VIEW_STATUS_BAR, kWxCommandBase + 103},
    // Not wxID_EXIT: GTK gives that stock item Ctrl+Q, a key Exit never had.
    {ID_APP_EXIT, kWxCommandBase + 104},
};

const CommandText kTexts[] = {
    {ID_BROADCAST_SEARCH, "&Broadcast Search", "Broadcast search for all the Device Servers on loacl LAN",
     "Broadcast Search"},
    {ID_SPECIFY_IP, "&Specify IP Address", "Search for a Device Server with specific IP address",
     "Specify by IP Address"},
    {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents", "Exit"},
    {ID_UPGRADE, "&Upgrade", "Upgrade firmware", "Upgrade Firmware"},
    {ID_BIOS, "&BIOS", "", ""},
    {ID_FB_BIN, "FB.bin ", "", ""},
    {ID_PLUS30, "Plus30 ", "", ""},
    {ID_MODIFY_IP, "&Modify IP Address", "Modify IP Address", "Modify IP Address"},
    {ID_EXPORT_CONFIG, "&Export Configuration", "Export configuration from the Device Server to file",
     "Export"},
    {ID_IMPORT_CONFIG, "&Import Configuration", "Import configuration from file to the Device Server ",
     "Import"},
    {ID_CHANGE_PASSWORD, "&Change password", "Change Password", "Change Password"},
    {ID_UNLOCK, "&Unlock", "Input password to unlock Lanterra Server", "Unlock"},
    {ID_WEB_CONSOLE, "&Web Console", "Connect to Web Console", "Web Console"},
    {ID_SET_EOT_FLAG, "Set EOT Flag", "Set EOT Flag", "Set EOT Flag"},
    {ID_SET_DEFAULT, "Set Default", "", ""},
    {ID_CLEAR_PLUS30, "Clear Plus30", "", ""},
    {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar", "Toggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar", "Toggle StatusBar"},
    {ID_APP_ABOUT, "&About Configurator...", "Display program information, version number and copyright",
     "About"},
    {ID_CONVERT_FILES, "", "Convert PES files to AVI files", "Convert Files"},
};

const CommandText kNoText = {0, "", "", ""};
}  // namespace

int ToWxId(int command)
{
    for (const IdRow& row : kIds)
        if (row.command == command)
            return row.wxId;
    return wxID_NONE;
}

int FromWxId(int wxId)
{
    for (const IdRow& row : kIds)
        if (row.wxId == wxId)
            return row.command;
    return 0;
}

const CommandText& CommandTextOf(int command)
{
    for (const CommandText& row : kTexts)
        if (row.id == command)
            return row;
    return kNoText;
}
