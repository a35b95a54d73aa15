/*
 * Serves converter rows 3 and 4 from one field table over the 1124-byte record. Row 3's get and
 * set functions pass the table to the shared accessors and row 4's forward to row 3's, so a layout
 * change made here reaches both rows.
 */
#include "config/KV4120v141.h"

#include "config/KV4120Layouts.h"

namespace {

constexpr auto kFields = [] {
    ConfigFieldList<140> l;
    AddKV4120BaseFields(l);
    AddKV4120OldLocationField(l);
    AddKV4120SpanningFields(l);
    AddKV4120MailFields(l, 656);
    AddKV4120SmtpFields(l);
    return l;
}();

static_assert(FieldsFitRecord(kFields.view(), kConfigKV4120v141Size));

}  // namespace

std::span<const ConfigField> KV4120v141Fields() { return kFields.view(); }

int32_t ConfigSizeKV4120v141() { return kConfigKV4120v141Size; }
// Must stay equal to row 3's size, because row 4 reads and writes through the table checked
// against that constant.
int32_t ConfigSizeKV4120v151() { return kConfigKV4120v141Size; }

void GetConfigItemKV4120v141(ConfigItemId id, const uint8_t* record, void* out, const int*)
{
    GetFieldItem(kFields.view(), id, record, out);
}

void SetConfigItemKV4120v141(ConfigItemId id, uint8_t* record, const void* in, const int*)
{
    SetFieldItem(kFields.view(), id, record, in);
}

// Row 4 shares the layout: its access is row 3's.
void GetConfigItemKV4120v151(ConfigItemId id, const uint8_t* record, void* out, const int* index)
{
    GetConfigItemKV4120v141(id, record, out, index);
}

void SetConfigItemKV4120v151(ConfigItemId id, uint8_t* record, const void* in, const int* index)
{
    SetConfigItemKV4120v141(id, record, in, index);
}
