// The sections that the KV4120 export writers share, each written through the
// row's own GetItem. A row's writer is the sequence of its sections.
#pragma once
#include <cstdint>
#include <string>

#include "config/ConfigItemId.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

using KV4120GetItem = void (*)(ConfigItemId id, const uint8_t* record, void* out, const int* index);

// Fetches items of one record in the widths the rows give them.
class KV4120Items {
public:
    KV4120Items(KV4120GetItem get, const uint8_t* record) : get_(get), record_(record) {}
    uint32_t u32(ConfigItemId id) const;
    uint16_t u16(ConfigItemId id) const;
    uint8_t u8(ConfigItemId id) const;
    // Texts of width 30, 16 or 45 characters.
    std::string text(ConfigItemId id) const;
    // An address item in dotted decimal.
    std::string address(ConfigItemId id) const;

private:
    KV4120GetItem get_;
    const uint8_t* record_;
};

// Example values of the help lines; reserved example names.
inline constexpr const char* kExampleMailServer = "mail.example.com";
inline constexpr const char* kExampleMailAddress = "admin@example.com";

// Header, model name line and the network settings section.
void WriteKV4120Header(ConfigStream& s, const ServerInfo& server);
void WriteKV4120NetworkSection(ConfigStream& s, const KV4120Items& items);
// The server settings section, with the password held for the device.
void WriteKV4120ServerSection(ConfigStream& s, const ServerInfo& server, const KV4120Items& items);

// Which MDI flag lines a model's file carries (ports 7 and 8 have fixed cabling
// on some models).
struct KV4120PortLines {
    bool port7MdiFlag;
    bool port8MdiFlag;
};
void WriteKV4120PortSection(ConfigStream& s, const KV4120Items& items, KV4120PortLines lines);
// The MDI flag lines of rows 3 to 5: port 8's line only where the port can be set.
KV4120PortLines KV4120PortLinesOf(uint16_t model);

// Line-Swap fast recovery, Set device IP and mirror port sections.
void WriteKV4120RecoveryDeviceIpMirror(ConfigStream& s, const KV4120Items& items);

// Events and traffic lines of the e-mail warning section (after the addresses).
void WriteKV4120EventLines(ConfigStream& s, const KV4120Items& items);

// The e-mail warning lines of rows 3 to 5 after their banner: help lines, SMTP
// server, account and password, the four addresses, then the event lines.
void WriteKV4120SmtpMailLines(ConfigStream& s, const KV4120Items& items);

// "Communication redundancy" banner.
void WriteKV4120RedundancyBanner(ConfigStream& s);
// The redundancy section of rows 2 and 3: banner, spanning-tree on/off, bridge
// lines and the per-port lines.
void WriteKV4120SpanningTreeRedundancy(ConfigStream& s, const KV4120Items& items);
// Rows 4 and 5, after their protocol line: the Rapid Loop master and coupling
// bits of the redundancy word, then the IEEE 802.1D bridge and port lines. Both
// are written whichever protocol is chosen.
void WriteKV4120RapidLoopAndIeee(ConfigStream& s, const KV4120Items& items, uint32_t word);
// The end of the file.
void WriteKV4120End(ConfigStream& s);
