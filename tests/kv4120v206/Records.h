// Records for the row-5 tests: a byte pattern for the bytes no item reaches,
// and a device record whose every item holds a distinct valid value.
#pragma once
#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/ConfigItemId.h"
#include "config/KV4120v206.h"

using Record206 = std::array<uint8_t, kConfigKV4120v206Size>;

// Since 37 is odd, the bytes run through all 256 values before they repeat, and neighbours differ.
// With the default seed the record begins 0x3D, 0x62, 0x87.
inline Record206 PatternRecord(uint8_t seed = 0x3D)
{
    Record206 r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(seed + i * 37);
    return r;
}

// The setter gets a pointer without a size, so the width chosen here must suit the item: too
// narrow a value would let it read past v. The tests add an offset to an id to reach the same item
// of another port.
inline void Set32(Record206& r, ConfigItemId id, uint32_t v) { SetConfigItemKV4120v206(id, r.data(), &v, nullptr); }
inline void Set16(Record206& r, ConfigItemId id, uint16_t v) { SetConfigItemKV4120v206(id, r.data(), &v, nullptr); }
inline void Set8(Record206& r, ConfigItemId id, uint8_t v) { SetConfigItemKV4120v206(id, r.data(), &v, nullptr); }
inline void SetText(Record206& r, ConfigItemId id, const std::string& text)
{
    char buffer[330] = {};  // as wide as the readers' result
    // At most 329 characters are copied, so the last byte stays zero and the setter gets a
    // terminated text however long the input is.
    std::memcpy(buffer, text.data(), std::min(text.size(), sizeof buffer - 1));
    SetConfigItemKV4120v206(id, r.data(), buffer, nullptr);
}
inline uint32_t Get32(const Record206& r, ConfigItemId id)
{
    // Starts at zero because reading an id that the record does not carry writes nothing; the
    // result is then 0.
    uint32_t v = 0;
    GetConfigItemKV4120v206(id, r.data(), &v, nullptr);
    return v;
}
inline uint16_t Get16(const Record206& r, ConfigItemId id)
{
    uint16_t v = 0;
    GetConfigItemKV4120v206(id, r.data(), &v, nullptr);
    return v;
}
inline uint8_t Get8(const Record206& r, ConfigItemId id)
{
    uint8_t v = 0;
    GetConfigItemKV4120v206(id, r.data(), &v, nullptr);
    return v;
}
inline std::string GetText(const Record206& r, ConfigItemId id)
{
    // The longest text, the location, can fill 80 bytes of the record without a terminator; the
    // zeroed 100 bytes leave room for one.
    char buffer[100] = {};
    GetConfigItemKV4120v206(id, r.data(), buffer, nullptr);
    return buffer;
}
// Gives the address in network byte order, the order of the dotted form. A malformed text yields
// all ones, just like 255.255.255.255.
inline uint32_t Addr(const char* dotted) { return inet_addr(dotted); }

