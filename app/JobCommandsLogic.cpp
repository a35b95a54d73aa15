#include "app/JobCommandsLogic.h"

#include <unistd.h>

#include <climits>

#include "app/CommandIds.h"
#include "platform/Long32.h"
#include "platform/ProfileFile.h"

namespace {
constexpr int kUpgradeSwitchFirmware = 13;
constexpr int kUpgradeVideoFirmware = 38;
constexpr int kUpgradeBios = 37;
constexpr int kUpgradeFbBin = 39;
constexpr int kUpgradePlus30 = 42;
constexpr int kDefaultEotTime = 40;
}  // namespace

ImageFileAsk ImageFileAskFor(int command)
{
    switch (command) {
    case ID_FB_BIN:
        return {"bin", "Rom files (*.bin)|*.bin|All files (*.*)|*"};
    case ID_PLUS30:
        return {"p30", "Plus30 files (*.p30)|*.p30|All files (*.*)|*"};
    default:
        return {"rom", "Rom files (*.rom)|*.rom|All files (*.*)|*"};
    }
}

int UpgradeKindFor(int command, const ServerInfo& server)
{
    switch (command) {
    case ID_BIOS:
        return kUpgradeBios;
    case ID_FB_BIN:
        return kUpgradeFbBin;
    case ID_PLUS30:
        return kUpgradePlus30;
    default:
        return IsVideoServerCode(server.modelCode) ? kUpgradeVideoFirmware : kUpgradeSwitchFirmware;
    }
}

int EotFlagId(bool eotFlag)
{
    return eotFlag ? 256 : 7;
}

std::string SettingsFilePath()
{
    char exe[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return "orvcfg.ini";
    std::string path(exe, size_t(n));
    size_t slash = path.find_last_of('/');
    return path.substr(0, slash + 1) + "orvcfg.ini";
}

int ReadEotTimePreset(const std::string& settingsPath)
{
    // Read into 20 characters, as the setting was always read.
    std::string text = GetPrivateProfileString("factory", "EOTTime", "", 20, settingsPath);
    int hours = Atoi32(text.c_str());
    if (hours != 0)
        return hours;
    WritePrivateProfileString("factory", "EOTTime", "40", settingsPath);
    return kDefaultEotTime;
}
