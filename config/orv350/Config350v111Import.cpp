// The frame of the row-1 import reader and the value kinds that every section
// reads its keys with. The sections live in Config350v111ImportSystem.cpp,
// Config350v111ImportRedundancy.cpp, Config350v111ImportLists.cpp and
// Config350v111ImportWarning.cpp, in reading order.
#include "config/orv350/Config350v111Import.h"

#include <climits>
#include <cstring>

#include "config/ConfigTextFile.h"
#include "config/ValueParse.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Lists.h"
#include "config/orv350/Config350v111Record.h"
#include "platform/AddressText.h"

// Runs one import of a configuration text into a device record. Run takes the sections in a fixed
// order, and each section fetches its keys through Read, checks them and stores them in the
// record. The value-kind helpers share one pattern: an absent key leaves the stored item alone, a
// bad value goes to Fail. Once Fail has set error_, Read yields nullptr, so the remaining sections
// fall through without a check of their own after each step. LineScanner splits list lines with
// several fields.
uint32_t ImportConfig350v111(ServerInfo& info, uint8_t* record, ConfigStream& stream,
                             ChangedGroupMask&)
{
    return import350v111::Import350v111(info, record, stream).Run();
}

namespace import350v111 {

namespace {

// NUL is not blank, so the skipping loops stop at the end of the text.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// On failure out keeps the caller's preset, which the list sections rely on: a missing priority
// stays 9 and is then refused.
bool LineScanner::Int(int32_t& out)
{
    const char* p = p_;
    while (IsBlank(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    int64_t value = 0;
    // Digits past the limit are consumed but no longer added, so value cannot overflow 64 bits.
    // For 99999999999 it stops at 9999999999 and is clamped to INT32_MAX. The extra 1 in the bound
    // lets -2147483648 through exactly.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= int64_t(INT32_MAX) + 1)
            value = value * 10 + (*p - '0');
    value = negative ? -value : value;
    out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
    p_ = p;
    return true;
}

bool LineScanner::Word(std::string& out)
{
    const char* p = p_;
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return false;
    const char* start = p;
    while (*p && !IsBlank(*p))
        ++p;
    out.assign(start, p);
    p_ = p;
    return true;
}

// Skips no white space first. Passing NUL as c would match the terminator and move the scanner
// past the end.
bool LineScanner::Literal(char c)
{
    if (*p_ != c)
        return false;
    ++p_;
    return true;
}

bool ParseMacText(const std::string& text, uint8_t mac[6])
{
    return ParseMacGroups(text.data(), text.size(), '-', mac);
}

Import350v111::Import350v111(const ServerInfo& info, uint8_t* record, ConfigStream& stream)
    : info_(info), record_(record), stream_(stream)
{
}

uint32_t Import350v111::Run()
{
    // The file's lists replace the device's rather than add to them: only a
    // whole file may empty them, and only those it holds.
    if (uint32_t error = BeginConfigImport(stream_))
        return error;
    // Indexed in kFramedLists order: StaticMulticastList reads framed_[1] and StaticUnicastList
    // framed_[2].
    framed_ = FramedListPairs(stream_, kFramedLists);
    std::memset(PasswordCopy350v111, 0, sizeof PasswordCopy350v111);
    std::memcpy(PasswordCopy350v111, info_.password, 16);
    // Must be taken before the first section writes: Vlan restores device VLANs from this copy,
    // and the final check receives it beside the new record.
    device_.assign(record_, record_ + r350v111::kRecordSize);

    SystemIdentification();
    PasswordSetting();
    AccessibleIp();
    Ports();
    Network();
    Snmp();
    Time();
    PortTrunking();
    Redundancy();
    TrafficPrioritization();
    // trunkAssigned_ needs its final value by now. IgmpList comes after Vlan because it looks up
    // its VIDs in the VLAN table.
    if (!trunkAssigned_)
        Vlan();
    IgmpSingleKeys();
    IgmpList();
    StaticMulticastList();
    RateLimiting();
    if (!trunkAssigned_) {
        // Goes before PortLock, which accepts a lock only on ports marked here in unicastPort_.
        StaticUnicastList();
        PortLock();
    }
    MailWarning();
    RelayWarning();
    DeviceIp();
    LineSwapAndMirror();
    // Values stored before the bad key stay in the record; device_ is not copied back.
    if (failed())
        return error_;
    return CheckConfig350v111(record_, device_.data());
}

const char* Import350v111::Read(ConfigKey key, Reader reader)
{
    if (failed())
        return nullptr;
    const char* value = nullptr;
    switch (reader) {
    case Reader::Value: value = ReadItemValue(key, stream_); break;
    case Reader::Text: value = ReadItemText(key, stream_); break;
    case Reader::WholeText: value = ReadItemWholeText(key, stream_); break;
    case Reader::TextShort: value = ReadItemTextShort(key, stream_); break;
    case Reader::Next: value = ReadNextItemText(key, stream_); break;
    }
    if (IsDoNothing(value))
        return nullptr;
    // Remembered for found values only, so Fail must be called before the next Read to name the
    // right line.
    lastKey_ = key.fileKey();
    lastLine_ = stream_.lineNumber();
    return value;
}

void Import350v111::Fail(uint32_t bit)
{
    if (lastKey_)
        stream_.NoteRefusal(lastKey_, lastLine_, bit);
    error_ |= bit;
}

// Does not look at error_, so a caller has to return after Fail instead of going on to store.
void Import350v111::Store(ConfigItemId id, uint32_t value)
{
    // Every item takes its own width from the start of a little-endian u32.
    SetConfigItem350v111(id, record_, &value, nullptr);
}

void Import350v111::StoreText(ConfigItemId id, const char* text)
{
    SetConfigItem350v111(id, record_, text, nullptr);
}

bool Import350v111::Text(ConfigKey key, Reader reader, size_t maxChars, ConfigItemId id,
                         uint32_t bit)
{
    const char* v = Read(key, reader);
    if (!v)
        return false;
    // maxChars excludes the terminator; a text of exactly that length passes, and so does an empty
    // one.
    if (std::strlen(v) > maxChars) {
        Fail(bit);
        return false;
    }
    // The reader's buffer holds 330 bytes, as many as any text item takes.
    StoreText(id, v);
    return true;
}

std::optional<uint32_t> Import350v111::Choice(ConfigKey key, ConfigItemId id, int32_t max,
                                              uint32_t bit)
{
    const char* v = Read(key);
    if (!v)
        return std::nullopt;
    std::optional<int32_t> n = ParseDecimalNumber(v);
    // Tested while still signed: -1 is refused here rather than stored as 4294967295.
    if (!n || *n < 0 || *n > max) {
        Fail(bit);
        return std::nullopt;
    }
    Store(id, uint32_t(*n));
    return uint32_t(*n);
}

std::optional<uint32_t> Import350v111::Byte(ConfigKey key, ConfigItemId id, uint8_t max,
                                            uint32_t bit, Reader reader)
{
    const char* v = Read(key, reader);
    if (!v)
        return std::nullopt;
    std::optional<uint8_t> b = ParseSmallValue(v, max);
    if (!b) {
        Fail(bit);
        return std::nullopt;
    }
    Store(id, *b);
    return *b;
}

std::optional<uint32_t> Import350v111::Number(ConfigKey key, ConfigItemId id, uint32_t lo,
                                              uint32_t hi, uint32_t bit)
{
    const char* v = Read(key);
    if (!v)
        return std::nullopt;
    std::optional<uint32_t> n = ParseNumberValue(v, lo, hi);
    if (!n) {
        Fail(bit);
        return std::nullopt;
    }
    Store(id, *n);
    // Callers test the optional, not the number, since 0 is a valid result: VLAN type 0 grants the
    // list permission.
    return n;
}

void Import350v111::HostAddress(ConfigKey key, ConfigItemId id, uint32_t bit)
{
    const char* v = Read(key);
    if (!v)
        return;
    if (!*v) {  // no address
        Store(id, 0);
        return;
    }
    // The text is checked before conversion, so InetAddr sees only accepted addresses.
    if (!IsValidIpText(v))
        return Fail(bit);
    uint32_t address = InetAddr(v);
    if (IsReservedHostIp350v111(address))
        return Fail(bit);
    Store(id, address);
}

}  // namespace import350v111
