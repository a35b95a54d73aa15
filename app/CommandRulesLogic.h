// When each device command is enabled, from the list's focus and selection and
// the records involved. Pure: the list view evaluates these at every idle pass.
#pragma once
#include <string>
#include <vector>

#include "device/ServerInfo.h"

struct ListSelection {
    int focused = -1;                          // focused row, -1 for none
    const ServerInfo* focusedRecord = nullptr; // null when the row names no record
    std::vector<const ServerInfo*> selected;   // the selected rows' records, in list order
};

// true when command id (CommandIds.h) is enabled. The search commands and the
// commands without a rule are always enabled.
bool IsCommandEnabled(int command, const ListSelection& selection);

// The job commands' run-time check of one device: empty when it may be handed
// to a job dialog, else the message that refuses the whole command.
std::string AccessRefusalText(const ServerInfo& server);

// true for the commands that act on every selected row, false for those that
// act on the focused one.
bool ActsOnSelection(int command);

// What a command on a device at an address no device can have says (the
// address would lead to this host itself: platform/PeerAddress.h).
std::string UnusableAddressText(const ServerInfo& server);
