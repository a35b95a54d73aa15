#include "config/orv570/Config570.h"

#include <cstring>

#include "config/KV4120Layouts.h"

namespace {

constexpr auto kFields = [] {
    ConfigFieldList<7> l;
    l.add(ITEM_ETH_IPADDR, FieldKind::Net32, 0x0C, 4);
    l.add(ITEM_ETH_IPMASK, FieldKind::Net32, 0x10, 4);
    l.add(ITEM_ETH_GATEWAY, FieldKind::Net32, 0x14, 4);
    l.add(ITEM_570_ADDRESS_MODE, FieldKind::AddressMode32, 0x18, 4);
    l.add(ITEM_ETH_DNSSIP, FieldKind::Net32, 0x1C, 4);
    l.add(ITEM_ETH_DNSSIP1, FieldKind::Net32, 0x20, 4);
    l.add(ITEM_ETH_WARN_SMTP_PASSWD, FieldKind::Text45, 0x1496, 46, 0, true);
    return l;
}();

static_assert(FieldsFitRecord(kFields.view(), kConfig570Size));

}  // namespace

int32_t ConfigSize570() { return kConfig570Size; }

void GetConfigItem570(ConfigItemId id, const uint8_t* record, void* out, const int*)
{
    if (id == ITEM_570_ADDRESS_MODE) {
        // This row gives the address mode as one byte.
        uint32_t mode = 0;
        GetFieldItem(kFields.view(), id, record, &mode);
        *static_cast<uint8_t*>(out) = uint8_t(mode);
        return;
    }
    GetFieldItem(kFields.view(), id, record, out);
}

void SetConfigItem570(ConfigItemId id, uint8_t* record, const void* in, const int*)
{
    if (id == ITEM_570_ADDRESS_MODE) {
        uint32_t mode;
        std::memcpy(&mode, in, 4);
        if (mode > 2)  // not an address mode: the flag word stays as it is
            return;
    }
    SetFieldItem(kFields.view(), id, record, in);
}
