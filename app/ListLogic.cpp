#include "app/ListLogic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/DisplayText.h"

namespace {
uint32_t HostOrder(uint32_t networkOrder)
{
    const auto* b = reinterpret_cast<const uint8_t*>(&networkOrder);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// Texts in the record are NUL-terminated within their capacity; this also holds
// when a device filled a field to the brim.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <size_t N>
int CompareField(const char (&a)[N], const char (&b)[N])
{
    return std::strncmp(a, b, N);
}
}  // namespace

std::string FormatSerial(uint16_t serialNumber)
{
    char text[8];
    std::snprintf(text, sizeof text, "%05u", unsigned(serialNumber));
    return text;
}

std::string FormatFirmware(uint32_t firmwareVersion)
{
    unsigned a = firmwareVersion >> 24, b = (firmwareVersion >> 16) & 0xFF,
             c = (firmwareVersion >> 8) & 0xFF;
    char text[16];
    if (c != 0 && c != 0x30)
        std::snprintf(text, sizeof text, "%X.%X.%X", a, b, c);
    else
        std::snprintf(text, sizeof text, "%X.%X", a, b);
    return text;
}

std::string StatusText(const ServerInfo& server)
{
    std::string text;
    if (server.flags & kServerFlagLocked)
        text = server.password[0] ? "Unlocked" : "Locked";
    if (server.flags & kServerFlagInaccessible)
        text += " Inaccessible";
    return text;
}

std::vector<std::string> StatusTexts()
{
    std::vector<std::string> texts;
    for (unsigned flags = 0; flags <= (kServerFlagLocked | kServerFlagInaccessible); ++flags)
        for (const char* password : {"", "x"}) {
            ServerInfo server;
            server.flags = decltype(server.flags)(flags);
            std::strncpy(server.password, password, sizeof server.password - 1);
            texts.push_back(StatusText(server));
        }
    return texts;
}

std::string CellText(const ServerInfo& server, int column)
{
    switch (column) {
    case kColumnModel: return FieldText(server.modelName);
    case kColumnIpAddress: return FormatAddress(server.ipAddress);
    case kColumnMacAddress: return FormatMac(server.mac);
    case kColumnStatus: return StatusText(server);
    case kColumnName: return FieldText(server.serverName);
    case kColumnLocation: return FieldText(server.location);
    default: return {};
    }
}

bool IsNamedVideoServer(const ServerInfo& server)
{
    return FieldText(server.modelName).find("Kamio") != std::string::npos;
}

bool SortKeyLess(const ServerInfo& a, const ServerInfo& b, int column)
{
    switch (column) {
    case kColumnModel: return CompareField(a.modelName, b.modelName) < 0;
    case kColumnIpAddress: return HostOrder(a.ipAddress) < HostOrder(b.ipAddress);
    case kColumnMacAddress: return std::memcmp(a.mac, b.mac, sizeof a.mac) < 0;
    case kColumnStatus: return a.flags < b.flags;
    case kColumnName: return CompareField(a.serverName, b.serverName) < 0;
    case kColumnLocation: return CompareField(a.location, b.location) < 0;
    default: return false;
    }
}

void SortServerList(std::vector<ServerInfo>& list, int column, bool descending)
{
    if (descending)
        std::sort(list.begin(), list.end(),
                  [column](const ServerInfo& a, const ServerInfo& b) { return SortKeyLess(b, a, column); });
    else
        std::sort(list.begin(), list.end(),
                  [column](const ServerInfo& a, const ServerInfo& b) { return SortKeyLess(a, b, column); });
}

std::string CannotConnectText(const ServerInfo& server)
{
    return "Can not connect to the device !\n Model : " + DisplayText(FieldText(server.modelName)) +
           "\n Mac : " + FormatMac(server.mac);
}

std::string SearchStatusText(int count, uint32_t countdownMs)
{
    char text[64];
    std::snprintf(text, sizeof text, "Total Count = %d, timeout = %dsec\n", count,
                  int(countdownMs / 1000));
    return text;
}
