// What the device list shows and how it sorts, as plain functions of the
// record: no window library here, so the rules are tested without a display.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "device/ServerInfo.h"
#include "platform/AddressText.h"

// Columns of the device list, in order.
enum ListColumn : int {
    kColumnModel = 0,
    kColumnIpAddress,
    kColumnMacAddress,
    kColumnStatus,
    kColumnName,
    kColumnLocation,
    kColumnCount
};

// "%05d" of the unsigned serial number.
std::string FormatSerial(uint16_t serialNumber);
// "%X.%X.%X" of the three top bytes, or "%X.%X" when the third is 0 or 0x30.
std::string FormatFirmware(uint32_t firmwareVersion);
// "Locked" / "Unlocked" / "" from the protection bit and the held password,
// then " Inaccessible" when the device refuses this host.
std::string StatusText(const ServerInfo& server);
// Every text StatusText gives, so the column can be sized for the widest.
std::vector<std::string> StatusTexts();

// The text of one cell of the device list.
std::string CellText(const ServerInfo& server, int column);

// The model name contains "Kamio" (case-sensitive): the name-based video-server test.
bool IsNamedVideoServer(const ServerInfo& server);

// Strict ordering of column c's key: a before b.
bool SortKeyLess(const ServerInfo& a, const ServerInfo& b, int column);
// Sorts the whole list by column c's key, descending when asked.
void SortServerList(std::vector<ServerInfo>& list, int column, bool descending);

// The message of the selection action when a video server does not send its
// text, in UTF-8: its line breaks are its own, the model name is shown as
// DisplayText shows it.
std::string CannotConnectText(const ServerInfo& server);
// The search dialog's status line.
std::string SearchStatusText(int count, uint32_t countdownMs);
