// The one table between the program's command numbers (CommandIds.h) and wx
// window ids, with each command's menu text, status-bar prompt and tooltip.
#pragma once
#include <wx/string.h>

struct CommandText {
    int id;               // OrvCommandId
    const char* menu;     // menu text
    const char* prompt;   // status-bar prompt ("" for none)
    const char* tooltip;  // toolbar tooltip ("" for none)
};

// wx id of a command number; stock commands map to the wx stock ids.
int ToWxId(int command);
// The command number of a wx id, or 0 when it is none of ours.
int FromWxId(int wxId);
// Texts of a command; never null (an all-empty row for unknown ids).
const CommandText& CommandTextOf(int command);
