// Item access of converter row 0: every ConfigItemId the row carries, mapped to
// a field, bit or bit group of the Config350v09Record with its conversion.
#include <cstdio>
#include <cstring>
#include <string>

#include "config/FieldCopies.h"
#include "config/ValueParse.h"
#include "config/orv350/Config350v09.h"
#include "config/orv350/Config350v09Record.h"
#include "config/orv350/ValueNameTables.h"

using namespace orv350v09;

namespace {

enum class Kind : uint8_t {
    None,
    Copy8, Copy16, Copy32,
    Range8,         // get copy; set when lo <= value <= hi
    Range16,
    BitIsOne32,     // get 0/1; set: 1 sets, any other value clears
    BitIsOne8,
    BitStrict32,    // get 0/1; set: 0 clears, 1 sets, others change nothing
    BitOff32,       // get 1 when clear; set: 0 sets the bit (off), others clear it
    BitNonZero8,    // get 0/1 (or the masked bit); set: non-zero sets, 0 clears
    BitNonZero16,   // a bit of a 16-bit field, value 8 bits
    Disabled8,      // get 0 when the byte is 1; set: 1 stores 0, others store 1
    Cable8,         // bits 0 and 1 of a byte: 0, 1 or 2
    Low16Of32, High16Of32,
    Hundredths16,   // seconds outside, hundredths in the record
    BridgePriority16,
    HighNibble8,
    Text30, Name30In32, Text45, Smtp46, Text80, Blank16, Text40,
    AccessIp,       // get "address/mask"; set the address
    AddressMode,
    RelayEvent,     // param: bit of the relay event words
    RelayLink, RelayTraffic,  // param: port
    Ingress, Egress,
    VlanType, VlanPvid, VlanFixed, VlanForbidden,  // param: port
    ManagementVid,
};

enum Access : uint8_t { kGetSet, kGetOnly, kSetOnly };

struct Item {
    Kind kind = Kind::None;
    int offset = 0;
    uint32_t param = 0;  // mask, bit, port or low bound
    uint32_t hi = 0;     // high bound of the ranges
    Access access = kGetSet;
};

constexpr Item Describe(ConfigItemId id)
{
    using K = Kind;
    switch (id) {
    case 1: return {K::Copy32, 0};
    case 2: return {K::Copy16, 8};
    case 3: return {K::Copy16, 10};
    case 4: return {K::Copy32, 12};
    case 5: return {K::Copy32, 16};
    case 6: return {K::Copy32, 20};
    case 8: return {K::BitIsOne32, kSystemFlags, 0x04};
    case 9: return {K::Copy32, 28};
    case 10: return {K::Copy32, 32};
    case 12: return {K::Text30, 36};
    case 15: return {K::Text30, 192};
    case 16: return {K::Name30In32, 224};
    case 18: return {K::Text30, 348};
    case 19: return {K::Text30, 388};
    case 22: return {K::Copy8, 3444};
    case 23: return {K::Copy8, 3445};
    case 24: return {K::Copy8, 3446};
    case 74: return {K::Text30, 4996};
    case 79: return {K::Copy32, 5196};
    case 104: return {K::Copy16, 8504};
    case 105: return {K::Copy16, 8506};
    case 112: return {K::BitIsOne32, kSystemFlags, 0x08};
    case 137: return {K::Hundredths16, 4904};
    case 138: return {K::Hundredths16, 4906};
    case 139: return {K::Hundredths16, 4908};
    case 140: return {K::BridgePriority16, 4910};
    case 141: return {K::BitStrict32, 4912, 0x02};
    case 150: return {K::Text45, 5240};
    case 151: return {K::Smtp46, 5286};
    case 153: return {K::RelayEvent, 0, 4};
    case 154: return {K::RelayEvent, 0, 5};
    case 187: return {K::Text80, 264};
    case 188: return {K::BitIsOne32, kSystemFlags, 0x02, 0, kGetOnly};
    case 189: return {K::Blank16, 76};
    case 190: return {K::Copy32, 108};
    case 201: return {K::Text30, 428, 0, 0, kGetOnly};
    case 202: return {K::Text30, 468, 0, 0, kGetOnly};
    case 203: return {K::Text30, 532, 0, 0, kGetOnly};
    case 204: return {K::Text30, 596, 0, 0, kGetOnly};
    case 206: return {K::Copy32, 664};
    case 207: return {K::Copy8, 668};
    case 208: return {K::Text40, 672};
    case 209: return {K::Text40, 712};
    case 210: return {K::Copy8, 752};
    case 374: return {K::Copy32, 4, 0, 0, kGetOnly};
    case 383: return {K::Range8, 4990, 0, 1};
    case 384: return {K::Range8, 4988, 1, 8};
    case 385: return {K::Range8, 4989, 1, 8};
    case 386: return {K::Range8, 4992, 1, 8};
    case 387: return {K::Range8, 4991, 1, 8};
    case 438: return {K::BitStrict32, kRelayEventEnable, 0x01};
    case 439: return {K::BitStrict32, kRelayEventEnable, 0x02};
    case 440: return {K::Range16, 7986, 20, 600};
    case 441: return {K::BitNonZero16, kIgmpFlags, 0x8000};
    case 442: return {K::BitStrict32, 4912, 0x10};
    case 445: return {K::ManagementVid, kManagementVid};
    case 446: return {K::AddressMode, kSystemFlags};
    case 447: return {K::BitOff32, kSystemFlags, 0x10};
    case 448: return {K::BitOff32, kSystemFlags, 0x20};
    default: break;
    }
    // Per-port blocks of six ids: disable, cable type, speed, flow control.
    if (id >= 26 && id < 26 + 6 * kPorts) {
        int p = (id - 26) / 6, port = kPortEntry + kPortEntrySize * p;
        switch ((id - 26) % 6) {
        case 0: return {K::Disabled8, port};
        case 1: return {K::Cable8, port + 1};
        case 2: return {K::Copy8, port + 2};
        case 3: return {K::BitIsOne8, port + 1, 0x04};
        default: return {};
        }
    }
    if (id >= 75 && id <= 78) return {K::Text30, 5036 + 40 * (id - 75)};
    if (id >= 80 && id <= 87) return {K::Low16Of32, 5208 + 4 * (id - 80)};
    if (id >= 88 && id <= 95) return {K::Copy8, 5200 + (id - 88)};
    if (id >= 142 && id <= 149) return {K::High16Of32, 5208 + 4 * (id - 142)};
    if (id >= 155 && id <= 162) return {K::RelayLink, 0, uint32_t(id - 155)};
    if (id >= 163 && id <= 170) return {K::RelayTraffic, 0, uint32_t(id - 163)};
    if (id >= 171 && id <= 178) return {K::Low16Of32, 5356 + 4 * (id - 171)};
    if (id >= 179 && id <= 186) return {K::High16Of32, 5356 + 4 * (id - 179)};
    if (id >= 191 && id <= 200) return {K::AccessIp, kAccessIp + 4 * (id - 191)};
    if (id >= 211 && id <= 218) return {K::BitNonZero8, 756 + (id - 211), 0x02};
    if (id >= 219 && id <= 226) return {K::Range8, 764 + (id - 219), 0, 3};
    if (id >= 227 && id <= 234) return {K::Copy8, 772 + (id - 227)};
    // The ToS map: classes 1 to 8, 9 to 35 and 36 to 64 (id 344 is not one).
    if (id >= 235 && id <= 242) return {K::Range8, 780 + (id - 235), 0, 3};
    if (id >= 317 && id <= 343) return {K::Range8, 788 + (id - 317), 0, 3};
    if (id >= 345 && id <= 373) return {K::Range8, 815 + (id - 345), 0, 3};
    if (id >= 243 && id <= 250) return {K::Copy8, 3404 + (id - 243)};
    if (id >= 251 && id <= 258) return {K::Ingress, kRateLimit + 4 * (id - 251)};
    if (id >= 283 && id <= 290) return {K::Egress, kRateLimit + 4 * (id - 283) + 2};
    if (id >= 291 && id <= 298)
        return {K::Copy8, kPortEntry + kPortEntrySize * (id - 291) + 3, 0, 0, kGetOnly};
    if (id >= 299 && id <= 306)
        return {K::Text30, kPortEntry + kPortEntrySize * (id - 299) + 4, 0, 0, kGetOnly};
    if (id >= 307 && id <= 316) return {K::Copy32, kAccessMask + 4 * (id - 307), 0, 0, kSetOnly};
    if (id >= 392 && id <= 399) return {K::BitNonZero8, 756 + (id - 392), 0x01};
    if (id >= 400 && id < 400 + 4 * kPorts) {
        uint32_t p = uint32_t(id - 400) / 4;
        int word = kVlanPort + 4 * int(p);
        constexpr Kind kinds[4] = {K::VlanType, K::VlanPvid, K::VlanFixed, K::VlanForbidden};
        return {kinds[(id - 400) % 4], word, p};
    }
    if (id >= 434 && id <= 437) return {K::RelayEvent, 0, uint32_t(6 + (id - 434))};
    if (id >= 501 && id <= 508) return {K::Copy8, 4856 + (id - 501)};
    if (id >= 551 && id <= 558) return {K::HighNibble8, 4864 + (id - 551)};
    if (id >= 601 && id <= 608) return {K::Copy32, 4872 + 4 * (id - 601)};
    if (id >= 651 && id <= 658) return {K::Copy32, kPortDevice + kPortDeviceSize * (id - 651)};
    return {};
}

// Record bytes from an item's offset on that the item reads or writes.
constexpr int FieldBytes(Kind k)
{
    switch (k) {
    case Kind::Copy8: case Kind::Range8: case Kind::BitIsOne8: case Kind::BitNonZero8:
    case Kind::Disabled8: case Kind::Cable8: case Kind::HighNibble8: case Kind::Egress: return 1;
    case Kind::Copy16: case Kind::Range16: case Kind::BitNonZero16: case Kind::Hundredths16:
    case Kind::BridgePriority16: case Kind::Ingress: case Kind::ManagementVid: return 2;
    case Kind::Text30: return 30;
    case Kind::Name30In32: return 32;
    case Kind::Text45: return 45;
    case Kind::Smtp46: return 46;
    case Kind::Text80: return 80;
    case Kind::Blank16: return 16;
    case Kind::Text40: return 40;
    case Kind::AccessIp: return 4 * kAccessEntries + 4;  // the address and its mask
    default: return 4;
    }
}

// Every field the table names lies inside the record.
constexpr bool AllItemsInRecord()
{
    for (ConfigItemId id = 0; id <= 900; ++id) {
        Item it = Describe(id);
        if (it.kind != Kind::None && (it.offset < 0 || it.offset + FieldBytes(it.kind) > kRecordSize))
            return false;
    }
    return true;
}
static_assert(AllItemsInRecord());

// Caller values: the item's width from the caller's buffer.
uint32_t In8(const void* in) { return *static_cast<const uint8_t*>(in); }
uint32_t In16(const void* in)
{
    uint16_t v;
    std::memcpy(&v, in, 2);
    return v;
}
uint32_t In32(const void* in)
{
    uint32_t v;
    std::memcpy(&v, in, 4);
    return v;
}
void Out8(void* out, uint32_t v) { *static_cast<uint8_t*>(out) = uint8_t(v); }
void Out16(void* out, uint32_t v)
{
    uint16_t w = uint16_t(v);
    std::memcpy(out, &w, 2);
}
void Out32(void* out, uint32_t v) { std::memcpy(out, &v, 4); }

void SetBit32(uint8_t* r, int off, uint32_t mask, bool on)
{
    uint32_t w = le32(r, off);
    putLe32(r, off, on ? (w | mask) : (w & ~mask));
}
void SetBit8(uint8_t* r, int off, uint8_t mask, bool on)
{
    uint8_t b = u8(r, off);
    put8(r, off, on ? uint8_t(b | mask) : uint8_t(b & ~mask));
}

const char* RateName(uint32_t index)
{
    // A device may hold an index the table has no name for: "?" names no rate,
    // so reading the file back keeps the device's value.
    return index < uint32_t(kRateLimitCount) ? RateLimitNames[index] : "?";
}

// The first of the eight rates the files offer that equals the whole text.
int RateIndex(const char* name)
{
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(name, RateLimitNames[i]) == 0)
            return i;
    return -1;
}

