// A device record and the listing that goes with it, read from the head of a
// fuzz input, and the same head written by the corpus generator:
//
//   u8 fill      every byte of the record (when seed is 0)
//   u8 seed      not 0: pseudo-random bytes from this seed instead
//   u8 model     index among the model codes of the row's family
//   le32 masks   portMaskImport and portMaskExport of the listing
//   le16 offset, le16 count, count bytes: written over the record at offset
//   u8 n, n bytes: the password (at most 16 kept)
//   u8 n, n bytes: the protected text (at most 45 kept)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "config/ConfigConverterTable.h"
#include "device/ServerInfo.h"

struct RecordRecipe {
    uint8_t fill = 0;
    uint8_t seed = 0;
    uint8_t model = 0;
    uint32_t masks = 0;
    uint16_t offset = 0;
    std::string patch;
    std::string password;
    std::string protectedText;
};

std::string EncodeRecordRecipe(const RecordRecipe& recipe);

struct DeviceRecord {
    const ConfigConverterEntry* row = nullptr;
    ServerInfo server;
    std::vector<uint8_t> record;  // exactly the row's record size
};

// The record of converter row rowIndex as the head of in describes it.
DeviceRecord ReadDeviceRecord(fuzz::Input& in, int rowIndex);
