#include "app/DeviceAccess.h"

#include "device/DeviceCommands.h"
#include "device/Discovery.h"
#include "device/GetInfo.h"
#include "device/IpHelper.h"

DeviceAccess DefaultDeviceAccess()
{
    return {broadcast_search,   GetServerInfo,       FetchServerInfoText,   DoSetIpNetEntry,
            DoDeleteIpNetEntry, DoSetIpForwardEntry, DoDeleteIpForwardEntry};
}

DeviceAccess& Devices()
{
    static DeviceAccess table = DefaultDeviceAccess();
    return table;
}
