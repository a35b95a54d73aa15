/*
 * Maps item ids onto the 656-byte record through one field table built at compile time. The get
 * and set functions hand that table to the shared field accessors and ignore the index argument.
 */
#include "config/KV4120v10.h"

#include "config/KV4120Layouts.h"

namespace {

constexpr auto kFields = [] {
    ConfigFieldList<160> l;
    AddKV4120BaseFields(l);
    l.add(446, FieldKind::AddressMode32, 20, 4, 0x03);
    AddKV4120OldLocationField(l);
    AddKV4120MailFields(l, 364);
    AddKV4120SpanningFields(l);
    // Get-only aliases: this firmware has no relay settings of its own; its
    // e-mail warning settings answer the relay ids.
    for (int id = 152; id <= 154; ++id)
        l.add(id, FieldKind::Le32, 564, 4, 0, true);
    for (int n = 1; n <= 8; ++n) {
        // For n = 3 these are ids 157, 165 and 173: the first two read the same byte at 570, the
        // third the low half of the 32-bit word at 584.
        l.add(155 + (n - 1), FieldKind::U8, 568 + (n - 1), 1, 0, true);
        l.add(163 + (n - 1), FieldKind::U8, 568 + (n - 1), 1, 0, true);
        l.add(171 + (n - 1), FieldKind::Low16Of32, 576 + 4 * (n - 1), 4, 0, true);
    }
    return l;
}();

static_assert(FieldsFitRecord(kFields.view(), kConfigKV4120v10Size));

}  // namespace

std::span<const ConfigField> KV4120v10Fields() { return kFields.view(); }

int32_t ConfigSizeKV4120v10() { return kConfigKV4120v10Size; }

void GetConfigItemKV4120v10(ConfigItemId id, const uint8_t* record, void* out, const int*)
{
    GetFieldItem(kFields.view(), id, record, out);
}

void SetConfigItemKV4120v10(ConfigItemId id, uint8_t* record, const void* in, const int*)
{
    SetFieldItem(kFields.view(), id, record, in);
}
