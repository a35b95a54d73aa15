#include "app/DeviceAccess.h"

#include "device/SearchContext.h"
#include "device/ServerInfo.h"

// The device layer lands on its own branches; until it does, the window
// builds against stand-ins that find nothing and reach nothing.
#if __has_include("device/Discovery.h") && __has_include("device/GetInfo.h") && \
    __has_include("device/IpHelper.h") && __has_include("device/DeviceCommands.h")
#include "device/DeviceCommands.h"
#include "device/Discovery.h"
#include "device/GetInfo.h"
#include "device/IpHelper.h"
#define ORV_HAVE_DEVICE_LAYER 1
#else
namespace {
int NoSearch(SearchContext* context)
{
    // Ends when told, as the real search thread does.
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(context->lock);
            if (context->stop)
                return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
int NoReply(ServerInfo*) { return -1; }
void NoNetEntry(uint32_t, const uint8_t*, uint32_t) {}
void NoDelete(uint32_t) {}
void NoRoute(uint32_t, uint32_t) {}
}  // namespace
#endif

DeviceAccess DefaultDeviceAccess()
{
#ifdef ORV_HAVE_DEVICE_LAYER
    return {broadcast_search,  GetServerInfo,      FetchServerInfoText,   DoSetIpNetEntry,
            DoDeleteIpNetEntry, DoSetIpForwardEntry, DoDeleteIpForwardEntry};
#else
    return {NoSearch, NoReply, NoReply, NoNetEntry, NoDelete, NoRoute, NoDelete};
#endif
}

DeviceAccess& Devices()
{
    static DeviceAccess table = DefaultDeviceAccess();
    return table;
}
