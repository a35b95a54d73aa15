// The device-layer calls the windows make, behind one table so GUI tests can
// stand in for the network where they test only the windows. The defaults are
// the device layer's own functions.
#pragma once
#include <cstdint>

struct SearchContext;
struct ServerInfo;

struct DeviceAccess {
    int (*broadcastSearch)(SearchContext* context);
    int (*getServerInfo)(ServerInfo* server);
    int (*fetchServerInfoText)(ServerInfo* server);
    void (*setIpNetEntry)(uint32_t interfaceAddress, uint32_t interfaceIndex, const uint8_t mac[6],
                          uint32_t deviceAddress);
    void (*deleteIpNetEntry)(uint32_t interfaceIndex, uint32_t deviceAddress);
    void (*setIpForwardEntry)(uint32_t interfaceAddress, uint32_t interfaceIndex, uint32_t deviceAddress);
    void (*deleteIpForwardEntry)(uint32_t interfaceIndex, uint32_t deviceAddress);
    // Configuration and address commands (paths are full local paths).
    int (*readServerConfig)(ServerInfo* server, void* record);
    int (*exportConfig)(ServerInfo* server, const char* path);
    int (*exportConfigHttp)(const ServerInfo* server, const char* path);
    int (*importConfig)(ServerInfo* logged, ServerInfo* edited, const char* path);
    int (*importConfigHttp)(const ServerInfo* server, const char* path);
    int (*modifyServerAddress)(ServerInfo* logged, ServerInfo* edited, void* record);
    // The shell's open of a device's web page in the default browser; false
    // when the desktop has none to open it with.
    bool (*openUrl)(const char* url);
};

// The table in force; tests replace entries before they open a window.
DeviceAccess& Devices();
// The device layer's own functions.
DeviceAccess DefaultDeviceAccess();
