#include "app/DeviceAccess.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "device/ConfigOperations.h"
#include "device/DeviceCommands.h"
#include "device/Discovery.h"
#include "device/GetInfo.h"
#include "device/IpHelper.h"
#include "device/VideoConfigTransfer.h"

namespace {
bool OpenInBrowser(const char* url)
{
    // The caller says what failed; the toolkit's own box would only name a
    // leftover system error.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}
}  // namespace

DeviceAccess DefaultDeviceAccess()
{
    DeviceAccess d{};
    d.broadcastSearch = broadcast_search;
    d.getServerInfo = GetServerInfo;
    d.fetchServerInfoText = FetchServerInfoText;
    d.setIpNetEntry = DoSetIpNetEntry;
    d.deleteIpNetEntry = DoDeleteIpNetEntry;
    d.setIpForwardEntry = DoSetIpForwardEntry;
    d.deleteIpForwardEntry = DoDeleteIpForwardEntry;
    d.readServerConfig = ReadServerConfig;
    d.exportConfig = ExportConfig;
    d.exportConfigHttp = ExportConfigHttp;
    d.importConfig = ImportConfig;
    d.importConfigHttp = ImportConfigHttp;
    d.modifyServerAddress = ModifyServerAddress;
    d.openUrl = OpenInBrowser;
    return d;
}

DeviceAccess& Devices()
{
    static DeviceAccess table = DefaultDeviceAccess();
    return table;
}
