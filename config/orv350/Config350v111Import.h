// The import reader of converter row 1 (ORV-350 and LTS, firmware 1.1.1 and
// later). It reads the keys of a configuration text file in one fixed order,
// checks each value and stores it through SetConfigItem350v111; the first value
// that fails ends the read with the ConfigImportError bit of its group. After the
// last key the record is checked as a whole by CheckConfig350v111.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/orv350/IpTextCheck.h"

#include "config/ChangedGroupMask.h"
#include "config/ConfigItemId.h"
#include "config/ConfigItemTable.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

// The ConfigConverterEntry.ImportText of row 1. Reads info.modelCode and
// info.password; changes nothing in info and sets no bit of changed.
uint32_t ImportConfig350v111(ServerInfo& info, uint8_t* record, ConfigStream& stream,
                             ChangedGroupMask& changed);

namespace import350v111 {

// The ConfigImportError bit of each group this reader reports.
enum : uint32_t {
    kErrSystem = 0x1,
    kErrPassword = 0x2,
    kErrAccessIp = 0x4,
    kErrPort = 0x8,
    kErrNetwork = 0x10,
    kErrTime = 0x20,
    kErrTrunking = 0x40,
    kErrRedundancy = 0x80,
    kErrQos = 0x200,
    kErrVlan = 0x400,
    kErrIgmp = 0x800,
    kErrStaticMulticast = 0x1000,
    kErrRateLimit = 0x2000,
    kErrPortLock = 0x4000,
    kErrStaticUnicast = 0x8000,
    kErrMail = 0x10000,
    kErrRelay = 0x20000,
    kErrLineSwap = 0x40000,
    kErrDeviceIp = 0x80000,
    kErrMirror = 0x100000,
    kErrSnmp = 0x800000,
};

// Which value reader a key is read with.
// Next goes on from the previous match: the lines of a list after its first.
// WholeText: as Text, an indented key line included (user names and passwords).
enum class Reader { Value, Text, WholeText, TextShort, Next };

// Reads one line value the way the device files' scanf formats split it: "%d"
// skips white space and takes a sign and at least one digit, "%s" one word,
// a literal must come next. A failed conversion leaves the scanner where it was.
class LineScanner {
public:
    explicit LineScanner(const char* text) : p_(text) {}
    // "%d" into 32 bits; clamped like the runtime's atol on overflow.
    bool Int(int32_t& out);
    // "%s": the next run of non-white-space characters.
    bool Word(std::string& out);
    // A literal character, taken only when it is the very next one.
    bool Literal(char c);

private:
    const char* p_;
};

// "xx-xx-xx-xx-xx-xx": six two-digit hexadecimal octets, first octet first.
bool ParseMacText(const std::string& text, uint8_t mac[6]);

// The framed lists of the row, by the key of their lines, in the export's order.
inline constexpr std::string_view kFramedLists[] = {"IGMPSNOOP", "MMAC", "UMAC"};

// One run of the reader over one record. Every step is a no-op once a check
// has failed, so no key after the first bad value is read.
class Import350v111 {
public:
    Import350v111(const ServerInfo& info, uint8_t* record, ConfigStream& stream);
    uint32_t Run();

private:
    // Sections in reading order.
    void SystemIdentification();
    void PasswordSetting();
    void AccessibleIp();
    void Ports();
    void Network();
    void Snmp();
    void Time();
    void PortTrunking();
    void Redundancy();
    void TrafficPrioritization();
    void Vlan();
    void IgmpSingleKeys();
    void IgmpList();
    void StaticMulticastList();
    void RateLimiting();
    void StaticUnicastList();
    void PortLock();
    void MailWarning();
    void RelayWarning();
    void DeviceIp();
    void LineSwapAndMirror();

    // The key pattern. Read gives nullptr when the file has no line for the key
    // or a check has already failed.
    const char* Read(ConfigKey key, Reader reader = Reader::Value);
    // The check of the value read last failed: the file is refused with bit,
    // and that value's key and line are noted on the stream.
    void Fail(uint32_t bit);
    bool failed() const { return error_ != 0; }
    void Store(ConfigItemId id, uint32_t value);
    void StoreText(ConfigItemId id, const char* text);

    // Value kinds; each gives the stored value, or nothing when the key is absent
    // or its value failed.
    bool Text(ConfigKey key, Reader reader, size_t maxChars, ConfigItemId id, uint32_t bit);
    // Choice {0..max}: a signed 32-bit number.
    std::optional<uint32_t> Choice(ConfigKey key, ConfigItemId id, int32_t max, uint32_t bit);
    // Byte (max): the low 8 bits of the number.
    std::optional<uint32_t> Byte(ConfigKey key, ConfigItemId id, uint8_t max, uint32_t bit,
                                 Reader reader = Reader::Value);
    // Number (lo..hi), compared unsigned.
    std::optional<uint32_t> Number(ConfigKey key, ConfigItemId id, uint32_t lo, uint32_t hi,
                                   uint32_t bit);
    // A host address or a mask: empty stores 0; a dotted text that is no
    // reserved address stores the address.
    void HostAddress(ConfigKey key, ConfigItemId id, uint32_t bit);
    void FixedByte(ConfigKey key, ConfigItemId id, uint8_t required);
    void AccessEntry(ConfigKey key, ConfigItemId addressId, ConfigItemId maskId);
    void TosMap(ConfigKey key, const ConfigItemId ids[4]);
    void IngressRate(ConfigKey key, ConfigItemId id);
    void EgressRate(ConfigKey key, ConfigItemId id);
    // Hex number (lo..hi) and hex byte (max) of the warning keys.
    void HexNumber(ConfigKey key, ConfigItemId id, uint32_t hi, uint32_t bit);
    void HexByte(ConfigKey key, ConfigItemId id, uint8_t max, uint32_t bit);
    void DecimalByte(ConfigKey key, ConfigItemId id, uint8_t max, uint32_t bit);

    const ServerInfo& info_;
    uint8_t* record_;
    ConfigStream& stream_;
    std::vector<uint8_t> device_;  // the record as the device gave it
    std::vector<bool> framed_;     // the framed lists whose pair the file holds
    uint32_t error_ = 0;
    const char* lastKey_ = nullptr;  // the file key and line of the value read last
    size_t lastLine_ = 0;
    bool trunkAssigned_ = false;
    // VLAN list permission per port: set by a Trunk VLANType line.
    bool listPermission_[8] = {};
    // Ports named by an accepted UMAC line: only these may be locked.
    bool unicastPort_[8] = {};
};

}  // namespace import350v111
