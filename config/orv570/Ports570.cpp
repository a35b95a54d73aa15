#include "config/orv570/Ports570.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/ValueParse.h"
#include "config/orv570/Record570.h"

using namespace rec570;

uint32_t importErrorBits570 = 0;
uint8_t vlanTrunkPort570[30] = {};

namespace {

constexpr uint16_t kVlanInUse = 0x8000, kVlanCreated = 0x1000, kVlanIdBits = 0x0FFF;
constexpr uint8_t kMemberFixed = 0x04, kMemberForbidden = 0x08;

bool IsEmptyList(const char* text) { return !text || !*text || *text == '\n' || *text == '\r'; }

// The decimal number that starts at position pos of text; 0 when the text is
// shorter (a short name never reads past its terminator).
int NumberAt(const char* text, size_t pos)
{
    return std::strlen(text) < pos ? 0 : ParseDecimal(text + pos);
}

uint16_t VlanHead(const uint8_t* r, int k) { return le16(r, VlanEntry(k) + kVlanHead); }

int FindVlan(const uint8_t* r, uint16_t id)
{
    for (int k = 0; k < kVlanEntries; ++k) {
        uint16_t head = VlanHead(r, k);
        if ((head & kVlanInUse) && (head & kVlanIdBits) == (id & kVlanIdBits))
            return k;
    }
    return -1;
}

int FirstFreeVlan(const uint8_t* r)
{
    for (int k = 0; k < kVlanEntries; ++k)
        if (!(VlanHead(r, k) & kVlanInUse))
            return k;
    return -1;
}

std::string VidListText(int port, const uint8_t* r, uint8_t bit)
{
    std::vector<int> ids;
    if (port < 0 || port >= kPorts)
        return {};
    for (int k = 0; k < kVlanEntries; ++k) {
        uint16_t head = VlanHead(r, k);
        int id = head & kVlanIdBits;
        if ((head & kVlanInUse) && id >= 1 && id <= 4094 && (r[VlanEntry(k) + kVlanMembership + port] & bit))
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::string text;
    for (int id : ids)
        text += std::to_string(id) + ",";
    return text;
}

void SetVids(int port, int listAllowed, const char* text, uint8_t* r, uint8_t bit, uint8_t refused,
             uint16_t newHead)
{
    if (IsEmptyList(text) || port < 0 || port >= kPorts)
        return;
    std::vector<int> ids;
    std::string token;
    auto take = [&]() {
        if (token.empty())
            return true;
        int value = token.size() > 7 ? 0 : std::atoi(token.c_str());
        token.clear();
        if (value < 1 || value > 4094 || ids.size() >= 64) {
            importErrorBits570 |= 0x400;
            return false;
        }
        ids.push_back(value);
        return true;
    };
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            token.push_back(*p);
        else if (*p == ',' && !take())
            return;
    }
    if (!take())
        return;
    if (!ids.empty() && !listAllowed) {
        importErrorBits570 |= 0x400;
        return;
    }
    int pvid = le32(r, kPortVlan + 4 * port) & kVlanIdBits;
    for (int id : ids) {
        if (id == pvid) {
            importErrorBits570 |= 0x400;
            return;
        }
        int k = FindVlan(r, uint16_t(id));
        if (k >= 0 && (r[VlanEntry(k) + kVlanMembership + port] & refused)) {
            importErrorBits570 |= 0x400;
            return;
        }
        if (k < 0) {
            k = FirstFreeVlan(r);
            if (k < 0) {
                importErrorBits570 |= 0x400;
                return;
            }
            uint16_t head = VlanHead(r, k);
            putLe16(r, VlanEntry(k) + kVlanHead, uint16_t((head & ~kVlanIdBits) | newHead | id));
        }
        r[VlanEntry(k) + kVlanMembership + port] |= bit;
    }
}

}  // namespace

int PortModuleOf570(int index)
{
    int b = index & 0xFF;
    if (b < 24)
        return b / 4;
    return b == 24 ? 6 : b / 4 + 1;
}

int PortNumberOf570(int index) { return index & 3; }

