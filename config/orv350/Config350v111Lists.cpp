#include "config/orv350/Config350v111Lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/ValueParse.h"
#include "config/orv350/Config350v111Record.h"

using namespace r350v111;

uint32_t VlanConflictWord350v111 = 0;

namespace {

bool IsEmptyText(const char* text) { return text[0] == 0 || text[0] == '\n' || text[0] == '\r'; }

uint16_t PortPvid(const uint8_t* record, int p) { return le32(record, kVlanPort + 4 * p) & kVidMask; }

// The first in-use entry holding vid, or -1.
int FindVlanEntry(const uint8_t* record, int vid)
{
    for (int e = 0; e < kVlanEntries; ++e) {
        uint16_t flags = le16(record, VlanEntry(e));
        if ((flags & kVlanInUse) && (flags & kVidMask) == vid)
            return e;
    }
    return -1;
}

int FindFreeVlanEntry(const uint8_t* record)
{
    for (int e = 0; e < kVlanEntries; ++e)
        if (!(le16(record, VlanEntry(e)) & kVlanInUse))
            return e;
    return -1;
}

// Claims a free entry for vid; keepMask names the vidFlags bits that stay.
void ClaimVlanEntry(uint8_t* record, int e, int vid, uint16_t setBits, uint16_t keepMask)
{
    uint16_t flags = le16(record, VlanEntry(e));
    putLe16(record, VlanEntry(e), uint16_t((flags & keepMask) | setBits | (vid & kVidMask)));
}

void FormatVlans(int p, char* out, const uint8_t* record, uint32_t bit)
{
    int vids[kVlanEntries];
    int count = 0;
    for (int e = 0; e < kVlanEntries; ++e) {
        uint16_t flags = le16(record, VlanEntry(e));
        int vid = flags & kVidMask;
        if ((flags & kVlanInUse) && vid >= 1 && vid <= 4093 &&
            (le32(record, VlanEntry(e) + kVlanMembers) & bit))
            vids[count++] = vid;
    }
    // A VID held by two entries (the stores never make one) is listed once.
    std::sort(vids, vids + count);
    count = int(std::unique(vids, vids + count) - vids);
    size_t used = 0;
    out[0] = 0;
    for (int i = 0; i < count; ++i)
        used += std::snprintf(out + used, kVlanListTextSize - used, i ? ",%d" : "%d", vids[i]);
}

// The VIDs 1..4094 of a list text, at most one per VLAN entry.
int SplitVidList(const char* text, int* vids)
{
    int count = 0;
    long number = 0;
    bool digits = false;
    auto finish = [&] {
        if (digits && number >= 1 && number <= 4094 && count < kVlanEntries)
            vids[count++] = int(number);
        number = 0;
        digits = false;
    };
    for (const char* c = text; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            // Long digit runs only need to stay out of range, not overflow.
            number = std::min(number * 10 + (*c - '0'), 100000L);
            digits = true;
        } else if (*c == ',' && digits) {
            finish();
        }
    }
    finish();
    return count;
}

void ParseVlans(int p, int enable, const char* text, uint8_t* record, bool fixed)
{
    if (!enable || IsEmptyText(text))
        return;
    int vids[kVlanEntries];
    int count = SplitVidList(text, vids);
    const uint32_t bit = fixed ? FixedBit(p) : ForbiddenBit(p);
    for (int i = 0; i < count; ++i) {
        int v = vids[i];
        if (v == PortPvid(record, p)) {
            VlanConflictWord350v111 |= 0x400;
            return;
        }
        int e = FindVlanEntry(record, v);
        if (e >= 0) {
            uint32_t members = le32(record, VlanEntry(e) + kVlanMembers);
            if (fixed && (members & ForbiddenBit(p))) {
                VlanConflictWord350v111 |= 0x400;
                return;
            }
            putLe32(record, VlanEntry(e) + kVlanMembers, members | bit);
            continue;
        }
        e = FindFreeVlanEntry(record);
        if (e < 0)
            continue;  // the table is full: the VID is dropped
        if (fixed)
            ClaimVlanEntry(record, e, v, kVlanInUse | kVlanCreated, 0x6000);
        else
            ClaimVlanEntry(record, e, v, kVlanInUse, 0x7000);
        putLe32(record, VlanEntry(e) + kVlanMembers, le32(record, VlanEntry(e) + kVlanMembers) | bit);
    }
}

