// Shared pieces of the ORV-350/LTS 0.9 converter tests: pattern records, item
// helpers, and export and import through converter row 0.
#pragma once
#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/ConfigConverterTable.h"
#include "config/orv350/Config350v09.h"

using Record = std::vector<uint8_t>;

inline const ConfigConverterEntry& Row0() { return ConfigConverterTable[0]; }

// Every byte differs from its neighbours and none is NUL, so a stray write shows.
inline Record PatternRecord(uint8_t seed = 0)
{
    Record r(kConfig350v09Size);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(0x5B + i * 29 + seed * 7) | 0x01;
    return r;
}

inline uint32_t Get32(const Record& r, ConfigItemId id)
{
    uint32_t v = 0;
    GetConfigItem350v09(id, r.data(), &v, nullptr);
    return v;
}

inline void Set32(Record& r, ConfigItemId id, uint32_t v) { SetConfigItem350v09(id, r.data(), &v, nullptr); }

inline void SetText(Record& r, ConfigItemId id, const std::string& text)
{
    char buffer[330] = {};  // as wide as the readers' buffer the setters take texts from
    std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
    SetConfigItem350v09(id, r.data(), buffer, nullptr);
}

inline std::string GetText(const Record& r, ConfigItemId id)
{
    char buffer[400] = {};
    GetConfigItem350v09(id, r.data(), buffer, nullptr);
    return buffer;
}

inline uint16_t Le16(const Record& r, int off) { return uint16_t(r[off] | r[off + 1] << 8); }
inline uint32_t Le32(const Record& r, int off)
{
    return uint32_t(r[off]) | uint32_t(r[off + 1]) << 8 | uint32_t(r[off + 2]) << 16 | uint32_t(r[off + 3]) << 24;
}
inline void PutLe16(Record& r, int off, uint16_t v)
{
    r[off] = uint8_t(v);
    r[off + 1] = uint8_t(v >> 8);
}
inline void PutLe32(Record& r, int off, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        r[off + i] = uint8_t(v >> (8 * i));
}
inline uint32_t Addr(const char* text) { return inet_addr(text); }

inline ServerInfo Server(uint16_t model, const char* protectedText = "")
{
    ServerInfo s;
    s.modelCode = model;
    std::strncpy(s.protectedText, protectedText, sizeof s.protectedText - 1);
    return s;
}

// The file as written, with the line ends turned back into LF.
inline std::string Export(const ServerInfo& server, const Record& r)
{
    ConfigStream out;
    Row0().ExportText(out, server, r.data());
    std::string text;
    for (char c : out.contents())
        if (c != '\r')
            text += c;
    return text;
}

// file is read as a whole file: the end line follows it.
inline uint32_t Import(Record& r, const std::string& file, uint16_t model = 0x0C08)
{
    ServerInfo server = Server(model);
    ConfigStream in(file + "\n# ----------End of File----------\n");
    ChangedGroupMask mask;
    return Row0().ImportText(server, r.data(), in, mask);
}

// VLAN table entry i: its word and members.
inline int VlanEntry(int i) { return 5452 + 40 * i; }

