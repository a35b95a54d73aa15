// The state of one ORV-570 import that its frame and its key chain share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "device/ServerInfo.h"

namespace import570 {

// The device's lists that a file holds: a line the passes read, or the list's
// begin/end pair left empty. Only these are emptied and filled from the file.
struct HeldLists {
    bool trunks = false;      // the trunking lines: the trunks start enabled
    bool igmp = false;
    bool multicast = false;
    bool unicast = false;
    bool dot1xUsers = false;
    bool vlanLists = false;   // a port's fixed or forbidden VLAN list
};

struct Context {
    Context(const ServerInfo& s, uint8_t* r) : server(s), record(r) {}
    const ServerInfo& server;
    uint8_t* record;
    std::vector<uint8_t> snapshot;     // the record as the device gave it
    HeldLists held;
    bool modelLine = false;            // the file has a ModelName line: keys count from there
    // The VLAN lines of the second pass: the VLANs that the file does not give
    // are the device's (the management VID, by port the PVID and the lists).
    bool sysVidRead = false;
    bool pvidRead[30] = {}, forbiddenRead[30] = {}, fixedRead[30] = {};
    uint32_t unavailable = 0;          // bit i: port i may not be named on this line
    int redundancyProtocol = 0;        // value of the last "RedundantProtol" line
    int multicastCount = 0;            // static multicast entries stored by this import
    int unicastCount = 0;              // static unicast entries stored by this import
    std::string names[30];             // port names by index
};

// Port i takes fixed values instead of the file's for most per-port keys: a
// trunk member, or a disabled trunk.
bool IsHeldPort(const uint8_t* record, int i);

// One key line of the second pass. Gives the ConfigImportError bit that ends the
// import at once, or 0 (the key handled or ignored). known: the key is one of
// the reader's (false for a key it passes over unread).
uint32_t ImportKey(Context& c, const std::string& key, const std::string& value, bool& known);

}  // namespace import570
