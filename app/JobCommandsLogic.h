// The plain steps of the job commands: which upgrade kind and file dialog each
// command uses, the flag the Set EOT Flag input gives, and the burn-hours
// preset of the settings file. No window library here.
#pragma once
#include <string>

#include "device/ServerInfo.h"

// The open dialog of an image file.
struct ImageFileAsk {
    const char* defaultExtension;
    const char* filter;
};

// The dialog of Upgrade, BIOS, FB.bin and Plus30 (command ids of CommandIds.h).
ImageFileAsk ImageFileAskFor(int command);

// The UpgradeKind of one device's job: 13 or 38 (by the model code) for
// Upgrade, 37 BIOS, 39 FB.bin, 42 Plus30.
int UpgradeKindFor(int command, const ServerInfo& server);

// The flag that Set EOT Flag sets: 256 with the EOT box ticked, else 7.
int EotFlagId(bool eotFlag);

// The settings file: "orvcfg.ini" in the folder of the running program.
std::string SettingsFilePath();

// The burn-hours preset: "EOTTime" of section "factory" read like atoi. A
// missing, unreadable or zero value is written as "40" (a file that cannot be
// written is left alone) and 40 is used.
int ReadEotTimePreset(const std::string& settingsPath);

inline constexpr const char* kRefreshQuestion = "Do you want to refresh the Video or Lanterra Server information ?";