template <typename Mask>
int ParsePorts(Mask* mask, const char* text)
{
    *mask = 0;
    if (IsEmptyText(text))
        return 0;
    const char* token = text;
    for (const char* comma; (comma = std::strchr(token, ',')) != nullptr; token = comma + 1) {
        int32_t n = ParseDecimal(token);  // atoi stops at the comma
        if (n < 1 || n > 12)
            return 1;
        *mask = Mask(*mask | (1u << (n - 1)));
    }
    int32_t n = ParseDecimal(token);
    if (n >= 1 && n <= 12)
        *mask = Mask(*mask | (1u << (n - 1)));
    else if (*token != 0)
        return 1;
    return 0;
}

}  // namespace

void StoreTrimmedText350v111(uint8_t* field, const char* text, size_t size, size_t maxChars)
{
    std::memset(field, 0, size);
    std::memcpy(field, text, strnlen(text, maxChars));
    for (size_t i = maxChars; i > 0; --i) {
        uint8_t& c = field[i - 1];
        if (c != 0 && c != '\r' && c != ' ')
            break;
        c = 0;
    }
}

void LoadText350v111(char* out, const uint8_t* field, size_t outSize, size_t maxChars)
{
    std::memset(out, 0, outSize);
    std::memcpy(out, field, strnlen(reinterpret_cast<const char*>(field), maxChars));
}

void StorePassword350v111(uint8_t* field, const char* text)
{
    size_t n = strnlen(text, 16);
    std::memcpy(field, text, n);
    if (n < 16) {
        field[n] = 0;
        std::memset(field + n + 1, ' ', 15 - n);
    }
}

void FormatFixedVlans350v111(int p, char* out, const uint8_t* record)
{
    FormatVlans(p, out, record, FixedBit(p));
}

void FormatForbiddenVlans350v111(int p, char* out, const uint8_t* record)
{
    FormatVlans(p, out, record, ForbiddenBit(p));
}

void ParseFixedVlans350v111(int p, int enable, const char* text, uint8_t* record)
{
    ParseVlans(p, enable, text, record, true);
}

void ParseForbiddenVlans350v111(int p, int enable, const char* text, uint8_t* record)
{
    ParseVlans(p, enable, text, record, false);
}

void FindOrAddVlan350v111(int, int vid, uint8_t* record)
{
    vid &= kVidMask;
    if (FindVlanEntry(record, vid) >= 0)
        return;
    int e = FindFreeVlanEntry(record);
    if (e < 0)
        return;
    ClaimVlanEntry(record, e, vid, kVlanInUse | kVlanCreated, 0x6000);
    putLe32(record, VlanEntry(e) + kVlanMembers, 0);
}

void ClearVlanTable350v111(uint8_t* record)
{
    for (int e = 0; e < kVlanEntries; ++e) {
        putLe16(record, VlanEntry(e), le16(record, VlanEntry(e)) & ~kVlanInUse);
        putLe32(record, VlanEntry(e) + kVlanMembers, 0);
    }
}

void ClearConfigTables350v111(uint8_t* record)
{
    for (int i = 0; i < kStaticUnicastEntries; ++i)
        record[StaticUnicastEntry(i)] = 0;
    for (int i = 0; i < kStaticMulticastEntries; ++i)
        putLe16(record, StaticMulticastEntry(i), 0);
    ClearVlanTable350v111(record);
}

int ParsePortList350v111(uint16_t* mask, const char* text) { return ParsePorts(mask, text); }

int ParsePortList32_350v111(uint32_t* mask, const char* text) { return ParsePorts(mask, text); }

int IsFixedListMisplaced350v111(int isTrunk, const char* text)
{
    return !isTrunk && !IsEmptyText(text);
}

int IsForbiddenListMisplaced350v111(int isTrunk, const char* text)
{
    return !isTrunk && !IsEmptyText(text);
}

bool IsReservedHostIp350v111(uint32_t address)
{
    uint8_t first;
    std::memcpy(&first, &address, 1);  // network order: the first octet comes first
    return address == 0 || address == 0xFFFFFFFF || (first >= 224 && first <= 239);
}
