// Shared pieces of the KV4120 converter tests: the three rows as converter
// entries (which also proves the signatures fit the table), pattern records and
// small item helpers.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/ConfigStream.h"

#include "config/ConfigConverter.h"
#include "config/KV4120v10.h"
#include "config/KV4120v141.h"
#include "device/ModelCodes.h"

inline constexpr ConfigConverterEntry kRow2 = {IsKV4120Model, 0x01000000, 0x01040000,
    ExportConfigKV4120v10, ImportConfigKV4120v10, GetConfigItemKV4120v10, SetConfigItemKV4120v10,
    ConfigSizeKV4120v10};
inline constexpr ConfigConverterEntry kRow3 = {IsKV4120Model, 0x01040100, 0x01050000,
    ExportConfigKV4120v141, ImportConfigKV4120v141, GetConfigItemKV4120v141, SetConfigItemKV4120v141,
    ConfigSizeKV4120v141};
inline constexpr ConfigConverterEntry kRow4 = {IsKV4120Model, 0x01050100, 0x02000500,
    ExportConfigKV4120v151, ImportConfigKV4120v151, GetConfigItemKV4120v151, SetConfigItemKV4120v151,
    ConfigSizeKV4120v151};

using Record = std::vector<uint8_t>;

// Every byte distinct from its neighbours, none NUL or blank, so a stray write shows.
inline Record PatternRecord(const ConfigConverterEntry& row, uint8_t seed = 0)
{
    Record r(size_t(row.RecordSize()));
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(0x41 + (i * 7 + seed) % 0xB0);
    return r;
}

inline uint32_t Get32(const ConfigConverterEntry& row, const Record& r, ConfigItemId id)
{
    uint32_t v = 0;
    row.GetItem(id, r.data(), &v, nullptr);
    return v;
}

inline void Set32(const ConfigConverterEntry& row, Record& r, ConfigItemId id, uint32_t v)
{
    row.SetItem(id, r.data(), &v, nullptr);
}

inline void SetText(const ConfigConverterEntry& row, Record& r, ConfigItemId id, const char* text)
{
    char buffer[330] = {};  // as wide as the readers' buffer the setters take texts from
    std::strncpy(buffer, text, sizeof buffer - 1);
    row.SetItem(id, r.data(), buffer, nullptr);
}

inline std::string GetText(const ConfigConverterEntry& row, const Record& r, ConfigItemId id)
{
    char buffer[100] = {};
    row.GetItem(id, r.data(), buffer, nullptr);
    return buffer;
}

inline uint32_t Le32At(const Record& r, size_t offset)
{
    return uint32_t(r[offset]) | uint32_t(r[offset + 1]) << 8 | uint32_t(r[offset + 2]) << 16 |
           uint32_t(r[offset + 3]) << 24;
}

inline uint16_t Le16At(const Record& r, size_t offset) { return uint16_t(r[offset] | r[offset + 1] << 8); }

