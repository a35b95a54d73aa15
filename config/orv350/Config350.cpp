#include "config/orv350/Config350.h"

#include <cstring>

#include "config/KV4120Layouts.h"

namespace {

constexpr int kFlagWord = 24;

constexpr auto kFields = [] {
    ConfigFieldList<7> l;
    l.add(ITEM_ETH_IPADDR, FieldKind::Net32, 12, 4);
    l.add(ITEM_ETH_IPMASK, FieldKind::Net32, 16, 4);
    l.add(ITEM_ETH_GATEWAY, FieldKind::Net32, 20, 4);
    l.add(ITEM_ETH_FLAG_AUTOIP, FieldKind::AddressMode32, kFlagWord, 4);
    l.add(ITEM_ETH_DNSSIP, FieldKind::Net32, 28, 4);
    l.add(ITEM_ETH_DNSSIP1, FieldKind::Net32, 32, 4);
    l.add(ITEM_ETH_WARN_SMTP_PASSWD, FieldKind::Text45, 5286, 46, 0, true);
    return l;
}();

static_assert(FieldsFitRecord(kFields.view(), kConfig350v111Size));

void Get(ConfigItemId id, const uint8_t* record, void* out)
{
    GetFieldItem(kFields.view(), id, record, out);
}

void Set(ConfigItemId id, uint8_t* record, const void* in)
{
    if (id == ITEM_ETH_FLAG_AUTOIP) {
        uint32_t mode;
        std::memcpy(&mode, in, 4);
        if (mode > 2)  // not an address mode: the flag word stays as it is
            return;
    }
    SetFieldItem(kFields.view(), id, record, in);
}

}  // namespace

int32_t ConfigSize350v111() { return kConfig350v111Size; }

void GetConfigItem350v111(ConfigItemId id, const uint8_t* record, void* out, const int*)
{
    Get(id, record, out);
}

void SetConfigItem350v111(ConfigItemId id, uint8_t* record, const void* in, const int*)
{
    Set(id, record, in);
}