// A record as a configured switch would send it: reserved bytes and free table
// entries keep the pattern, every setting has a plain value.
inline Record ExampleRecord()
{
    Record r = PatternRecord(3);
    ClearConfigTables350v09(r.data());
    SetText(r, 16, "Plant-A Switch 07");
    SetText(r, 187, "Hall 3, rack 12");
    SetText(r, 18, "ORV line switch");
    SetText(r, 19, "noc@example.com");
    Set32(r, 447, 1);
    Set32(r, 448, 0);
    SetText(r, 189, "user123");
    Set32(r, 190, 1);
    for (int i = 0; i < 10; ++i) {
        Set32(r, 191 + i, 0);
        Set32(r, 307 + i, 0);
    }
    Set32(r, 191, Addr("192.168.127.253"));
    Set32(r, 307, Addr("255.255.255.0"));
    Set32(r, 192, Addr("10.1.0.0"));
    Set32(r, 308, Addr("255.255.0.0"));
    for (int p = 0; p < 8; ++p) {
        Set32(r, 26 + 6 * p, p == 1 ? 0 : 1);
        Set32(r, 27 + 6 * p, uint32_t(p % 3));
        Set32(r, 28 + 6 * p, uint32_t(p % 5));
        Set32(r, 29 + 6 * p, uint32_t(p % 2));
    }
    Set32(r, 446, 0);
    Set32(r, 4, Addr("192.168.127.254"));
    Set32(r, 5, Addr("255.255.255.0"));
    Set32(r, 6, 0);
    Set32(r, 9, 0xFFFFFFFF);
    Set32(r, 10, Addr("8.8.4.4"));
    SetText(r, 12, "traps.example.com");
    SetText(r, 15, "public");
    Set32(r, 207, 49);
    SetText(r, 208, "pool.ntp.org");
    SetText(r, 209, "");
    Set32(r, 206, 600);
    Set32(r, 141, 1);
    Set32(r, 442, 1);
    Set32(r, 384, 1);
    Set32(r, 385, 2);
    Set32(r, 383, 0);
    Set32(r, 386, 3);
    Set32(r, 387, 4);
    Set32(r, 140, 8);
    Set32(r, 137, 2);
    Set32(r, 138, 20);
    Set32(r, 139, 15);
    for (int p = 0; p < 8; ++p) {
        Set32(r, 501 + p, p < 6 ? 1 : 0);
        Set32(r, 551 + p, uint32_t(2 * p + 1));
        Set32(r, 601 + p, 200000 + uint32_t(p));
    }
    Set32(r, 210, 0);
    for (int p = 0; p < 8; ++p) {
        Set32(r, 392 + p, 1);
        Set32(r, 211 + p, p == 0 ? 1 : 0);
        Set32(r, 219 + p, uint32_t(p % 4));
        Set32(r, 227 + p, uint32_t(p / 2));
    }
    for (int k = 0; k < 64; ++k) {
        int id = k < 8 ? 235 + k : k < 35 ? 317 + (k - 8) : 345 + (k - 35);
        Set32(r, id, uint32_t((k + k / 4) % 4));
    }
    Set32(r, 445, 1);
    for (int p = 0; p < 8; ++p) {
        Set32(r, 400 + 4 * p, p < 6 ? 1 : 0);
        Set32(r, 401 + 4 * p, p < 6 ? 1 : 100);
    }
    SetText(r, 426, "10,20");
    SetText(r, 427, "30");
    SetText(r, 430, "20,1048");
    // IGMP entries come from the device: two with a VLAN, the rest without.
    for (int i = 0; i < 64; ++i)
        PutLe16(r, 7988 + 8 * i, uint16_t(Le16(r, 7988 + 8 * i) & 0x9000));
    PutLe16(r, 7988, uint16_t(Le16(r, 7988) | 0x4000 | 1));
    r[7990] = 0;
    PutLe16(r, 7996, uint16_t(Le16(r, 7996) | 0x6000 | 23));
    r[7998] = 0x90;
    Set32(r, 441, 1);
    Set32(r, 440, 125);
    const uint8_t group1[6] = {0x01, 0x00, 0x5E, 0x00, 0x00, 0x01}, group2[6] = {0x01, 0x5A, 0xC3, 0x01, 0x02, 0x03};
    r[844] = 1;
    r[845] = 0x85;
    std::memcpy(&r[846], group1, 6);
    r[860] = 1;
    r[861] = 0;
    std::memcpy(&r[862], group2, 6);
    const char* rates[8] = {"NL", "128K", "256K", "512K", "1M", "2M", "4M", "8M"};
    for (int p = 0; p < 8; ++p) {
        std::string ingress = std::to_string(p % 4) + " " + rates[7 - p] + " " + std::to_string(p & 1) + " " +
                              std::to_string((p >> 1) & 1) + " " + std::to_string((p >> 2) & 1);
        SetText(r, 251 + p, ingress);
        SetText(r, 283 + p, rates[p]);
        Set32(r, 243 + p, uint32_t(p % 2));
    }
    const uint8_t host1[6] = {0x00, 0x5A, 0xC3, 0x01, 0x02, 0x03}, host2[6] = {0x00, 0x11, 0x22, 0xAB, 0xCD, 0xEF};
    r[1868] = 1;
    r[1869] = 0;
    std::memcpy(&r[1870], host1, 6);
    r[1876] = 3;
    r[1868 + 60] = 1;
    r[1869 + 60] = 7;
    std::memcpy(&r[1870 + 60], host2, 6);
    r[1876 + 60] = 1;
    SetText(r, 74, "mail.example.com");
    SetText(r, 150, "vopix");
    SetText(r, 151, "record-secret");
    SetText(r, 75, "ops@example.com");
    for (int k = 1; k < 4; ++k)
        SetText(r, 75 + k, "");
    Set32(r, 79, 0x13);
    for (int p = 0; p < 8; ++p) {
        Set32(r, 88 + p, uint32_t(p));
        Set32(r, 80 + p, 80 + uint32_t(p));
        Set32(r, 142 + p, 10 + uint32_t(p));
    }
    Set32(r, 438, 1);
    Set32(r, 439, 0);
    Set32(r, 153, 1);
    Set32(r, 154, 2);
    Set32(r, 434, 0);
    Set32(r, 435, 1);
    Set32(r, 436, 2);
    Set32(r, 437, 0);
    for (int p = 0; p < 8; ++p) {
        Set32(r, 155 + p, uint32_t(p % 5));
        Set32(r, 163 + p, uint32_t(p % 3));
        Set32(r, 171 + p, 90 + uint32_t(p));
        Set32(r, 179 + p, 5 + uint32_t(p));
    }
    Set32(r, 8, 1);
    for (int p = 0; p < 8; ++p)
        Set32(r, 651 + p, 0);
    Set32(r, 651, Addr("192.168.127.101"));
    Set32(r, 653, 0xFFFFFFFF);
    Set32(r, 22, 1);
    Set32(r, 23, 2);
    Set32(r, 24, 2);
    return r;
}