// Relay events: "value" 0 off, 1 relay 1, 2 relay 2 over an enable bit and a
// relay-2 bit.
uint32_t RelayValue(bool enabled, bool relay2) { return enabled ? (relay2 ? 2 : 1) : 0; }

void GetIngress(const uint8_t* r, int off, char* out)
{
    uint8_t rate = u8(r, off + 1);
    std::snprintf(out, 15, "%d %s %d %d %d", u8(r, off), RateName(rate & 0x0F), (rate >> 4) & 1,
                  (rate >> 5) & 1, (rate >> 6) & 1);
}

// "policy rate normal medium high". A text that stops early changes only the
// parts it carries.
void SetIngress(uint8_t* r, int off, const char* text)
{
    int policy = 0, flags[3] = {};
    char name[330] = {};
    int fields = std::sscanf(text, "%d %329s %d %d %d", &policy, name, &flags[0], &flags[1], &flags[2]);
    if (fields < 1)
        return;
    if ((policy & 0xFF) <= 3)
        put8(r, off, uint8_t(policy & 0xFF));
    uint8_t rate = u8(r, off + 1);
    if (fields >= 2) {
        int index = RateIndex(name);
        if (index >= 0)
            rate = uint8_t((rate & ~0x0F) | index);
    }
    for (int k = 0; k < 3 && fields >= 3 + k; ++k) {
        uint8_t bit = uint8_t(0x10 << k);
        rate = (flags[k] & 0xFF) ? uint8_t(rate | bit) : uint8_t(rate & ~bit);
    }
    put8(r, off + 1, rate);
}

}  // namespace

