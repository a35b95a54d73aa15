// VLAN list texts, VLAN table claims, the port list parser and the table
// clearing of converter row 0.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/orv350/Config350v09.h"
#include "config/orv350/Config350v09Record.h"
#include "platform/Long32.h"
#include "platform/Trace.h"

using namespace orv350v09;

uint32_t PortIsTrunk350v09[8] = {};

namespace {

constexpr uint16_t kInUse = 0x8000;
constexpr uint16_t kClaimed = 0x1000;  // claimed for a PVID, the management VID or a fixed member
constexpr uint16_t kVidBits = 0x0FFF;
constexpr int kVlanListText = 320;

int EntryOffset(int i) { return kVlanEntry + i * kVlanEntryStride; }
uint16_t Word(const uint8_t* r, int i) { return le16(r, EntryOffset(i)); }
uint32_t Members(const uint8_t* r, int i) { return le32(r, EntryOffset(i) + kVlanMembers); }
void SetMembers(uint8_t* r, int i, uint32_t m) { putLe32(r, EntryOffset(i) + kVlanMembers, m); }
bool InUse(const uint8_t* r, int i) { return Word(r, i) & kInUse; }
uint16_t Vid(const uint8_t* r, int i) { return Word(r, i) & kVidBits; }

uint32_t FixedBit(int p) { return 1u << (4 * p + 2); }
uint32_t ForbiddenBit(int p) { return 1u << (4 * p + 3); }

int FindInUse(const uint8_t* r, uint16_t vid)
{
    for (int i = 0; i < kVlanEntries; ++i)
        if (InUse(r, i) && Vid(r, i) == vid)
            return i;
    return -1;
}

// The first free entry becomes an in-use entry for vid; bits 13 and 14 stay,
// and bit 12 is set for every claim but a forbidden member's. -1 when full.
int Claim(uint8_t* r, uint16_t vid, bool markClaimed)
{
    for (int i = 0; i < kVlanEntries; ++i) {
        if (InUse(r, i))
            continue;
        uint16_t w = uint16_t((Word(r, i) & ~kVidBits) | kInUse | (vid & kVidBits));
        if (markClaimed)
            w |= kClaimed;
        putLe16(r, EntryOffset(i), w);
        return i;
    }
    return -1;
}

void FormatVlans(uint32_t bit, char* out, const uint8_t* r)
{
    std::vector<int> vids;
    for (int i = 0; i < kVlanEntries; ++i) {
        int vid = Vid(r, i);
        if (InUse(r, i) && vid >= 1 && vid <= 4093 && (Members(r, i) & bit))
            vids.push_back(vid);
    }
    // Two entries of one VID (only a device can send such a pair) name it once.
    std::sort(vids.begin(), vids.end());
    vids.erase(std::unique(vids.begin(), vids.end()), vids.end());
    int n = 0;
    out[0] = '\0';
    for (size_t k = 0; k < vids.size(); ++k)
        n += std::snprintf(out + n, size_t(kVlanListText - n), k ? ",%d" : "%d", vids[k]);
}

// The VIDs 1 to 4094 of a list text in text order. Only digits and commas
// count: other characters are passed over without ending a number.
std::vector<uint16_t> ListedVids(const char* text)
{
    std::vector<uint16_t> vids;
    if (!text || text[0] == '\0' || text[0] == '\n' || text[0] == '\r')
        return vids;
    uint32_t number = 0;
    bool digits = false;
    auto end = [&] {
        if (digits && number >= 1 && number <= 4094)
            vids.push_back(uint16_t(number));
        number = 0;
        digits = false;
    };
    for (const char* c = text; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            // Saturates above any VID, so a long run of digits is dropped, not wrapped.
            number = std::min<uint32_t>(number * 10 + uint32_t(*c - '0'), 100000);
            digits = true;
        } else if (*c == ',') {
            end();
        }
    }
    end();
    return vids;
}

bool ListApplies(uint32_t isTrunk, const char* text)
{
    return isTrunk && text && text[0] != '\0' && text[0] != '\n' && text[0] != '\r';
}

}  // namespace

void FormatFixedVlans350v09(int p, char* out, const uint8_t* record)
{
    FormatVlans(FixedBit(p), out, record);
}

void FormatForbiddenVlans350v09(int p, char* out, const uint8_t* record)
{
    FormatVlans(ForbiddenBit(p), out, record);
}

void FindOrAddVlan350v09(int, uint16_t vid, uint8_t* record)
{
    if (FindInUse(record, vid) >= 0)
        return;
    int i = Claim(record, vid, true);
    if (i >= 0)
        SetMembers(record, i, 0);
}

void ParseFixedVlans350v09(int p, uint32_t isTrunk, const char* text, uint8_t* record)
{
    if (p < 0 || p >= kPorts || !ListApplies(isTrunk, text))
        return;
    for (uint16_t vid : ListedVids(text)) {
        int i = FindInUse(record, vid);
        if (i < 0) {
            i = Claim(record, vid, true);
            if (i < 0)
                continue;  // the table is full
        } else if (Members(record, i) & ForbiddenBit(p)) {
            continue;  // forbidden wins over fixed
        }
        SetMembers(record, i, Members(record, i) | FixedBit(p));
    }
}

void ParseForbiddenVlans350v09(int p, uint32_t isTrunk, const char* text, uint8_t* record)
{
    if (p < 0 || p >= kPorts || !ListApplies(isTrunk, text))
        return;
    for (uint16_t vid : ListedVids(text)) {
        int i = FindInUse(record, vid);
        if (i < 0) {
            i = Claim(record, vid, false);
            if (i < 0)
                continue;
        }
        SetMembers(record, i, (Members(record, i) & ~FixedBit(p)) | ForbiddenBit(p));
    }
}

void ParsePortList(uint8_t* mask, const char* text)
{
    *mask = 0;
    if (!text || text[0] == '\0' || text[0] == '\n' || text[0] == '\r')
        return;
    std::string_view rest(text);
    for (;;) {
        size_t comma = rest.find(',');
        std::string piece(rest.substr(0, comma));
        bool last = comma == std::string_view::npos;
        if (last && piece.empty())
            return;  // a text that ends with "," keeps its mask
        int32_t port = Atoi32(piece.c_str());
        if (port < 1 || port > 8) {
            *mask = 0;
            return;
        }
        Trace("port=%d\n", port);
        *mask |= uint8_t(1u << (port - 1));
        if (last)
            return;
        rest.remove_prefix(comma + 1);
    }
}

void ClearVlanTable350v09(uint8_t* record)
{
    for (int i = 0; i < kVlanEntries; ++i) {
        putLe16(record, EntryOffset(i), uint16_t(Word(record, i) & ~kInUse));
        SetMembers(record, i, 0);
    }
}

void ClearConfigTables350v09(uint8_t* record)
{
    for (int i = 0; i < kStaticEntries; ++i)
        put8(record, kStaticUnicast + i * kUnicastEntrySize, 0);
    for (int i = 0; i < kStaticEntries; ++i)
        put8(record, kStaticMulticast + i * kMulticastEntrySize, 0);
    ClearVlanTable350v09(record);
    for (uint32_t& trunk : PortIsTrunk350v09)
        trunk = 0;
}
