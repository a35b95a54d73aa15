#include "config/ConfigConverterTable.h"

#include "config/KV4120v10.h"
#include "config/KV4120v141.h"
#include "config/KV4120v206.h"
#include "config/orv350/Config350v09.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Import.h"
#include "config/orv570/Config570.h"
#include "device/ModelCodes.h"

const ConfigConverterEntry ConfigConverterTable[kConfigConverterRows + 1] = {
    {IsOrv350Model, 0x00090000, 0x01010000, ExportConfig350v09, ImportConfig350v09,
     GetConfigItem350v09, SetConfigItem350v09, ConfigSize350v09},
    {IsOrv350Model, 0x01010100, 0, ExportConfig350v111, ImportConfig350v111, GetConfigItem350v111,
     SetConfigItem350v111, ConfigSize350v111},
    {IsKV4120Model, 0x01000000, 0x01040000, ExportConfigKV4120v10, ImportConfigKV4120v10,
     GetConfigItemKV4120v10, SetConfigItemKV4120v10, ConfigSizeKV4120v10},
    {IsKV4120Model, 0x01040100, 0x01050000, ExportConfigKV4120v141, ImportConfigKV4120v141,
     GetConfigItemKV4120v141, SetConfigItemKV4120v141, ConfigSizeKV4120v141},
    {IsKV4120Model, 0x01050100, 0x02000500, ExportConfigKV4120v151, ImportConfigKV4120v151,
     GetConfigItemKV4120v151, SetConfigItemKV4120v151, ConfigSizeKV4120v151},
    {IsKV4120Model, 0x02000600, 0, ExportConfigKV4120v206, ImportConfigKV4120v206,
     GetConfigItemKV4120v206, SetConfigItemKV4120v206, ConfigSizeKV4120v206},
    {IsOrv570Model, 0x00000100, 0, ExportConfig570, ImportConfig570, GetConfigItem570,
     SetConfigItem570, ConfigSize570},
    {},
};

namespace {

bool ServesDevice(const ConfigConverterEntry& row, int modelCode, uint32_t firmwareVersion)
{
    return row.IsModel && row.IsModel(modelCode) && firmwareVersion >= row.firmwareFrom &&
           (row.firmwareTo == 0 || firmwareVersion <= row.firmwareTo);
}

}  // namespace

const ConfigConverterEntry* FindConfigConverter(int modelCode, uint32_t firmwareVersion)
{
    for (const ConfigConverterEntry* row = ConfigConverterTable; row->IsModel; ++row)
        if (ServesDevice(*row, modelCode, firmwareVersion))
            return row;
    return nullptr;
}