int32_t ConfigSize350v09() { return kConfig350v09Size; }

void GetConfigItem350v09(ConfigItemId id, const uint8_t* r, void* out, const int*)
{
    const Item it = Describe(id);
    if (it.kind == Kind::None || it.access == kSetOnly)
        return;
    const int off = it.offset;
    char* text = static_cast<char*>(out);
    switch (it.kind) {
    case Kind::Copy8: case Kind::Range8: Out8(out, u8(r, off)); break;
    case Kind::Copy16: case Kind::Range16: Out16(out, le16(r, off)); break;
    case Kind::Copy32: Out32(out, net32(r, off)); break;
    case Kind::BitIsOne32: case Kind::BitStrict32: Out32(out, (le32(r, off) & it.param) ? 1 : 0); break;
    case Kind::BitIsOne8: Out8(out, (u8(r, off) & it.param) ? 1 : 0); break;
    case Kind::BitOff32: Out32(out, (le32(r, off) & it.param) ? 0 : 1); break;
    case Kind::BitNonZero8: Out8(out, u8(r, off) & it.param); break;  // the CoS bit reads 0 or 2
    case Kind::BitNonZero16: Out8(out, (le16(r, off) & it.param) ? 1 : 0); break;
    case Kind::Disabled8: Out8(out, u8(r, off) == 1 ? 0 : 1); break;
    case Kind::Cable8: Out8(out, u8(r, off) & 0x03); break;
    case Kind::Low16Of32: Out32(out, le32(r, off) & 0xFFFF); break;
    case Kind::High16Of32: Out32(out, le32(r, off) >> 16); break;
    case Kind::Hundredths16: Out16(out, le16(r, off) / 100); break;
    case Kind::BridgePriority16: Out16(out, le16(r, off) >> 12); break;
    case Kind::HighNibble8: Out8(out, u8(r, off) >> 4); break;
    case Kind::Text30: case Kind::Name30In32: CopyNulPadded30(text, r + off); break;
    case Kind::Text45: case Kind::Smtp46: CopyNulPadded45(text, r + off); break;
    case Kind::Text80: CopyNulPadded80(text, r + off); break;
    case Kind::Blank16: CopyTrimmed16(text, r + off); break;
    case Kind::Text40: CopyNulPadded(text, r + off, 40); break;
    case Kind::AccessIp: {
        uint32_t ip = net32(r, off), mask = net32(r, off + 4 * kAccessEntries);
        if (ip == 0)
            text[0] = '\0';
        else
            std::snprintf(text, 32, "%s/%s", FormatAddress(ip).c_str(), FormatAddress(mask).c_str());
        break;
    }
    case Kind::AddressMode: {
        uint32_t w = le32(r, off);
        Out32(out, (w & 0x01) ? 1 : (w & 0x02) ? 2 : 0);
        break;
    }
    case Kind::RelayEvent: {
        uint32_t bit = 1u << it.param;
        Out32(out, RelayValue(le32(r, kRelayEventEnable) & bit, le32(r, kRelayEventRelay2) & bit));
        break;
    }
    case Kind::RelayLink: {
        uint8_t e = u8(r, kRelayPortEnable + int(it.param)), r2 = u8(r, kRelayPortRelay2 + int(it.param));
        Out8(out, (e & 0x01) ? ((r2 & 0x01) ? 2 : 1) : (e & 0x02) ? ((r2 & 0x02) ? 4 : 3) : 0);
        break;
    }
    case Kind::RelayTraffic: {
        uint8_t e = u8(r, kRelayPortEnable + int(it.param)), r2 = u8(r, kRelayPortRelay2 + int(it.param));
        Out8(out, RelayValue(e & 0x04, r2 & 0x04));
        break;
    }
    case Kind::Ingress: GetIngress(r, off, text); break;
    case Kind::Egress: std::snprintf(text, 5, "%s", RateName(u8(r, off))); break;
    case Kind::VlanType: Out16(out, (le32(r, off) & 0x1000) ? 1 : 0); break;
    case Kind::VlanPvid: Out16(out, le32(r, off) & 0x0FFF); break;
    case Kind::VlanFixed: FormatFixedVlans350v09(int(it.param), text, r); break;
    case Kind::VlanForbidden: FormatForbiddenVlans350v09(int(it.param), text, r); break;
    case Kind::ManagementVid: Out16(out, le16(r, off)); break;
    case Kind::None: break;
    }
}

