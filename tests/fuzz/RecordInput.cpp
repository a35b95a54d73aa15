/*
 * Turns a recipe into the head bytes of a fuzz input, and reads such a head back into a device
 * record with a matching listing. The writer and the reader share no layout table, so a field
 * added or moved in one must change in the other. The reader wraps or cuts out-of-range values
 * instead of rejecting them.
 */
#include "RecordInput.h"

#include <cstring>

#include "device/ModelCodes.h"

namespace {

void PutLe16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

// The model codes of the row's family, in table order.
std::vector<uint16_t> FamilyCodes(const ConfigConverterEntry& row)
{
    std::vector<uint16_t> codes;
    for (const ModelNameRow& m : ModelNameTable)
        if (row.IsModel(m.code))
            codes.push_back(m.code);
    return codes;
}

// Writes no terminator, so the field must already hold zeros; the last byte is left alone.
template <size_t N>
void CopyText(char (&field)[N], std::string_view text)
{
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
}

}  // namespace

// The counts are cut to 16 and 8 bits, so a patch over 65535 bytes or a text over 255 would shift
// the fields after it.
std::string EncodeRecordRecipe(const RecordRecipe& recipe)
{
    std::string out;
    out.push_back(char(recipe.fill));
    out.push_back(char(recipe.seed));
    out.push_back(char(recipe.model));
    PutLe16(out, uint16_t(recipe.masks & 0xFFFF));
    PutLe16(out, uint16_t(recipe.masks >> 16));
    PutLe16(out, recipe.offset);
    PutLe16(out, uint16_t(recipe.patch.size()));
    out += recipe.patch;
    out.push_back(char(recipe.password.size()));
    out += recipe.password;
    out.push_back(char(recipe.protectedText.size()));
    out += recipe.protectedText;
    return out;
}

DeviceRecord ReadDeviceRecord(fuzz::Input& in, int rowIndex)
{
    DeviceRecord d;
    d.row = &ConfigConverterTable[rowIndex];
    const uint8_t fill = in.u8();
    const uint8_t seed = in.u8();
    const uint8_t model = in.u8();
    const uint32_t masks = in.le32();
    const uint16_t offset = in.le16();
    const std::string_view patch = in.bytes(in.le16());
    const std::string_view password = in.bytes(in.u8());
    const std::string_view protectedText = in.bytes(in.u8());

    const size_t size = size_t(d.row->RecordSize());
    d.record = std::vector<uint8_t>(size, fill);
    if (seed != 0) {
        // The multiplier is odd, so a nonzero seed gives a nonzero state; xorshift would stay at
        // zero forever.
        uint32_t x = 0x9E3779B9u * seed;
        for (uint8_t& b : d.record) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = uint8_t(x >> 24);
        }
    }
    if (size > 0) {
        // With a size of 100, offset 250 lands at 50 and a patch of 80 bytes is cut to 50.
        size_t at = offset % size;
        size_t n = patch.size() < size - at ? patch.size() : size - at;
        std::memcpy(d.record.data() + at, patch.data(), n);
    }

    std::vector<uint16_t> codes = FamilyCodes(*d.row);
    ServerInfo& s = d.server;
    s.modelCode = codes[model % codes.size()];
    s.kind = kServerKindSwitch;
    s.firmwareVersion = d.row->firmwareFrom;
    if (const char* name = ModelNameFromCode(s.modelCode))
        CopyText(s.modelName, name);
    s.portMaskImport = masks;
    s.portMaskExport = masks;
    CopyText(s.password, password);
    CopyText(s.protectedText, protectedText);
    return d;
}
