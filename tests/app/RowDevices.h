// A sound device of each converter row, as the rows' own tests build them: the
// record the device sends and the listing a search gives for it.
#pragma once
#include <cstdint>
#include <vector>

#include "device/ServerInfo.h"

struct RowDevice {
    ServerInfo listed;
    std::vector<uint8_t> record;
};

// Rows 0, 1 and 6 (ORV-350 and ORV-570), rows 2 to 5 (KV4120).
RowDevice Orv350Or570Device(int row);
RowDevice KV4120Device(int row);
