#include "config/KV4120Fields.h"

#include <cstring>

#include "config/FieldCopies.h"
#include "config/RecordBytes.h"

namespace {

// Each field's bytes start at p.
uint32_t le32(const uint8_t* p) { return recbytes::le32(p, 0); }
uint16_t le16(const uint8_t* p) { return recbytes::le16(p, 0); }
void putLe32(uint8_t* p, uint32_t v) { recbytes::putLe32(p, 0, v); }
void putLe16(uint8_t* p, uint16_t v) { recbytes::putLe16(p, 0, v); }

// The caller's values are host integers of the item's width.
uint32_t in32(const void* in)
{
    uint32_t v;
    std::memcpy(&v, in, 4);
    return v;
}

uint16_t in16(const void* in)
{
    uint16_t v;
    std::memcpy(&v, in, 2);
    return v;
}

uint8_t in8(const void* in) { return *static_cast<const uint8_t*>(in); }

void out32(void* out, uint32_t v) { std::memcpy(out, &v, 4); }
void out16(void* out, uint16_t v) { std::memcpy(out, &v, 2); }
void out8(void* out, uint8_t v) { *static_cast<uint8_t*>(out) = v; }

// A text that fills its width is terminated in the byte after it when the field
// owns that byte.
void terminateFull(const ConfigField& f, uint8_t* field, size_t width)
{
    if (f.size > width && field[width - 1] != 0)
        field[width] = 0;
}

}  // namespace

const ConfigField* FindConfigField(std::span<const ConfigField> fields, int32_t id)
{
    for (const ConfigField& f : fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

void GetFieldItem(std::span<const ConfigField> fields, int32_t id, const uint8_t* record, void* out)
{
    const ConfigField* f = FindConfigField(fields, id);
    if (!f)
        return;
    const uint8_t* p = record + f->offset;
    char* text = static_cast<char*>(out);
    switch (f->kind) {
    case FieldKind::Net32: std::memcpy(out, p, 4); break;  // stays in network order
    case FieldKind::Le32: out32(out, le32(p)); break;
    case FieldKind::Le16: out16(out, le16(p)); break;
    case FieldKind::U8: out8(out, p[0]); break;
    case FieldKind::Hundredths16: out16(out, uint16_t(le16(p) / 100)); break;
    case FieldKind::Flag32: out32(out, (le32(p) & f->mask) ? 1 : 0); break;
    case FieldKind::AddressMode32: {
        uint32_t word = le32(p);
        out32(out, (word & 0x01) ? 1 : (word & 0x02) ? 2 : 0);
        break;
    }
    case FieldKind::Bits32: out32(out, le32(p)); break;
    case FieldKind::Low16Of32: out32(out, le32(p) & 0xFFFF); break;
    case FieldKind::High16Of32: out32(out, le32(p) >> 16); break;
    case FieldKind::Nibble8: out8(out, p[0] & 0x0F); break;
    case FieldKind::Bits8: out8(out, p[0]); break;
    case FieldKind::Text30:
    case FieldKind::Name30: CopyNulPadded30(text, p); break;
    case FieldKind::Blank16: CopyTrimmed16(text, p); break;
    case FieldKind::Text45: CopyNulPadded45(text, p); break;
    case FieldKind::Text80: CopyNulPadded80(text, p); break;
    }
}

void SetFieldItem(std::span<const ConfigField> fields, int32_t id, uint8_t* record, const void* in)
{
    const ConfigField* f = FindConfigField(fields, id);
    if (!f || f->getOnly)
        return;
    uint8_t* p = record + f->offset;
    const char* text = static_cast<const char*>(in);
    switch (f->kind) {
    case FieldKind::Net32: std::memcpy(p, in, 4); break;
    case FieldKind::Le32: putLe32(p, in32(in)); break;
    case FieldKind::Le16: putLe16(p, in16(in)); break;
    case FieldKind::U8: p[0] = in8(in); break;
    case FieldKind::Hundredths16: putLe16(p, uint16_t(in16(in) * 100u)); break;
    case FieldKind::Flag32: {
        uint32_t word = le32(p);
        putLe32(p, in32(in) == 1 ? (word | f->mask) : (word & ~f->mask));
        break;
    }
    case FieldKind::AddressMode32: {
        uint32_t word = le32(p) & ~uint32_t(0x03);
        uint32_t mode = in32(in);
        putLe32(p, word | (mode == 1 ? 0x01 : mode == 2 ? 0x02 : 0));
        break;
    }
    case FieldKind::Bits32: putLe32(p, (le32(p) & ~f->mask) | (in32(in) & f->mask)); break;
    case FieldKind::Low16Of32: putLe32(p, (le32(p) & 0xFFFF0000u) | (in32(in) & 0xFFFF)); break;
    case FieldKind::High16Of32: putLe32(p, (le32(p) & 0xFFFF) | (in32(in) << 16)); break;
    case FieldKind::Nibble8: p[0] = uint8_t((p[0] & 0xF0) | (in8(in) & 0x0F)); break;
    case FieldKind::Bits8: p[0] = uint8_t((p[0] & ~f->mask) | (in8(in) & f->mask)); break;
    case FieldKind::Text30:
        CopyTrimmed30(p, text);
        terminateFull(*f, p, 30);
        break;
    case FieldKind::Name30: CopyString30To32(p, text); break;
    case FieldKind::Blank16: CopyBlankPadded16(p, text); break;
    case FieldKind::Text45:
        CopyTrimmed45(p, text);
        terminateFull(*f, p, 45);
        break;
    case FieldKind::Text80:
        CopyTrimmed80(p, text);
        terminateFull(*f, p, 80);
        break;
    }
}