int FormatPortName570(int index, char* buf)
{
    if (index < 26) {
        int m = PortModuleOf570(index) + 1, n = PortNumberOf570(index & 0xFF) + 1;
        return m < 7 ? std::snprintf(buf, 10, "%d-%d", m, n) : std::snprintf(buf, 10, "G-%d", n);
    }
    if (index < kPorts)
        return std::snprintf(buf, 10, "Trk%d", index - 25);
    return 0;
}

std::string PortName570(int index)
{
    char buf[10] = {};
    FormatPortName570(index, buf);
    return buf;
}

int ParsePortName570(const char* text)
{
    int n;
    switch (text[0]) {
    case 'T': case 't':
        n = NumberAt(text, 3);
        return n >= 1 && n <= 4 ? 25 + n : -1;
    case 'G': case 'g':
        n = NumberAt(text, 2);
        return n >= 1 && n <= 2 ? 23 + n : -1;
    case '1': case '2': case '3': case '4': case '5': case '6':
        n = NumberAt(text, 2);
        return n >= 1 && n <= 4 ? 4 * (text[0] - '0') + n - 5 : -1;
    default:
        return -1;
    }
}

bool ParsePortList570(uint32_t& mask, const char* text, uint32_t errorBit)
{
    mask = 0;
    if (IsEmptyList(text))
        return true;
    const char* p = text;
    for (;;) {
        const char* comma = std::strchr(p, ',');
        std::string token = comma ? std::string(p, comma) : std::string(p);
        if (!comma && token.empty())
            return true;  // after a trailing comma
        int index = token.size() > 11 ? -1 : ParsePortName570(token.c_str());
        if (index < 0) {
            mask = 0;
            if (errorBit == 0x800 || errorBit == 0x1000)
                importErrorBits570 |= errorBit;
            return false;
        }
        mask |= 1u << index;
        if (!comma)
            return true;
        p = comma + 1;
    }
}

std::string PortListText570(uint32_t mask)
{
    std::string text;
    for (int i = 0; i < kPorts; ++i)
        if (mask & (1u << i))
            text += (text.empty() ? "" : ",") + PortName570(i);
    return text;
}

std::string FixedVidListText570(int port, const uint8_t* record) { return VidListText(port, record, kMemberFixed); }
std::string ForbiddenVidListText570(int port, const uint8_t* record)
{
    return VidListText(port, record, kMemberForbidden);
}

void SetFixedVids570(int port, int listAllowed, const char* text, uint8_t* record)
{
    SetVids(port, listAllowed, text, record, kMemberFixed, kMemberForbidden, kVlanInUse | kVlanCreated);
}

void SetForbiddenVids570(int port, int listAllowed, const char* text, uint8_t* record)
{
    SetVids(port, listAllowed, text, record, kMemberForbidden, kMemberFixed, kVlanInUse);
}

void FindOrAddVlan570(uint16_t id, uint8_t* record)
{
    if (FindVlan(record, id) >= 0)
        return;
    int k = FirstFreeVlan(record);
    if (k < 0)
        return;
    uint16_t head = VlanHead(record, k);
    putLe16(record, VlanEntry(k) + kVlanHead,
            uint16_t((head & 0x6000) | kVlanInUse | kVlanCreated | (id & kVlanIdBits)));
    std::memset(record + VlanEntry(k) + kVlanMembership, 0, kPorts);
}

int IsListRefused570(int listAllowed, const char* text) { return !listAllowed && !IsEmptyList(text); }

