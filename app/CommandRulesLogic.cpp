#include "app/CommandRulesLogic.h"

#include "app/CommandIds.h"
#include "app/ListLogic.h"

namespace {
bool Accessible(const ServerInfo& s) { return !(s.flags & kServerFlagInaccessible); }
bool Protected(const ServerInfo& s) { return s.flags & kServerFlagLocked; }
bool PasswordHeld(const ServerInfo& s) { return s.password[0] != 0; }
bool Locked(const ServerInfo& s) { return Protected(s) && !PasswordHeld(s); }

// The single-device commands act on the focused row and refuse a multiple selection.
const ServerInfo* SingleTarget(const ListSelection& sel)
{
    if (sel.focused < 0 || sel.selected.size() >= 2 || !sel.focusedRecord)
        return nullptr;
    return sel.focusedRecord;
}
}  // namespace

bool IsCommandEnabled(int command, const ListSelection& sel)
{
    switch (command) {
    case ID_UPGRADE:
    case ID_PLUS30:
    case ID_SET_EOT_FLAG:
    case ID_SET_DEFAULT:
    case ID_CLEAR_PLUS30:
        return !sel.selected.empty();
    case ID_BIOS:
    case ID_FB_BIN:
        if (sel.selected.empty())
            return false;
        for (const ServerInfo* s : sel.selected)
            if (IsNamedVideoServer(*s))
                return false;
        return true;
    case ID_CHANGE_PASSWORD: {
        const ServerInfo* s = SingleTarget(sel);
        return s && Accessible(*s) && !IsNamedVideoServer(*s);
    }
    case ID_UNLOCK: {
        const ServerInfo* s = SingleTarget(sel);
        return s && Accessible(*s) && Protected(*s) && !PasswordHeld(*s) && !IsNamedVideoServer(*s);
    }
    case ID_EXPORT_CONFIG:
    case ID_IMPORT_CONFIG: {
        const ServerInfo* s = SingleTarget(sel);
        return s && Accessible(*s) && !Locked(*s);
    }
    case ID_WEB_CONSOLE: {
        const ServerInfo* s = SingleTarget(sel);
        return s && Accessible(*s);
    }
    case ID_MODIFY_IP: {
        const ServerInfo* s = SingleTarget(sel);
        if (!s || !Accessible(*s) || Locked(*s))
            return false;
        // A named video server with low byte 0x80 takes its address elsewhere;
        // any other low byte keeps the command enabled.
        return !(IsNamedVideoServer(*s) && (s->modelCode & 0xFF) == 0x80);
    }
    default:
        return true;
    }
}

bool ActsOnSelection(int command)
{
    switch (command) {
    case ID_UPGRADE:
    case ID_BIOS:
    case ID_FB_BIN:
    case ID_PLUS30:
    case ID_SET_EOT_FLAG:
    case ID_SET_DEFAULT:
    case ID_CLEAR_PLUS30:
        return true;
    default:
        return false;
    }
}

std::string UnusableAddressText(const ServerInfo& s)
{
    return FormatMac(s.mac) + " has the IP address " + FormatAddress(s.ipAddress) +
           ", which is not usable.";
}

std::string AccessRefusalText(const ServerInfo& s)
{
    std::string mac = FormatMac(s.mac);
    if (!Accessible(s))
        return mac + " is not accessable!";
    if (Locked(s))
        return mac + " is password protected.\n Please select \"unlock\" function to get the rights.";
    return {};
}
