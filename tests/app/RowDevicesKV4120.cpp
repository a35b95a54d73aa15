#include "RowDevices.h"

#include "config/ConfigConverterTable.h"
#include "kv4120/KV4120TestSupport.h"
#include "kv4120v206/Records.h"

RowDevice KV4120Device(int row)
{
    if (row == 5) {
        Record206 r = DeviceRecord();
        return {ExampleServer(0x4B08), std::vector<uint8_t>(r.begin(), r.end())};
    }
    return {ExampleServer(0x4B08), ExampleRecord(ConfigConverterTable[row])};
}
