// The writer of the ORV-570 text file export, shared by its two halves: item
// values read through GetConfigItem570At, port names, banners and port masks.
#pragma once
#include <initializer_list>
#include <string>

#include "config/ConfigStream.h"
#include "config/ValueParse.h"
#include "config/orv570/Config570.h"
#include "config/orv570/Ports570.h"
#include "device/ServerInfo.h"

namespace export570 {

inline constexpr const char* kExampleMailServer = "mail.example.com";
inline constexpr const char* kHashes51 = "###################################################\n";
inline constexpr const char* kPortHelp =
    "# \t--> 1-1,1-2,1-3,....,G-1,G-2 : Port 1-1,Port 1-2,...Port G-1,Port G-2\n"
    "# \t--> Trk1,Trk2,Trk3,Trk4 : Trk 1,Trk 2,Trk 3,Trk 4\n";

class Writer {
public:
    Writer(ConfigStream& s, const ServerInfo& server, const uint8_t* record)
        : s_(s), server_(server), r_(record) {}

    // fallback: the value when the item gives none (within the item's width).
    uint32_t num(ConfigItemId id, int index = 0, uint32_t fallback = 0) const
    {
        uint32_t v = fallback;
        GetConfigItem570At(id, index, r_, &v);
        return v;
    }
    int n(ConfigItemId id, int index = 0) const { return int(num(id, index)); }
    std::string text(ConfigItemId id, int index = 0) const
    {
        char buf[330] = {};
        GetConfigItem570At(id, index, r_, buf);
        return buf;
    }
    const char* t(ConfigItemId id, int index = 0)
    {
        held_ = text(id, index);
        return held_.c_str();
    }
    // The name of a port field that stores index + 1 (0 prints as G-4).
    std::string port(ConfigItemId id) const { return PortName570(int(num(id)) - 1); }
    std::string address(ConfigItemId id) const { return FormatAddress(num(id)); }

    void w(const char* text) { s_.Write(text); }
    template <typename... A>
    void f(const char* format, A... args) { s_.Printf(format, args...); }

    void banner(std::initializer_list<const char*> titles, bool leadingNewline = true)
    {
        if (leadingNewline)
            w("\n");
        w(kHashes51);
        for (const char* title : titles) {
            w(title);
            w("\n");
        }
        w(kHashes51);
    }

    bool exported(int port) const { return server_.portMaskExport & (1u << port); }
    bool fitted(int port) const { return server_.moduleType[port / 4] != 0; }

    const uint8_t* record() const { return r_; }

private:
    ConfigStream& s_;
    const ServerInfo& server_;
    const uint8_t* r_;
    std::string held_;
};

void WriteRedundancyToMirror(Writer& o);

}  // namespace export570
