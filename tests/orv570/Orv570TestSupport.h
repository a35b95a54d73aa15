// A pattern-filled ORV-570 record with every item set to a valid value, the
// device that goes with it, and small helpers shared by the ORV-570 tests.
#pragma once
#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/ConfigStream.h"
#include "config/orv570/Config570.h"
#include "config/orv570/Ports570.h"

namespace orv570test {

// Since 29 is odd, the bytes run through all 256 values before repeating, and neighbours always
// differ: 0x5B, 0x78, 0x95. A byte moved by one place therefore shows. Offsets 256 apart hold the
// same value.
inline std::vector<uint8_t> Pattern(uint8_t seed = 0x5B)
{
    std::vector<uint8_t> r(kConfig570Size);
    for (int i = 0; i < kConfig570Size; ++i)
        r[i] = uint8_t(seed + i * 29);
    return r;
}

// The item setter gets only the address of v, so T must be as wide as what the item reads. That is
// why callers cast: a uint8_t passed to an item that reads four bytes would make it read beyond v.
template <typename T>
void Set(std::vector<uint8_t>& r, ConfigItemId id, T v, int index = 0)
{
    SetConfigItem570(id, r.data(), &v, &index);
}
// Text needs its own helper because Set would hand over the address of the pointer instead of the
// characters.
inline void SetText(std::vector<uint8_t>& r, ConfigItemId id, const char* t, int index = 0)
{
    SetConfigItem570(id, r.data(), t, &index);
}
inline uint32_t Addr(const char* a) { return inet_addr(a); }

inline uint16_t Le16(const std::vector<uint8_t>& r, int at) { return uint16_t(r[at] | (r[at + 1] << 8)); }
// The copy works at any offset, aligned or not. It takes the host's byte order, so it reads
// little-endian values on a little-endian host, while Le16 assembles its bytes and does not depend
// on it.
inline uint32_t Le32(const std::vector<uint8_t>& r, int at)
{
    uint32_t v;
    std::memcpy(&v, &r[at], 4);
    return v;
}

inline ServerInfo Device()
{
    ServerInfo s;
    s.modelCode = 0x0570;
    // The export mask covers all 30 port indexes, the import mask only 0 to 25, which leaves out
    // the four trunks.
    s.portMaskExport = 0x3FFFFFFF;
    s.portMaskImport = 0x03FFFFFF;
    for (int m = 0; m < 8; ++m)
        s.moduleType[m] = 1;
    // This text differs from the SMTP password that ValidRecord stores, so a test can tell which
    // of the two it is looking at.
    std::strcpy(s.protectedText, "smtp-secret");
    return s;
}

// The pattern stays in every reserved byte; the lists are emptied first.
inline std::vector<uint8_t> ValidRecord(uint8_t seed = 0x5B)
{
    std::vector<uint8_t> r = Pattern(seed);
    // These loops must run before the sets below, which fill some of the same tables. On a raw
    // pattern, entries would look used at random.
    for (int k = 0; k < 64; ++k) {
        int head = 0x1694 + 68 * k + 32;
        r[head] = 0;
        // The mask removes the in-use bit and the top four bits of the id, and keeps bits 12 to 14
        // of the word as pattern.
        r[head + 1] &= 0x70;
        std::memset(&r[0x1694 + 68 * k + 36], 0, 30);
        r[0x3D20 + 20 * k] = 0;
        // Here the id's upper part is the low half of the byte; the high half keeps its pattern.
        r[0x3D20 + 20 * k + 1] &= 0xF0;
    }
    // Both address tables have 128 entries of 16 bytes, and the last byte of an entry marks it as
    // used. Clearing that byte is enough to empty it; the rest keeps the pattern.
    for (int k = 0; k < 128; ++k)
        r[0x03A0 + 16 * k + 15] = r[0x2794 + 16 * k + 15] = 0;
    for (int k = 0; k < 32; ++k)
        r[0x4330 + 104 * k + 100] = 0;
    std::memset(vlanTrunkPort570, 0, sizeof vlanTrunkPort570);

    Set(r, ITEM_ETH_IPADDR, Addr("192.168.1.10"));
    Set(r, ITEM_ETH_IPMASK, Addr("255.255.255.0"));
    Set(r, ITEM_ETH_GATEWAY, Addr("192.168.1.1"));
    Set(r, ITEM_ETH_DNSSIP, Addr("8.8.8.8"));
    Set(r, ITEM_ETH_DNSSIP1, uint32_t(0));
    Set(r, ITEM_570_ADDRESS_MODE, uint32_t(0));
    Set(r, ITEM_570_FAST_RECOVERY, uint32_t(1));
    Set(r, ITEM_570_WEB_CONFIG, uint8_t(1));
    Set(r, ITEM_570_TELNET_CONSOLE, uint8_t(0));
    Set(r, ITEM_570_CF_OPERATION, uint8_t(1));
    Set(r, ITEM_570_CF_CONFIG, uint8_t(0));
    Set(r, ITEM_570_CF_FIRMWARE, uint8_t(1));
    Set(r, ITEM_570_RESET_PASSWORD, uint8_t(1));
    SetText(r, ITEM_570_PASSWORD, "user5678", 0);
    SetText(r, ITEM_570_PASSWORD, "admin123", 1);
    SetText(r, ITEM_ETH_NAME, "Switch-A");
    SetText(r, ITEM_ETH_LOCATION, "Hall 3, rack 12");
    SetText(r, ITEM_ETH_SYSDESCR, "Ring node");
    SetText(r, ITEM_ETH_CONTACT, "ops");
    Set(r, ITEM_GRANTIP_INUSED, uint32_t(1));
    for (int k = 0; k < 10; ++k) {
        Set(r, ITEM_570_ACCESS_IP, k == 0 ? Addr("192.168.1.0") : 0u, k);
        Set(r, ITEM_570_ACCESS_MASK, k == 0 ? Addr("255.255.255.0") : 0u, k);
    }
    // Most values depend on the port index, so an item that lands on the wrong port is likely to
    // differ. The remainders keep them in range: the STP priority goes from 0 to 16 * 15 = 240 and
    // still fits a byte.
    for (int i = 0; i < 30; ++i) {
        Set(r, ITEM_570_PORT_ENABLE, uint32_t(i == 5 ? 0 : 1), i);
        Set(r, ITEM_570_PORT_SPEED, uint32_t(i % 6), i);
        Set(r, ITEM_570_PORT_FDX, uint32_t(i % 2), i);
        Set(r, ITEM_570_PORT_MDI, uint32_t(i % 3), i);
        Set(r, ITEM_570_TRUNK_TYPE, uint32_t(0), i);
        // Ports 8 and 9, named 3-1 and 3-2, form group 1.
        Set(r, ITEM_570_TRUNK_GROUP, uint8_t(i == 8 || i == 9 ? 1 : 0), i);
        Set(r, ITEM_570_STP_ENABLE, uint8_t(i % 2), i);
        Set(r, ITEM_570_STP_PRIORITY, uint8_t(16 * (i % 16)), i);
        Set(r, ITEM_570_STP_COST, uint32_t(1000 + i), i);
        Set(r, ITEM_570_INSPECT_COS, uint8_t(i % 2), i);
        Set(r, ITEM_570_PORT_PRIORITY, uint8_t(i % 8), i);
        // Port 2 is the exception here: access value 0 and PVID 10, and it is also the port that
        // gets the VLAN id lists below.
        Set(r, ITEM_570_VLAN_ACCESS, uint16_t(i == 2 ? 0 : 1), i);
        Set(r, ITEM_570_VLAN_PVID, uint16_t(i == 2 ? 10 : 1), i);
        Set(r, ITEM_570_GMRP_ENABLE, uint8_t(i % 2), i);
        Set(r, ITEM_570_MULTICAST_MODE, uint8_t(1 + i % 3), i);
        Set(r, ITEM_570_MAIL_PORT_EVENTS, uint8_t(i % 8), i);
        Set(r, ITEM_570_MAIL_THRESHOLD, uint32_t(80), i);
        Set(r, ITEM_570_MAIL_DURATION, uint32_t(60), i);
        Set(r, ITEM_570_DEVICE_IP, i == 0 ? Addr("192.168.1.100") : 0u, i);
        // The rate limit and the 802.1X port enable take no trunk index, so this block stops at
        // the last port before the trunks.
        if (i < 26) {
            Set(r, ITEM_570_RATE_LIMIT, uint8_t(i % 10), i);
            Set(r, ITEM_570_DOT1X_PORT_ENABLE, uint8_t(i % 2), i);
            Set(r, ITEM_570_RELAY_PORT_LINK, uint8_t(i % 5), i);
            Set(r, ITEM_570_RELAY_PORT_TRAFFIC, uint8_t(i % 3), i);
            Set(r, ITEM_570_RELAY_THRESHOLD, uint32_t(50), i);
            Set(r, ITEM_570_RELAY_DURATION, uint32_t(10), i);
        }
    }
    // The flag is raised for port 2 just while its two id lists are set. It is global and not part
    // of the record, so it goes back to 0 or a later test would start with it.
    vlanTrunkPort570[2] = 1;
    SetText(r, ITEM_570_FIXED_VIDS, "30,20", 2);
    SetText(r, ITEM_570_FORBIDDEN_VIDS, "40", 2);
    vlanTrunkPort570[2] = 0;
    Set(r, ITEM_VLAN_SYS_VID, uint16_t(1));
    Set(r, ITEM_SNMP_VERSION, uint8_t(0));
    SetText(r, ITEM_570_READ_COMMUNITY, "public");
    SetText(r, ITEM_570_WRITE_COMMUNITY, "private");
    Set(r, ITEM_570_ADMIN_AUTH_TYPE, uint8_t(1));
    Set(r, ITEM_SNMP_V3AADEE, uint8_t(1));
    SetText(r, ITEM_570_ADMIN_ENCRYPT_KEY, "adminkey1");
    Set(r, ITEM_570_USER_AUTH_TYPE, uint8_t(0));
    Set(r, ITEM_SNMP_V3UADEE, uint8_t(0));
    SetText(r, ITEM_570_USER_ENCRYPT_KEY, "");
    SetText(r, ITEM_570_TRAP_SERVER, "192.168.1.5");
    SetText(r, ITEM_570_TRAP_COMMUNITY, "traps");
    Set(r, ITEM_ETH_DTIME_TZONE, uint8_t(49));
    SetText(r, ITEM_ETH_DTIME_SRV1, "pool.ntp.org");
    SetText(r, ITEM_ETH_DTIME_SRV2, "");
    Set(r, ITEM_ETH_DTIME_PERIOD, uint32_t(3600));
    Set(r, ITEM_ETH_REDUN_PROTOCOL, uint32_t(1));
    Set(r, ITEM_ETH_REDUN_MASTER, uint32_t(1));
    Set(r, ITEM_ETH_REDUN_PORT1, uint8_t(1));
    Set(r, ITEM_ETH_REDUN_PORT2, uint8_t(2));
    Set(r, ITEM_570_COUPLING, uint8_t(1));
    Set(r, ITEM_570_COUPLING_PORT, uint8_t(3));
    Set(r, ITEM_570_CONTROL_PORT, uint8_t(4));
    Set(r, ITEM_570_BRIDGE_PRIORITY, uint16_t(32768));
    Set(r, ITEM_ETH_SPAN_HELLO_TIME, uint16_t(2));
    Set(r, ITEM_ETH_SPAN_MAX_AGE, uint16_t(20));
    Set(r, ITEM_ETH_SPAN_FD_DELAY, uint16_t(15));
    Set(r, ITEM_QOS_SCHEDULE, uint8_t(1));
    for (int g = 0; g < 5; ++g)
        Set(r, ITEM_570_INSPECT_TOS_GROUP, uint8_t(g % 2 == 0), g);
    for (int c = 0; c < 8; ++c)
        Set(r, ITEM_570_COS_MAP, uint8_t(c / 2), c);
    for (int t = 0; t < 64; ++t)
        Set(r, ITEM_570_TOS_MAP, uint8_t(t % 8), t);
    Set(r, ITEM_IGMPSNOOP_ENABLE, uint8_t(1));
    Set(r, ITEM_570_IGMP_QUERY_PERIOD, uint16_t(125));
    // The IGMP and address tables have no item among those in Footprint, so their entries are
    // written byte by byte, after the loops above have emptied them.
    r[0x3D20] = 23;                  // IGMP entry 0: VLAN 23, snooping on
    r[0x3D21] = (r[0x3D21] & 0x80) | 0x50;
    std::memcpy(&r[0x3D24], "\x12\0\0\0", 4);  // router ports 1-2 and 2-1
    const uint8_t mmac[6] = {0x01, 0x00, 0x5E, 0x01, 0x02, 0x03};
    std::memcpy(&r[0x2794 + 2], mmac, 6);
    // This field is a port mask: 0x05 is bits 0 and 2.
    std::memcpy(&r[0x2794 + 8], "\x05\0\0\0", 4);  // 1-1 and 1-3
    r[0x2794 + 15] = 1;
    const uint8_t umac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(&r[0x03A0 + 2], umac, 6);
    // The unicast entry holds a port index, not a mask: 4 is port 2-1, where a mask of 4 would
    // have meant 1-3.
    std::memcpy(&r[0x03A0 + 8], "\x04\0\0\0", 4);  // 2-1
    r[0x03A0 + 15] = 1;
    Set(r, ITEM_570_STORM_PROTECTION, uint8_t(1));
    Set(r, ITEM_570_STORM_MULTICAST, uint8_t(0));
    Set(r, ITEM_570_DOT1X_DATABASE, uint8_t(3));
    SetText(r, ITEM_570_RADIUS_SERVER, "10.0.0.9");
    Set(r, ITEM_570_RADIUS_PORT, uint16_t(1812));
    SetText(r, ITEM_570_RADIUS_KEY, "radkey");
    Set(r, ITEM_570_DOT1X_REAUTH, uint8_t(1));
    Set(r, ITEM_570_DOT1X_REAUTH_PERIOD, uint16_t(3600));
    SetText(r, ITEM_570_DOT1X_USER, "alice", 0);
    SetText(r, ITEM_570_DOT1X_PASSWORD, "pw-alice", 0);
    SetText(r, ITEM_570_DOT1X_DESCRIPTION, "first user", 0);
    SetText(r, ITEM_570_DOT1X_USER, "bob", 1);
    SetText(r, ITEM_570_DOT1X_PASSWORD, "pw-bob", 1);
    SetText(r, ITEM_570_DOT1X_DESCRIPTION, "", 1);
    SetText(r, ITEM_ETH_WARN_SMTPSrv, "mail.example.com");
    SetText(r, ITEM_ETH_WARN_SMTP_UNAME, "account");
    SetText(r, ITEM_ETH_WARN_SMTP_PASSWD, "stale");
    // The two empty strings are set as well, so that the last two address fields hold empty text
    // and not the pattern.
    const char* const mails[] = {"a@example.com", "b@example.com", "", ""};
    for (int k = 0; k < 4; ++k)
        SetText(r, ITEM_570_MAIL_ADDRESS, mails[k], k);
    Set(r, ITEM_ETH_WARN_SFLAG, uint32_t(0x0013));
    Set(r, ITEM_570_RELAY1_OVERRIDE, uint8_t(1));
    Set(r, ITEM_570_RELAY2_OVERRIDE, uint8_t(0));
    const uint8_t events[6] = {1, 2, 1, 2, 0, 0};
    // The six relay event ids follow each other, so k selects the item. Their values run from 0 to
    // 2 and share two words of the record, so each set must keep the bits of those before it.
    for (int k = 0; k < 6; ++k)
        Set(r, ITEM_570_RELAY_POWER1 + k, events[k]);
    Set(r, ITEM_ETH_MIRROR_PORT, uint8_t(5));
    Set(r, ITEM_ETH_TARGET_PORT, uint8_t(6));
    Set(r, ITEM_ETH_MIRROR_DIR, uint8_t(2));
    return r;
}

inline std::string Export(const std::vector<uint8_t>& r, const ServerInfo& s = Device())
{
    ConfigStream out;
    ExportConfig570(out, s, r.data());
    return out.contents();
}

// The record is changed in place and the import's result is returned. The device is taken by
// value, so the caller's copy stays as it is, and the mask of changed groups is dropped.
inline uint32_t Import(std::vector<uint8_t>& r, const std::string& text, ServerInfo s = Device())
{
    ConfigStream in(text);
    ChangedGroupMask mask{};
    return ImportConfig570(s, r.data(), in, mask);
}

}  // namespace orv570test