// A device's record: every exported item set to a valid value of its own,
// the unmapped bytes and bits left as the pattern (seed) made them.
inline Record206 DeviceRecord(uint8_t seed = 0x3D, int variant = 0)
{
    Record206 r = PatternRecord(seed);
    // The variants differ in nearly every value, so a round trip from one to the other exposes an
    // item that was not carried. The port formulas below add v itself, and the tests pass 0 or 1.
    int v = variant;
    Set32(r, ITEM_ETH_IPADDR, Addr(v ? "10.1.2.3" : "192.168.10.20"));
    Set32(r, ITEM_ETH_IPMASK, Addr(v ? "255.0.0.0" : "255.255.255.0"));
    Set32(r, ITEM_ETH_GATEWAY, Addr(v ? "10.0.0.254" : "192.168.10.1"));
    Set32(r, ITEM_ETH_DNSSIP, Addr(v ? "10.0.0.53" : "192.168.10.2"));
    Set32(r, ITEM_ETH_FLAG_DHCP, v ? 1 : 0);
    Set32(r, ITEM_ETH_FLAG_FASTRECOVERY, v ? 0 : 1);
    Set32(r, ITEM_ETH_FLAG_HIDE, v ? 1 : 0);
    Set32(r, ITEM_ETH_FLAG_WEB, v ? 0 : 1);
    Set32(r, ITEM_ETH_FLAG_TELNET, v ? 1 : 0);
    SetText(r, ITEM_ETH_TRAPS, v ? "trap.example.net" : "192.168.10.9");
    SetText(r, ITEM_ETH_USERNAME, v ? "operator" : "admin");
    SetText(r, ITEM_ETH_COMMUNITY, v ? "private" : "public");
    SetText(r, ITEM_ETH_NAME, v ? "Yard switch" : "Line 4 cabinet");
    SetText(r, ITEM_ETH_LOCATION, v ? "Depot" : "Hall 3, rack 12, second shelf from the top, left-hand side of the aisle");
    SetText(r, ITEM_ETH_SYSDESCR, v ? "spare" : "Conveyor control network");
    SetText(r, ITEM_ETH_CONTACT, v ? "night shift" : "J. Doe, ext. 4711");
    Set8(r, ITEM_ETH_MIRROR_PORT, v ? 0 : 3);
    Set8(r, ITEM_ETH_TARGET_PORT, v ? 0 : 5);
    Set8(r, ITEM_ETH_MIRROR_DIR, v ? 0 : 2);
    for (int i = 0; i < 8; ++i) {
        Set8(r, ITEM_ETH_PCFG_DISABLE1 + 6 * i, uint8_t((i + v) % 2));
        Set8(r, ITEM_ETH_PCFG_FLAG1 + 6 * i, uint8_t((i + v) % 3));
        // The remainder keeps speeds within 0 to 4, as the import refuses 5. The step of 2 gives
        // each port a different speed in the two variants.
        Set8(r, ITEM_ETH_PCFG_SPEED1 + 6 * i, uint8_t((i + 2 * v) % 5));
        std::string ip = (v ? "10.9.9." : "192.168.10.") + std::to_string(100 + i);
        Set32(r, ITEM_ETH_PCFG_DEVIP1 + i, Addr(ip.c_str()));
        Set8(r, ITEM_ETH_WARN_PFLAG1 + i, uint8_t((i + v) % 8));
        Set32(r, ITEM_ETH_WARN_PLOAD1 + i, uint32_t(10 * i + 5 + v));
        Set32(r, ITEM_ETH_WARN_PLOADTIME1 + i, uint32_t(i + 1 + 100 * v));
        Set8(r, ITEM_ETH_RELAY_PFLAG_LINK1 + i, uint8_t((i + v) % 3));
        // The traffic flag is bit 0x04 of the byte that also holds the two link bits, so "on" is
        // passed as 4, not 1.
        Set8(r, ITEM_ETH_RELAY_PFLAG_TRAF1 + i, uint8_t((i + v) % 2 ? 4 : 0));
        Set32(r, ITEM_ETH_RELAY_PLOAD1 + i, uint32_t(90 - 10 * i - v));
        Set32(r, ITEM_ETH_RELAY_PLOADTIME1 + i, uint32_t(300 - i - 7 * v));
        Set8(r, ITEM_ETH_SPAN_PORT1_EN + i, uint8_t((i + v) % 2));
        Set8(r, ITEM_ETH_SPAN_PORT1_ID + i, uint8_t(128 + 16 * i - v));
        Set16(r, ITEM_ETH_SPAN_PATH1_COST + i, uint16_t(19 + 100 * i + v));
    }
    SetText(r, ITEM_ETH_WARN_SMTPSrv, v ? "10.0.0.25" : "mail.example.com");
    SetText(r, ITEM_ETH_WARN_SMTP_UNAME, v ? "alerts" : "switch-alerts@example.com");
    SetText(r, ITEM_ETH_WARN_SMTP_PASSWD, v ? "x" : "s3cret pass");
    SetText(r, ITEM_ETH_WARN_TO1, v ? "a@example.net" : "ops@example.com");
    // Empty in one variant and filled in the other, so an import must also clear an address that
    // the target record holds.
    SetText(r, ITEM_ETH_WARN_TO2, v ? "b@example.net" : "");
    SetText(r, ITEM_ETH_WARN_TO3, v ? "" : "noc@example.com");
    SetText(r, ITEM_ETH_WARN_TO4, v ? "d@example.net" : "");
    Set32(r, ITEM_ETH_WARN_SFLAG, v ? 0x41 : 0x3F);
    // The three flags share one byte, and each takes its value as a bit in place: 0x01, 0x10 and
    // 0x40.
    Set32(r, ITEM_ETH_RELAY_SFLAG_NORMAL, v ? 0 : 0x01);
    Set32(r, ITEM_ETH_RELAY_SFLAG_POWER1, v ? 0x10 : 0);
    Set32(r, ITEM_ETH_RELAY_SFLAG_POWER2, 0x40);
    Set16(r, ITEM_ETH_SPAN_HELLO_TIME, uint16_t(v ? 1 : 2));
    Set16(r, ITEM_ETH_SPAN_MAX_AGE, uint16_t(v ? 6 : 20));
    Set16(r, ITEM_ETH_SPAN_FD_DELAY, uint16_t(v ? 30 : 15));
    Set16(r, ITEM_ETH_SPAN_BRIDGE_ID, uint16_t(v ? 4096 : 32768));
    // IEEE 802.1D in use; the ORV-ring bit is set but has no effect without the ring.
    Set32(r, ITEM_REDUNDANCY_WORD, v ? 0x00000040 : 0x00010020);
    return r;
}
