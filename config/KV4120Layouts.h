// The parts of the KV4120 record layouts that every firmware generation shares,
// as constexpr builders of field tables (KV4120Fields.h). A row's table is built
// once at compile time from these and its own fields, then checked with
// FieldsFitRecord.
#pragma once
#include <array>
#include <span>

#include "config/KV4120Fields.h"

template <size_t Capacity>
struct ConfigFieldList {
    std::array<ConfigField, Capacity> items{};
    size_t count = 0;

    constexpr void add(int32_t id, FieldKind kind, int offset, int size, uint32_t mask = 0,
                       bool getOnly = false)
    {
        items[count++] = ConfigField{id, kind, uint16_t(offset), uint16_t(size), mask, getOnly};
    }
    constexpr std::span<const ConfigField> view() const { return {items.data(), count}; }
};

// Bytes 0 to 363: header words, addresses, the flag word, the SNMP and identity
// texts but the location, mirroring and the eight port blocks.
template <size_t C>
constexpr void AddKV4120BaseFields(ConfigFieldList<C>& l)
{
    l.add(1, FieldKind::Le32, 0, 4);
    l.add(2, FieldKind::Le16, 4, 2);
    l.add(3, FieldKind::Le16, 6, 2);
    l.add(4, FieldKind::Net32, 8, 4);
    l.add(5, FieldKind::Net32, 12, 4);
    l.add(6, FieldKind::Net32, 16, 4);
    l.add(7, FieldKind::Flag32, 20, 4, 0x01);    // DHCP
    l.add(8, FieldKind::Flag32, 20, 4, 0x02);    // Line-Swap fast recovery
    l.add(112, FieldKind::Flag32, 20, 4, 0x04);  // web picture
    l.add(20, FieldKind::Flag32, 20, 4, 0x08);   // web configuration off
    l.add(21, FieldKind::Flag32, 20, 4, 0x10);   // telnet console off
    l.add(9, FieldKind::Net32, 24, 4);
    l.add(10, FieldKind::Net32, 28, 4);
    l.add(12, FieldKind::Text30, 32, 31);   // trap server
    l.add(13, FieldKind::Blank16, 72, 16);  // user name
    l.add(14, FieldKind::Blank16, 88, 16);
    l.add(15, FieldKind::Text30, 104, 31);  // community
    l.add(16, FieldKind::Name30, 136, 32);  // device name
    l.add(18, FieldKind::Text30, 216, 31);  // description
    l.add(19, FieldKind::Text30, 256, 31);  // contact
    l.add(22, FieldKind::U8, 296, 1);
    l.add(23, FieldKind::U8, 297, 1);
    l.add(24, FieldKind::U8, 298, 1);
    for (int n = 1; n <= 8; ++n) {
        int block = 300 + 8 * (n - 1);
        l.add(26 + 6 * (n - 1), FieldKind::U8, block, 1);       // disabled
        l.add(27 + 6 * (n - 1), FieldKind::Nibble8, block + 1, 1);  // cable type
        l.add(28 + 6 * (n - 1), FieldKind::U8, block + 2, 1);   // speed
        l.add(651 + (n - 1), FieldKind::Net32, block + 4, 4);   // device IP
    }
}

// The 30-character location at 176 of the records before firmware 2.0.6.
template <size_t C>
constexpr void AddKV4120OldLocationField(ConfigFieldList<C>& l)
{
    l.add(17, FieldKind::Text30, 176, 31);
}

// Bytes 608 to 655: spanning tree per port and bridge, the redundancy word and
// the two half-words after it.
template <size_t C>
constexpr void AddKV4120SpanningFields(ConfigFieldList<C>& l)
{
    for (int n = 1; n <= 8; ++n) {
        l.add(501 + (n - 1), FieldKind::U8, 608 + (n - 1), 1);
        l.add(551 + (n - 1), FieldKind::U8, 616 + (n - 1), 1);
        l.add(601 + (n - 1), FieldKind::Le16, 624 + 2 * (n - 1), 2);
    }
    l.add(137, FieldKind::Hundredths16, 640, 2);
    l.add(138, FieldKind::Hundredths16, 642, 2);
    l.add(139, FieldKind::Hundredths16, 644, 2);
    l.add(140, FieldKind::Le16, 646, 2);
    l.add(141, FieldKind::Le32, 648, 4);
    l.add(104, FieldKind::Le16, 652, 2);
    l.add(105, FieldKind::Le16, 654, 2);
}

// The e-mail warning block, the same shape wherever it starts: mail server,
// four addresses, server events, port events and the traffic words.
template <size_t C>
constexpr void AddKV4120MailFields(ConfigFieldList<C>& l, int base)
{
    l.add(74, FieldKind::Text30, base, 31);
    for (int k = 0; k < 4; ++k)
        l.add(75 + k, FieldKind::Text30, base + 40 + 40 * k, 31);
    l.add(79, FieldKind::Le32, base + 200, 4);
    for (int n = 1; n <= 8; ++n) {
        l.add(88 + (n - 1), FieldKind::U8, base + 204 + (n - 1), 1);
        l.add(80 + (n - 1), FieldKind::Low16Of32, base + 212 + 4 * (n - 1), 4);
        l.add(142 + (n - 1), FieldKind::High16Of32, base + 212 + 4 * (n - 1), 4);
    }
}

// The SMTP account and password after the mail block of the 1124-byte record.
template <size_t C>
constexpr void AddKV4120SmtpFields(ConfigFieldList<C>& l)
{
    l.add(150, FieldKind::Text45, 900, 46);
    l.add(151, FieldKind::Text45, 946, 46);
}