int IsValidIpText570(const char* text)
{
    if (std::count(text, text + std::strlen(text), '.') != 3)
        return 0;
    size_t len = std::strlen(text);
    if (InetAddr(text) == kInaddrNone && std::strncmp(text, "255.255.255.255", len) != 0)
        return 0;
    int n[4] = {0, 0, 0, 0};
    std::sscanf(text, "%d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3]);
    for (int v : n)
        if (v < 0 || v > 255)
            return 0;
    return 1;
}

int IsMulticastOrBroadcast570(uint32_t address)
{
    uint8_t first;
    std::memcpy(&first, &address, 1);
    return (first >= 224 && first <= 239) || address == 0xFFFFFFFF;
}

void ParseAccessIp570(const char* text, int entry, uint8_t* record)
{
    if (entry < 0 || entry >= kAccessEntries)
        return;
    if (!*text) {
        putNet32(record, kAccessIp + 4 * entry, 0);
        putNet32(record, kAccessMask + 4 * entry, 0);
        return;
    }
    const char* slash = std::strchr(text, '/');
    std::string address = slash ? std::string(text, slash) : std::string(text);
    std::string mask;
    if (slash) {
        const char* end = slash + 1;
        while (*end && *end != ' ' && *end != '\t')
            ++end;
        mask.assign(slash + 1, end);
    }
    uint8_t first = uint8_t(std::atoi(address.c_str()));
    if (!IsValidIpText570(address.c_str()) || (first >= 224 && first <= 239) ||
        address.compare(0, 15, "255.255.255.255") == 0 || address.compare(0, 7, "0.0.0.0") == 0) {
        importErrorBits570 |= 0x4;
        return;
    }
    putNet32(record, kAccessIp + 4 * entry, InetAddr(address.c_str()));
    if (!slash || !IsValidIpText570(mask.c_str()) || mask.compare(0, 7, "0.0.0.0") == 0) {
        importErrorBits570 |= 0x4;
        return;
    }
    putNet32(record, kAccessMask + 4 * entry, InetAddr(mask.c_str()));
}

int CheckTrunkTypes570(const uint8_t* r)
{
    for (int i = 0; i < kFastPorts; ++i)
        for (int j = i + 1; j < kFastPorts; ++j) {
            uint8_t gi = r[PortEntry(i, kPortTrunkGroup)], gj = r[PortEntry(j, kPortTrunkGroup)];
            if (gi && gi == gj &&
                ((r[PortEntry(i, kPortModeBits)] ^ r[PortEntry(j, kPortModeBits)]) & 0x08))
                return 1;
        }
    return 0;
}

int CheckTrunkGroups570(const uint8_t* r)
{
    int counts[5][2] = {};
    bool fast[5] = {}, gigabit[5] = {};
    for (int i = 0; i < kFastPorts; ++i) {
        uint8_t g = r[PortEntry(i, kPortTrunkGroup)];
        if (g < 1 || g > 4)
            continue;
        ++counts[g][(r[PortEntry(i, kPortModeBits)] & 0x08) ? 1 : 0];
        (i < 24 ? fast : gigabit)[g] = true;
    }
    for (int g = 1; g <= 4; ++g)
        if (counts[g][0] > 8 || counts[g][1] > 8)
            return 1;
    for (int g = 1; g <= 4; ++g)
        if (counts[g][0] == 1 || counts[g][1] == 1)
            return 2;
    for (int g = 1; g <= 4; ++g)
        if (fast[g] && gigabit[g])
            return 3;
    return 0;
}

int CheckStpTimers570(uint16_t forwardDelay, uint16_t maxAge, uint16_t helloTime)
{
    if (2 * int(forwardDelay) - 200 < int(maxAge) || int(maxAge) < 2 * int(helloTime) + 200)
        return -1;
    return 0;
}

void CopyTextIn570(uint8_t* field, const char* text, size_t size, size_t limit)
{
    std::memset(field, 0, size);
    size_t n = std::min(std::min(limit, size), std::strlen(text));
    std::memcpy(field, text, n);
    while (n > 0 && (field[n - 1] == 0 || field[n - 1] == '\r' || field[n - 1] == ' '))
        field[--n] = 0;
}

void CopyTextOut570(char* out, const uint8_t* field, size_t limit)
{
    std::memset(out, 0, limit + 1);
    size_t n = 0;
    while (n < limit && field[n])
        ++n;
    std::memcpy(out, field, n);
}

void CopyPassword570(uint8_t* field16, const char* text)
{
    std::memset(field16, 0, 16);
    size_t n = std::min<size_t>(16, std::strlen(text));
    std::memcpy(field16, text, n);
    if (n < 16)
        std::memset(field16 + n + 1, ' ', 15 - n);
}