void SetConfigItem350v09(ConfigItemId id, uint8_t* r, const void* in, const int*)
{
    const Item it = Describe(id);
    if (it.kind == Kind::None || it.access == kGetOnly)
        return;
    const int off = it.offset;
    const char* text = static_cast<const char*>(in);
    switch (it.kind) {
    case Kind::Copy8: put8(r, off, uint8_t(In8(in))); break;
    case Kind::Copy16: putLe16(r, off, uint16_t(In16(in))); break;
    case Kind::Copy32: putNet32(r, off, In32(in)); break;
    case Kind::Range8:
        if (In8(in) >= it.param && In8(in) <= it.hi)
            put8(r, off, uint8_t(In8(in)));
        break;
    case Kind::Range16:
        if (In16(in) >= it.param && In16(in) <= it.hi)
            putLe16(r, off, uint16_t(In16(in)));
        break;
    case Kind::BitIsOne32: SetBit32(r, off, it.param, In32(in) == 1); break;
    case Kind::BitIsOne8: SetBit8(r, off, uint8_t(it.param), In8(in) == 1); break;
    case Kind::BitStrict32:
        if (In32(in) <= 1)
            SetBit32(r, off, it.param, In32(in) == 1);
        break;
    case Kind::BitOff32: SetBit32(r, off, it.param, In32(in) == 0); break;
    case Kind::BitNonZero8: SetBit8(r, off, uint8_t(it.param), In8(in) != 0); break;
    case Kind::BitNonZero16: {
        uint16_t w = le16(r, off);
        putLe16(r, off, In8(in) ? uint16_t(w | it.param) : uint16_t(w & ~it.param));
        break;
    }
    case Kind::Disabled8: put8(r, off, In8(in) == 1 ? 0 : 1); break;
    case Kind::Cable8:
        if (In8(in) <= 2)
            put8(r, off, uint8_t((u8(r, off) & ~0x03) | In8(in)));
        break;
    case Kind::Low16Of32: putLe32(r, off, (le32(r, off) & 0xFFFF0000u) | (In32(in) & 0xFFFF)); break;
    case Kind::High16Of32: putLe32(r, off, (le32(r, off) & 0xFFFF) | (In32(in) << 16)); break;
    case Kind::Hundredths16: putLe16(r, off, uint16_t(In16(in) * 100)); break;
    case Kind::BridgePriority16:
        if (In16(in) <= 15)
            putLe16(r, off, uint16_t(In16(in) << 12));
        break;
    case Kind::HighNibble8:
        if (In8(in) <= 15)
            put8(r, off, uint8_t(In8(in) << 4));
        break;
    case Kind::Text30: CopyTrimmed30(r + off, text); break;
    case Kind::Name30In32: CopyString30To32(r + off, text); break;
    case Kind::Text45: CopyTrimmed45(r + off, text); break;
    case Kind::Smtp46:
        std::memset(r + off, 0, 46);
        std::memcpy(r + off, text, strnlen(text, 45));
        break;
    case Kind::Text80: CopyTrimmed80(r + off, text); break;
    case Kind::Blank16: CopyBlankPadded16(r + off, text); break;
    case Kind::Text40:
        std::memset(r + off, 0, 40);
        std::memcpy(r + off, text, strnlen(text, 40));
        break;
    case Kind::AccessIp: putNet32(r, off, In32(in)); break;
    case Kind::AddressMode: {
        uint32_t mode = In32(in);
        if (mode <= 2) {
            uint32_t w = le32(r, off) & ~0x03u;
            putLe32(r, off, w | (mode == 1 ? 0x01 : mode == 2 ? 0x02 : 0));
        }
        break;
    }
    case Kind::RelayEvent: {
        uint32_t v = In32(in);
        if (v <= 2) {
            SetBit32(r, kRelayEventEnable, 1u << it.param, v != 0);
            SetBit32(r, kRelayEventRelay2, 1u << it.param, v == 2);
        }
        break;
    }
    case Kind::RelayLink: {
        uint32_t v = In8(in);
        if (v <= 4) {
            int e = kRelayPortEnable + int(it.param), r2 = kRelayPortRelay2 + int(it.param);
            uint8_t eb = uint8_t(v == 0 ? 0 : v <= 2 ? 0x01 : 0x02);
            uint8_t rb = uint8_t(v == 2 ? 0x01 : v == 4 ? 0x02 : 0);
            put8(r, e, uint8_t((u8(r, e) & ~0x03) | eb));
            put8(r, r2, uint8_t((u8(r, r2) & ~0x03) | rb));
        }
        break;
    }
    case Kind::RelayTraffic: {
        uint32_t v = In8(in);
        if (v <= 2) {
            SetBit8(r, kRelayPortEnable + int(it.param), 0x04, v != 0);
            SetBit8(r, kRelayPortRelay2 + int(it.param), 0x04, v == 2);
        }
        break;
    }
    case Kind::Ingress: SetIngress(r, off, text); break;
    case Kind::Egress: {
        int index = RateIndex(text);
        if (index >= 0)
            put8(r, off, uint8_t(index));
        break;
    }
    case Kind::VlanType: {
        bool access = In16(in) != 0;
        putLe32(r, off, access ? (le32(r, off) | 0x1000) : (le32(r, off) & ~0x1000u));
        PortIsTrunk350v09[it.param] = access ? 0 : 1;
        break;
    }
    case Kind::VlanPvid: {
        uint32_t pvid = In16(in);
        if (pvid >= 1 && pvid <= 4094)
            putLe32(r, off, (le32(r, off) & ~0x0FFFu) | pvid);
        // The PVID the port now has needs its VLAN, also when the value was refused.
        FindOrAddVlan350v09(int(it.param), uint16_t(le32(r, off) & 0x0FFF), r);
        break;
    }
    case Kind::VlanFixed:
        if (!(le32(r, off) & 0x1000))
            ParseFixedVlans350v09(int(it.param), PortIsTrunk350v09[it.param], text, r);
        break;
    case Kind::VlanForbidden:
        if (!(le32(r, off) & 0x1000))
            ParseForbiddenVlans350v09(int(it.param), PortIsTrunk350v09[it.param], text, r);
        break;
    case Kind::ManagementVid:
        putLe16(r, off, uint16_t(In16(in)));
        FindOrAddVlan350v09(0, uint16_t(In16(in)), r);
        break;
    case Kind::None: break;
    }
}
