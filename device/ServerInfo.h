// The record of one found device, shared by every layer. Plain data: copied
// whole, every instance starts all zero, addresses in network byte order, every
// text NUL-terminated within its capacity (capacities include the terminator).
#pragma once
#include <cstdint>
#include <type_traits>

enum ServerKind : uint32_t {
    kServerKindSwitch = 0,       // answered the search with the 24-byte reply
    kServerKindVideoServer = 1,  // answered with the 64-byte reply
};

enum ServerFlags : uint8_t {
    kServerFlagLocked = 0x01,        // password protected
    kServerFlagInaccessible = 0x02,  // the device refuses this host
};

enum AddressMode : uint32_t {
    kAddressStatic = 0,
    kAddressDhcp = 0x01,
    kAddressBootp = 0x02,
};

struct ServerInfo {
    uint16_t modelCode = 0;
    uint16_t serialNumber = 0;
    uint32_t kind = 0;           // ServerKind
    uint32_t localAddress = 0;   // interface that heard the device
    uint32_t localInterface = 0; // that interface's index; 0 not known
    uint8_t mac[6] = {};
    uint32_t ipAddress = 0;
    uint32_t netmask = 0;
    uint32_t gateway = 0;
    uint16_t webPort = 0;        // host order
    char modelName[41] = {};
    uint32_t firmwareVersion = 0;  // a.b.c.d from the most significant byte
    uint8_t flags = 0;             // ServerFlags
    char serverName[31] = {};
    char password[17] = {};
    char webUser[16] = {};
    char webPassword[19] = {};
    uint32_t dns1 = 0;
    uint32_t dns2 = 0;
    uint32_t addressMode = 0;      // AddressMode
    uint32_t queryValues[3] = {};
    char location[81] = {};
    char infoText[1024] = {};
    uint32_t portMaskExport = 0;   // ORV-570: bit i set, port i is exported
    uint32_t portMaskImport = 0;   // ORV-570: bit i (i < 26) set, port i exists; clear, the import skips it
    uint8_t moduleType[8] = {};
    char moduleName[8][17] = {};
    char moduleText[8][121] = {};
    char protectedText[46] = {};
    uint8_t infoFetched = 0;
};

static_assert(std::is_trivially_copyable_v<ServerInfo>);

// a.b.c.d as the firmware version number.
constexpr uint32_t FirmwareVersion(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | d;
}

// The port of every HTTP exchange with the device: a reported 0 stands for
// the HTTP default, 80.
inline uint16_t WebPort(const ServerInfo& server)
{
    return server.webPort != 0 ? server.webPort : 80;
}

// Low byte 0x80 or 0x88 marks a video server in the code-based tests.
inline bool IsVideoServerCode(int modelCode)
{
    unsigned low = static_cast<unsigned>(modelCode) & 0xFF;
    return low == 0x80 || low == 0x88;
}
