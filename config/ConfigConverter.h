// ConfigConverterEntry: one row of the converter table. It binds a device family
// and a firmware range to the five operations on that row's record layout.
// A row whose text converter is not built yet leaves ExportText and ImportText
// null; callers treat that as a failed export or import.
#pragma once
#include <cstdint>

#include "config/ChangedGroupMask.h"
#include "config/ConfigItemId.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

struct ConfigConverterEntry {
    // The device family (the model predicates of device/ModelCodes.h).
    int (*IsModel)(int modelCode);
    // Firmware versions served, a.b.c.d from the most significant byte, compared
    // unsigned; firmwareTo 0 means no upper bound.
    uint32_t firmwareFrom;
    uint32_t firmwareTo;
    // Writes the record as a configuration text file; leaves the stream open. The
    // caller checks the stream for write errors when it closes it.
    void (*ExportText)(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);
    // Reads a configuration text file into the record (a copy of the device's) and
    // ORs the groups it read into mask. Returns the ConfigImportError bits of the
    // rejected groups, 0 when the file is accepted.
    uint32_t (*ImportText)(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                           ChangedGroupMask& mask);
    // Copies item id out of the record into output (a number of the item's width,
    // or a terminated text of the field's width plus one); an id the row does not
    // carry leaves output untouched. index is the port or entry of the rows that
    // have per-port items; null everywhere else.
    void (*GetItem)(ConfigItemId id, const uint8_t* record, void* output, const int* index);
    // Stores the value at input (the item's width, or a terminated text) into the
    // record; an id the row does not carry changes nothing.
    void (*SetItem)(ConfigItemId id, uint8_t* record, const void* input, const int* index);
    // Byte size of the row's record.
    int32_t (*RecordSize)();
};
