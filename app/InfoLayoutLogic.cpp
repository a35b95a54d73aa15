#include "app/InfoLayoutLogic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/ListLogic.h"
#include "device/ModelCodes.h"

namespace {
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// TAB ends a cell, LF ends a line; what follows the last LF is not drawn.
void LayoutInfoText(const ServerInfo& server, int h, const TextExtentFn& extent, InfoLayout& out)
{
    const std::string text = FieldText(server.infoText);
    int x = 0, y = 0;
    size_t s = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\t' && text[i] != '\n')
            continue;
        std::string segment = text.substr(s, std::min(i - s, kInfoSegmentMax));
        if (text[i] == '\t') {
            out.items.push_back({x, y, segment});
            x += kInfoValueColumn;
        } else {
            int right = x + extent(segment);
            out.items.push_back({x, y, std::move(segment)});
            if (right > out.width)
                out.width = right;
            y += h;
            x = 0;
        }
        s = i + 1;
    }
    out.height = y;
}

struct SwitchLayout {
    int h;
    const TextExtentFn& extent;
    InfoLayout& out;
    int y = 0;

    void Value(const char* label, const std::string& value)
    {
        out.items.push_back({0, y, label});
        out.items.push_back({kInfoValueColumn, y, value});
        Widen(kInfoValueColumn + extent(value));
        y += h;
    }
    void Line(const std::string& text, bool heading)
    {
        out.items.push_back({0, y, text, heading});
        Widen(extent(text));
        y += h;
    }
    void Widen(int right)
    {
        if (right > out.width)
            out.width = right;
    }
};

std::string PortText(int slot)
{
    if (slot == 6)
        return "G-1";
    if (slot == 7)
        return "G-2";
    int n = slot + 1;
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d,%d-%d,%d-%d,%d-%d", n, 1, n, 2, n, 3, n, 4);
    return text;
}

void LayoutSwitch(const ServerInfo& server, int h, const TextExtentFn& extent, InfoLayout& out)
{
    SwitchLayout l{h, extent, out};
    l.Value("Model", FieldText(server.modelName));
    l.Value("Name", FieldText(server.serverName));
    l.Value("IP Address", FormatAddress(server.ipAddress));
    l.Value("Netmask", FormatAddress(server.netmask));
    l.Value("Gateway", FormatAddress(server.gateway));
    l.Value("MAC Address", FormatMac(server.mac));
    l.Value("Serial No", FormatSerial(server.serialNumber));
    l.Value("Firmware Ver.", FormatFirmware(server.firmwareVersion));
    if (IsOrv570Model(server.modelCode)) {
        l.Line(std::string(46, '-'), false);
        l.Line("Module Information", true);
        for (int i = 0; i < 8; ++i) {
            if (server.moduleType[i] != 1)
                continue;
            l.Value("Module", FieldText(server.moduleName[i]));
            l.Value("Port", PortText(i));
            l.Value("Description", FieldText(server.moduleText[i]));
            l.y += h;
        }
    }
    out.height = l.y;
}
}  // namespace

InfoLayout LayoutServerInfo(const ServerInfo& server, int lineHeight, const TextExtentFn& extent)
{
    InfoLayout out;
    if (server.kind == kServerKindVideoServer)
        LayoutInfoText(server, lineHeight, extent, out);
    else
        LayoutSwitch(server, lineHeight, extent, out);
    return out;
}
