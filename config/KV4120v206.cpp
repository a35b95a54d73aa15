#include "config/KV4120v206.h"

#include "config/KV4120Layouts.h"

namespace {

// Relay warnings after the SMTP texts, then the location that replaced the
// 30-character one at 176 (bytes 168 to 215 are carried unchanged here).
template <size_t C>
constexpr void AddRelayAndLocationFields(ConfigFieldList<C>& l)
{
    l.add(152, FieldKind::Bits32, 1124, 4, 0x01);  // override the relay settings
    l.add(153, FieldKind::Bits32, 1124, 4, 0x10);  // power input 1 failure
    l.add(154, FieldKind::Bits32, 1124, 4, 0x40);  // power input 2 failure
    for (int n = 1; n <= 8; ++n) {
        l.add(155 + (n - 1), FieldKind::Bits8, 1128 + (n - 1), 1, 0x03);  // link event
        l.add(163 + (n - 1), FieldKind::Bits8, 1128 + (n - 1), 1, 0x04);  // traffic overload
        l.add(171 + (n - 1), FieldKind::Low16Of32, 1136 + 4 * (n - 1), 4);
        l.add(179 + (n - 1), FieldKind::High16Of32, 1136 + 4 * (n - 1), 4);
    }
    // The field ends at 1248: a full location carries no terminator, and the
    // byte after it is not the location's.
    l.add(187, FieldKind::Text80, 1168, 80);
}

constexpr auto kFields = [] {
    ConfigFieldList<154> l;
    AddKV4120BaseFields(l);
    AddKV4120SpanningFields(l);
    AddKV4120MailFields(l, 656);
    AddKV4120SmtpFields(l);
    AddRelayAndLocationFields(l);
    return l;
}();

static_assert(kFields.count == 154);
static_assert(FieldsFitRecord(kFields.view(), kConfigKV4120v206Size));

}  // namespace

std::span<const ConfigField> KV4120v206Fields() { return kFields.view(); }

int32_t ConfigSizeKV4120v206() { return kConfigKV4120v206Size; }

void GetConfigItemKV4120v206(ConfigItemId id, const uint8_t* record, void* out, const int*)
{
    GetFieldItem(kFields.view(), id, record, out);
}

void SetConfigItemKV4120v206(ConfigItemId id, uint8_t* record, const void* in, const int*)
{
    SetFieldItem(kFields.view(), id, record, in);
}