inline uint32_t Ip(const char* dotted)
{
    unsigned a, b, c, d;
    std::sscanf(dotted, "%u.%u.%u.%u", &a, &b, &c, &d);
    uint8_t bytes[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
    uint32_t v;
    std::memcpy(&v, bytes, 4);  // network order in memory
    return v;
}

// A record whose every exported item holds a valid, distinct value; the bytes no
// item reaches keep the pattern. seed varies the values.
inline Record ExampleRecord(const ConfigConverterEntry& row, int seed = 0)
{
    Record r = PatternRecord(row, uint8_t(seed * 13));
    auto set8 = [&](ConfigItemId id, int v) { uint8_t b = uint8_t(v); row.SetItem(id, r.data(), &b, nullptr); };
    auto set16 = [&](ConfigItemId id, int v) { uint16_t h = uint16_t(v); row.SetItem(id, r.data(), &h, nullptr); };
    auto set32 = [&](ConfigItemId id, uint32_t v) { Set32(row, r, id, v); };
    auto text = [&](ConfigItemId id, std::string v) {
        SetText(row, r, id, (seed ? v + "-" + std::to_string(seed) : v).c_str());
    };
    set32(ITEM_ETH_FLAG_DHCP, seed ? 0 : 1);
    set32(ITEM_ETH_IPADDR, Ip(seed ? "10.1.2.3" : "192.168.10.20"));
    set32(ITEM_ETH_IPMASK, Ip(seed ? "255.0.0.0" : "255.255.255.0"));
    set32(ITEM_ETH_GATEWAY, Ip(seed ? "10.0.0.254" : "192.168.10.1"));
    set32(ITEM_ETH_DNSSIP, Ip(seed ? "10.0.0.53" : "192.168.10.2"));
    text(ITEM_ETH_TRAPS, "trap.example.com");
    text(ITEM_ETH_COMMUNITY, "public");
    text(ITEM_ETH_USERNAME, "admin");
    text(ITEM_ETH_NAME, "Hall 3 switch");
    text(ITEM_ETH_LOCATION_OLD, "Hall 3, rack 12");
    text(ITEM_ETH_SYSDESCR, "Line controller");
    text(ITEM_ETH_CONTACT, "ops@example.com");
    set32(ITEM_ETH_FLAG_WEB, seed ? 1 : 0);
    set32(ITEM_ETH_FLAG_TELNET, seed ? 0 : 1);
    set32(ITEM_ETH_FLAG_FASTRECOVERY, seed ? 0 : 1);
    for (int n = 1; n <= 8; ++n) {
        int i = n - 1;
        set8(ITEM_ETH_PCFG_DISABLE1 + 6 * i, (n + seed) % 2);
        set8(ITEM_ETH_PCFG_FLAG1 + 6 * i, (n + seed) % 3);
        set8(ITEM_ETH_PCFG_SPEED1 + 6 * i, (n + seed) % 5);
        set32(ITEM_ETH_PCFG_DEVIP1 + i, n == 1 ? Ip("192.168.10.101") : n == 8 ? Ip("10.0.0.8") : 0);
        set8(ITEM_ETH_WARN_PFLAG1 + i, (n + seed) % 8);
        set32(ITEM_ETH_WARN_PLOAD1 + i, uint32_t(10 * n + seed));
        set32(ITEM_ETH_WARN_PLOADTIME1 + i, uint32_t(5 * n + seed));
        set8(ITEM_ETH_SPAN_PORT1_EN + i, (n + seed) % 2);
        set8(ITEM_ETH_SPAN_PORT1_ID + i, 128 + n + seed);
        set16(ITEM_ETH_SPAN_PATH1_COST + i, 19 * n + seed);
    }
    set8(ITEM_ETH_MIRROR_PORT, 2 + seed);
    set8(ITEM_ETH_TARGET_PORT, 5 + seed);
    set8(ITEM_ETH_MIRROR_DIR, seed ? 0 : 2);
    text(ITEM_ETH_WARN_SMTPSrv, "smtp.example.com");
    for (int k = 0; k < 4; ++k)
        text(ITEM_ETH_WARN_TO1 + k, "alarm" + std::to_string(k + 1) + "@example.com");
    text(ITEM_ETH_WARN_SMTP_UNAME, "alerts");
    text(ITEM_ETH_WARN_SMTP_PASSWD, "pw#1 x");
    set32(ITEM_ETH_WARN_SFLAG, seed ? 0x15 : 0x2A);
    set32(ITEM_REDUNDANCY_WORD, seed ? 0 : 1);
    set16(ITEM_ETH_SPAN_BRIDGE_ID, seed ? 4096 : 32768);
    set16(ITEM_ETH_SPAN_HELLO_TIME, 2 + seed);
    set16(ITEM_ETH_SPAN_MAX_AGE, 20 + seed);
    set16(ITEM_ETH_SPAN_FD_DELAY, 15 + seed);
    return r;
}

inline ServerInfo ExampleServer(uint16_t model, const char* password = "secret pw")
{
    ServerInfo s;
    s.modelCode = model;
    std::strncpy(s.password, password, sizeof s.password - 1);
    return s;
}

inline std::string Export(const ConfigConverterEntry& row, const ServerInfo& server, const Record& r)
{
    ConfigStream out;
    row.ExportText(out, server, r.data());
    return out.contents();
}

// The file's lines without their CR LF ends.
inline std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find("\r\n", start);
        if (end == std::string::npos)
            end = file.size();
        lines.push_back(file.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline bool HasLine(const std::string& file, const std::string& line)
{
    for (const std::string& l : Lines(file))
        if (l == line)
            return true;
    return false;
}
