// Table-driven item access for the KV4120 configuration records. Each record
// layout is one constant table of fields: the item id, how the value passes
// between the caller's buffer and the record, where it lives and which bytes
// (or bits) it owns. GetItem and SetItem of a row are one lookup in its table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

enum class FieldKind : uint8_t {
    Net32,         // IPv4 address in network order: the 4 bytes as they are
    Le32,          // 32-bit number
    Le16,          // 16-bit number
    U8,            // one byte
    Hundredths16,  // 16-bit hundredths of a second in the record, seconds in the caller's u16
    Flag32,        // one bit (mask) of a 32-bit word: get 0 or 1; set: exactly 1 sets, else clears
    AddressMode32, // bits 0 and 1 of a 32-bit word as an AddressMode value (1, 2, else 0)
    Bits32,        // get the whole 32-bit word; set copies the mask bits of the value
    Low16Of32,     // low half of a 32-bit word, passed as a u32
    High16Of32,    // high half of a 32-bit word, passed as a u32
    Nibble8,       // low 4 bits of a byte, passed as one byte
    Bits8,         // get the whole byte; set copies the mask bits of the value
    Text30,        // up to 30 characters, NUL-padded (31-byte buffer)
    Name30,        // as Text30, but set pads with two NULs and keeps trailing blanks
    Blank16,       // 16 characters padded with blanks, no terminator (17-byte buffer)
    Text45,        // up to 45 characters, NUL-padded (46-byte buffer)
    Text80,        // up to 80 characters, NUL-padded (81-byte buffer)
};

// size is the number of record bytes the item owns. A text field whose size is
// larger than its width also owns the byte after the text: the setter puts the
// terminator there when the text fills the width, as the devices expect.
struct ConfigField {
    int32_t id;
    FieldKind kind;
    uint16_t offset;
    uint16_t size;
    uint32_t mask = 0;     // Flag32, Bits32, Bits8: the bits the item owns
    bool getOnly = false;  // an alias that GetItem answers and SetItem ignores
};

// Bytes the item writes into the caller's buffer on get (and reads on set).
constexpr size_t FieldValueWidth(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Le16: case FieldKind::Hundredths16: return 2;
    case FieldKind::U8: case FieldKind::Nibble8: case FieldKind::Bits8: return 1;
    case FieldKind::Text30: case FieldKind::Name30: return 31;
    case FieldKind::Blank16: return 17;
    case FieldKind::Text45: return 46;
    case FieldKind::Text80: return 81;
    default: return 4;
    }
}

// Record bytes the kind needs at least.
constexpr size_t FieldMinimumSize(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Le16: case FieldKind::Hundredths16: return 2;
    case FieldKind::U8: case FieldKind::Nibble8: case FieldKind::Bits8: return 1;
    case FieldKind::Text30: return 30;
    case FieldKind::Name30: return 32;
    case FieldKind::Blank16: return 16;
    case FieldKind::Text45: return 45;
    case FieldKind::Text80: return 80;
    default: return 4;
    }
}

// Compile-time check of a layout: every field inside the record, large enough
// for its kind, and no id twice.
constexpr bool FieldsFitRecord(std::span<const ConfigField> fields, size_t recordSize)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const ConfigField& f = fields[i];
        if (f.size < FieldMinimumSize(f.kind) || size_t(f.offset) + f.size > recordSize)
            return false;
        for (size_t j = i + 1; j < fields.size(); ++j)
            if (fields[j].id == f.id)
                return false;
    }
    return true;
}

// The field of id, or nullptr when the layout does not carry it.
const ConfigField* FindConfigField(std::span<const ConfigField> fields, int32_t id);

// Copies the item out of the record into out; an id the layout lacks leaves out
// untouched.
void GetFieldItem(std::span<const ConfigField> fields, int32_t id, const uint8_t* record, void* out);

// Stores the item from in into the record; an id the layout lacks, or a
// get-only alias, leaves the record untouched. Text items read their width from
// in (the readers' buffer holds that much).
void SetFieldItem(std::span<const ConfigField> fields, int32_t id, uint8_t* record, const void* in);
