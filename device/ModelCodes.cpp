#include "device/ModelCodes.h"

#include <cstring>

const ModelNameRow ModelNameTable[51] = {
    {0x4B08, "KV4120"},           {0x4B18, "KV4120-M-SC"},       {0x4B28, "KV4120-S-SC"},
    {0x4B38, "KV4120-MM-SC"},     {0x4B48, "KV4120-SS-SC"},      {0x4B58, "KV4120-T"},
    {0x4B68, "KV4120-M-SC-T"},    {0x4B78, "KV4120-S-SC-T"},     {0x4B88, "KV4120-MM-SC-T"},
    {0x4B98, "KV4120-SS-SC-T"},   {0x2C08, "LTS-8Tx"},           {0x2C18, "LTS-6Tx-2MSC"},
    {0x2C28, "LTS-6Tx-2SSC"},     {0x2C38, "LTS-8Tx-T"},         {0x2C48, "LTS-6Tx-2MSC-T"},
    {0x2C58, "LTS-6Tx-2SSC-T"},   {0x2C68, "LTS-6Tx-2SSC-80"},   {0x2C78, "LTS-6Tx-2SSC-80-T"},
    {0x2C88, "LTS-6Tx-2MST"},     {0x2C98, "LTS-6Tx-2MST-T"},    {0x2CA8, "LTS-6Tx-2SST"},
    {0x2CB8, "LTS-6Tx-2SST-T"},   {0x3C08, "ORV-350"},           {0x3C18, "ORV-350-MM-SC"},
    {0x3C28, "ORV-350-SS-SC"},    {0x3C38, "ORV-350-T"},         {0x3C48, "ORV-350-MM-SC-T"},
    {0x3C58, "ORV-350-SS-SC-T"},  {0x3C68, "ORV-350-SS-SC-80"},  {0x3C78, "ORV-350-SS-SC-80-T"},
    {0x3C88, "ORV-350-MM-ST"},    {0x3C98, "ORV-350-MM-ST-T"},   {0x3CA8, "ORV-350-SS-ST"},
    {0x3CB8, "ORV-350-SS-ST-T"},  {0x3CC8, "ORV-350-1M-2SSC"},   {0x3CD8, "ORV-350-1M-2SSC-T"},
    {0x0C08, "ORV-350"},          {0x0C18, "ORV-350-MM-SC"},     {0x0C28, "ORV-350-SS-SC"},
    {0x0C38, "ORV-350-T"},        {0x0C48, "ORV-350-MM-SC-T"},   {0x0C58, "ORV-350-SS-SC-T"},
    {0x0C68, "ORV-350-SS-SC-80"}, {0x0C78, "ORV-350-SS-SC-80-T"}, {0x0C88, "ORV-350-MM-ST"},
    {0x0C98, "ORV-350-MM-ST-T"},  {0x0CA8, "ORV-350-SS-ST"},     {0x0CB8, "ORV-350-SS-ST-T"},
    {0x0CC8, "ORV-350-1M-2SSC"},  {0x0CD8, "ORV-350-1M-2SSC-T"}, {0x0570, "ORV-570"},
};

namespace {

// Codes base, base + 0x10, ... up to last, low 16 bits compared.
bool InSteppedRange(int code, unsigned base, unsigned last)
{
    unsigned c = static_cast<unsigned>(code) & 0xFFFF;
    return c >= base && c <= last && ((c - base) % 0x10) == 0;
}

}  // namespace

int IsKV4120Model(int code)
{
    return InSteppedRange(code, 0x4B08, 0x4B98) ? 1 : 0;
}

int IsOrv350Model(int code)
{
    return (InSteppedRange(code, 0x0C08, 0x0CD8) || InSteppedRange(code, 0x2C08, 0x2CB8) ||
            InSteppedRange(code, 0x3C08, 0x3CD8))
               ? 1
               : 0;
}

int IsOrv570Model(int code)
{
    return (static_cast<unsigned>(code) & 0xFFFF) == 0x0570 ? 1 : 0;
}

const char* ModelNameFromCode(int code)
{
    unsigned c = static_cast<unsigned>(code) & 0xFFFF;
    for (const ModelNameRow& row : ModelNameTable)
        if (row.code == c)
            return row.name;
    return nullptr;
}

bool IsHostAddress(uint32_t address)
{
    // Network order: the byte that travels first is the first in memory.
    uint8_t octets[4];
    std::memcpy(octets, &address, 4);
    if (octets[0] >= 224 && octets[0] <= 239)
        return false;
    if (octets[3] == 255)
        return false;
    return true;
}
