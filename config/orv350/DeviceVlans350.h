// The VLAN table of an ORV-350 import (both rows): which of its lines a file
// holds, and what the device keeps of the table that a file with VLAN lists
// built anew. Each port's fixed and forbidden lists are settings of their own
// lines, like any other: a list the file has no line for stays the device's.
#pragma once
#include <cstdint>
#include <string>

#include "config/ConfigItemId.h"
#include "config/ConfigStream.h"
#include "config/ValueParse.h"

// The VLAN lines of a file, by port.
struct VlanLines350 {
    bool sysVid = false;
    bool pvid[8] = {}, fixed[8] = {}, forbidden[8] = {};
    // A fixed or forbidden list of any port: only then is the table built anew.
    bool lists() const;
};

VlanLines350 FindVlanLines350(ConfigStream& stream);

// After the file's VLAN lines were read into a table emptied for them: the
// VLAN of a PVID or management VID that the file does not set is added, and
// each list that the file has no line for of a port that is a Trunk port and
// was one on the device is the device's, less what the file gave the port.
// The row's item access and VLAN list helpers, which take the same item ids,
// do the work.
template <auto get, auto formatFixed, auto formatForbidden, auto parseFixed, auto parseForbidden, auto findOrAdd>
void KeepDeviceVlans350(const VlanLines350& lines, const uint8_t* device, uint8_t* record)
{
    auto item = [](ConfigItemId id, const uint8_t* r) {
        uint32_t v = 0;
        get(id, r, &v, nullptr);
        return v;
    };
    auto list = [](auto format, int p, const uint8_t* r) {
        char text[320];
        format(p, text, r);
        return std::string(text);
    };
    if (!lines.sysVid)
        findOrAdd(0, uint16_t(item(ITEM_VLAN_SYS_VID, record)), record);
    for (int p = 0; p < 8; ++p) {
        int n = p + 1, pvid = int(item(VlanPvidId(n), record));
        if (!lines.pvid[p])
            findOrAdd(p, uint16_t(pvid), record);
        if (item(VlanTypeId(n), record) != 0 || item(VlanTypeId(n), device) != 0)
            continue;  // an Access port has no lists, nor had one on the device
        if (!lines.forbidden[p]) {
            std::string kept = VidListWithout(list(formatForbidden, p, device), {list(formatFixed, p, record)}, pvid);
            parseForbidden(p, 1, kept.c_str(), record);
        }
        if (!lines.fixed[p]) {
            std::string kept = VidListWithout(list(formatFixed, p, device), {list(formatForbidden, p, record)}, pvid);
            parseFixed(p, 1, kept.c_str(), record);
        }
    }
}
