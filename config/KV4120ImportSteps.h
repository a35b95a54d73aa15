// The reading steps that the KV4120 import readers share. Each step looks one
// key up, checks its value, stores it through the row's SetItem when it passes
// and marks its settings group. A value that fails its check refuses the file:
// its key and line are noted on the stream, and no later key is read. A row's
// reader is the sequence of its steps.
#pragma once
#include <cstdint>

#include "config/ChangedGroupMask.h"
#include "config/ConfigItemId.h"
#include "config/ConfigItemTable.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

using KV4120GetItemFn = void (*)(ConfigItemId id, const uint8_t* record, void* out, const int* index);
using KV4120SetItemFn = void (*)(ConfigItemId id, uint8_t* record, const void* in, const int* index);

// Which port 7 and 8 values a model takes (ports with fixed cabling or no
// speed setting refuse them).
struct KV4120PortRules {
    bool port7MdiFlag;
    bool port7Speed;
    bool port8MdiFlag;
    bool port8Speed;
};
// The rules of rows 1 and 5: port 8 refuses a speed only where it is fixed.
KV4120PortRules KV4120PortRulesOf(uint16_t model);

class KV4120Import {
public:
    // Takes the record's address settings first: the "changed" groups compare
    // the file's values with them.
    KV4120Import(ServerInfo& server, uint8_t* record, ConfigStream& stream, ChangedGroupMask& mask,
                 KV4120GetItemFn get, KV4120SetItemFn set);

    // Device name through the ports, in the order of the files. withDns2: the
    // second DNS server key of the first firmware.
    void NetworkServerAndPorts(bool withDns2, const KV4120PortRules& rules);
    // The four e-mail addresses.
    void MailAddresses();
    // Server events, port events, thresholds and durations.
    void EventsAndTraffic();
    // The IEEE 802.1D keys: per-port enable, id and cost, then the bridge times
    // and id.
    void SpanningTree();
    // After the protocol line: the ring's master and coupling keys when word
    // runs a ring, the IEEE 802.1D keys otherwise, never both.
    void RingOrSpanningTree(uint32_t word);

    // The DHCP flag, 0 or 1; its group counts as changed when it differs.
    void DhcpFlag();

    // The "Password" line: up to 16 characters of it become the typed password.
    void TypedPassword();

    // Primitive steps. word: 0 first, 1 second word of the mask; a refused
    // value is reported in the message group of the mask bit.
    void Text(ConfigKey key, ConfigItemId id, int word, uint32_t bit);
    // A user name or password, taken whole from its line wherever the key stands
    // on it (ReadItemWholeText).
    void WholeText(ConfigKey key, ConfigItemId id, int word, uint32_t bit);
    void Small(ConfigKey key, ConfigItemId id, uint8_t max, uint32_t bit, bool allowed = true);
    // Stores the number in the item's width (1, 2 or 4 bytes).
    void Number(ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi, int width, uint32_t bit);
    void Flag(ConfigKey key, ConfigItemId id, uint32_t bit);

    uint32_t GetU32(ConfigItemId id) const;
    void SetU32(ConfigItemId id, uint32_t value);
    // The value of key by ReadItemValue, nullptr when no line carries it or
    // a value has been refused.
    const char* Value(ConfigKey key);
    void Mark(int word, uint32_t bit);
    // The value just read for key cannot be taken: the file is refused with
    // group, a ConfigImportError bit.
    void Refuse(ConfigKey key, uint32_t group);
    // An address value: stored when it is one, left as it is when it is not
    // set (empty, or all ones), refused otherwise. The parsed value, all ones
    // when none.
    uint32_t Address(ConfigKey key, const char* value, ConfigItemId id, bool mask, uint32_t group);
    // The ConfigImportError bits of the refused values; 0 when the file was taken.
    uint32_t errors() const { return errors_; }
    uint16_t model() const { return server_.modelCode; }

private:
    // Stores a text the reader found (not "donothing") and marks its group.
    void StoreText(const char* value, ConfigItemId id, int word, uint32_t bit);
    // A ring key sets or clears its bit of the redundancy word.
    void RingBit(ConfigKey key, uint32_t bit);

    ServerInfo& server_;
    uint8_t* record_;
    ConfigStream& stream_;
    ChangedGroupMask& mask_;
    KV4120GetItemFn get_;
    KV4120SetItemFn set_;
    uint32_t dhcpBefore_ = 0, ipBefore_ = 0, maskBefore_ = 0, gatewayBefore_ = 0, dnsBefore_ = 0;
    uint32_t errors_ = 0;
};

// The message group of a refused value of the given settings group.
uint32_t KV4120RefusalGroup(int word, uint32_t bit);
