// The program's command numbers. They stay the numbers the menus, toolbar and
// accelerators were designed with; wx asserts on menu ids of 0x7FFF and above,
// so ToWxId / FromWxId (CommandTable) map them to window ids in one place.
#pragma once

enum OrvCommandId : int {
    ID_WEB_CONSOLE = 32771,
    ID_SET_EOT_FLAG = 32772,
    ID_BROADCAST_SEARCH = 32773,
    ID_SPECIFY_IP = 32774,
    ID_UPGRADE = 32775,
    ID_MODIFY_IP = 32776,
    ID_CHANGE_PASSWORD = 32777,
    ID_UNLOCK = 32778,
    ID_EXPORT_CONFIG = 32780,
    ID_IMPORT_CONFIG = 32781,
    ID_CONVERT_FILES = 32782,
    ID_FB_BIN = 32783,
    ID_SET_DEFAULT = 32784,
    ID_PLUS30 = 32785,
    ID_CLEAR_PLUS30 = 32786,
    ID_BIOS = 32798,

    // The class library's standard commands.
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// The view-update hint by which the list view names the device to show (-1: none).
constexpr int HINT_SHOW_DEVICE = 90;
