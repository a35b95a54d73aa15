// Row-1 import, SNMP, time, port trunking, communication redundancy and
// traffic prioritization. Each key is looked up from the start of the file.
#include "config/ValueParse.h"
#include "config/orv350/Config350v111Import.h"
#include "config/orv350/Config350v111QosKeys.h"

namespace import350v111 {

namespace {

using namespace qos350v111;

constexpr auto kTrunk = ConfigKeyFamily<8>("D_CONF_ETH_PORTTRUNKING_P", 1);
constexpr auto kStpPortEnable = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_EN");
constexpr auto kStpTrunkEnable = ConfigKeyFamily<4>("D_CONF_ETH_SPAN_TRK", 1, "_EN");
constexpr auto kStpPortId = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PORT", 1, "_ID");
constexpr auto kStpTrunkId = ConfigKeyFamily<4>("D_CONF_ETH_SPAN_TRK", 1, "_ID");
constexpr auto kStpPortCost = ConfigKeyFamily<8>("D_CONF_ETH_SPAN_PATH", 1, "_COST");
constexpr auto kStpTrunkCost = ConfigKeyFamily<4>("D_CONF_ETH_SPAN_TRK", 1, "_COST");

}  // namespace

void Import350v111::Snmp()
{
    Byte("D_CONF_SNMP_VERSION", ITEM_SNMP_VERSION, 2, kErrSnmp);
    Text("D_CONF_SNMP_V1V2CROCOMM", Reader::Text, 30, ITEM_SNMP_V1V2CROCOMM, kErrSnmp);
    Text("D_CONF_SNMP_V1V2CRWCOMM", Reader::Text, 30, ITEM_SNMP_V1V2CRWCOMM, kErrSnmp);
    Byte("D_CONF_SNMP_V3AAUTHTYPE", ITEM_SNMP_V3AAUTHTYPE, 2, kErrSnmp);
    Byte("D_CONF_SNMP_V3AADEE", ITEM_SNMP_V3AADEE, 1, kErrSnmp, Reader::Text);
    Text("D_CONF_SNMP_V3ADATAENCR", Reader::Text, 30, ITEM_SNMP_V3ADATAENCR, kErrSnmp);
    Byte("D_CONF_SNMP_V3UAUTHTYPE", ITEM_SNMP_V3UAUTHTYPE, 2, kErrSnmp);
    Byte("D_CONF_SNMP_V3UADEE", ITEM_SNMP_V3UADEE, 1, kErrSnmp, Reader::Text);
    Text("D_CONF_SNMP_V3UDATAENCR", Reader::Text, 30, ITEM_SNMP_V3UDATAENCR, kErrSnmp);
    Text("D_CONF_SNMP_TRAPSERVER", Reader::Text, 30, ITEM_SNMP_TRAPSERVER, kErrSnmp);
    Text("D_CONF_SNMP_TRAPCOMM", Reader::Text, 30, ITEM_SNMP_TRAPCOMM, kErrSnmp);
}

void Import350v111::Time()
{
    Number("D_CONF_ETH_DTIME_TZONE", ITEM_ETH_DTIME_TZONE, 0, 62, kErrTime);
    Text("D_CONF_ETH_DTIME_SRV1", Reader::Value, 30, ITEM_ETH_DTIME_SRV1, kErrTime);
    Text("D_CONF_ETH_DTIME_SRV2", Reader::Value, 30, ITEM_ETH_DTIME_SRV2, kErrTime);
    Number("D_CONF_ETH_DTIME_PERIOD", ITEM_ETH_DTIME_PERIOD, 1, 9999, kErrTime);
}

void Import350v111::PortTrunking()
{
    for (int k = 0; k < 8; ++k)
        if (std::optional<uint32_t> group =
                Byte(kTrunk[k], ITEM_ETH_PORTTRUNKING_P1 + k, 4, kErrTrunking);
            group && *group != 0)
            trunkAssigned_ = true;
}

void Import350v111::Redundancy()
{
    // Without a protocol line no ring or spanning-tree key is read.
    std::optional<uint32_t> protocol =
        Number("D_CONF_ETH350_REDUN_PROTOCOL", ITEM_ETH350_REDUN_PROTOCOL, 0, 1, kErrRedundancy);
    if (!protocol)
        return;
    if (*protocol == 1) {
        Number("D_CONF_ETH_REDUN_MASTER", ITEM_ETH_REDUN_MASTER, 0, 1, kErrRedundancy);
        Number("D_CONF_ETH_REDUN_PORT1", ITEM_ETH_REDUN_PORT1, 1, 12, kErrRedundancy);
        Number("D_CONF_ETH_REDUN_PORT2", ITEM_ETH_REDUN_PORT2, 1, 12, kErrRedundancy);
        Number("D_CONF_ETH_REDUN_COUPLING", ITEM_ETH_REDUN_COUPLING, 0, 1, kErrRedundancy);
        Number("D_CONF_ETH_REDUN_CPL_PORT", ITEM_ETH_REDUN_CPL_PORT, 1, 12, kErrRedundancy);
        Number("D_CONF_ETH_REDUN_CPL_CTRLPORT", ITEM_ETH_REDUN_CPL_CTRLPORT, 1, 12, kErrRedundancy);
        return;
    }
    for (int k = 0; k < 12; ++k)
        Byte(k < 8 ? kStpPortEnable[k] : kStpTrunkEnable[k - 8], ITEM_ETH_SPAN_PORT1_EN + k, 1,
             kErrRedundancy);
    for (int k = 0; k < 12; ++k)
        Number(k < 8 ? kStpPortId[k] : kStpTrunkId[k - 8], ITEM_ETH_SPAN_PORT1_ID + k, 0, 15,
               kErrRedundancy);
    for (int k = 0; k < 12; ++k)
        Number(k < 8 ? kStpPortCost[k] : kStpTrunkCost[k - 8], ITEM_ETH_SPAN_PATH1_COST + k, 1,
               200000000, kErrRedundancy);
    Number("D_CONF_ETH_SPAN_HELLO_TIME", ITEM_ETH_SPAN_HELLO_TIME, 0, 10, kErrRedundancy);
    Number("D_CONF_ETH_SPAN_MAX_AGE", ITEM_ETH_SPAN_MAX_AGE, 6, 40, kErrRedundancy);
    Number("D_CONF_ETH_SPAN_FD_DELAY", ITEM_ETH_SPAN_FD_DELAY, 4, 30, kErrRedundancy);
    // The file carries the priority step 0..15, the record the priority itself.
    // The step is tested before the shift, so no large number wraps to a valid one.
    if (const char* v = Read("D_CONF_ETH_SPAN_BRIDGE_ID")) {
        std::optional<uint32_t> step = ParseNumberValue(v, 0, 15);
        if (!step)
            return Fail(kErrRedundancy);
        Store(ITEM_ETH_SPAN_BRIDGE_ID, *step << 12);
    }
}

void Import350v111::TrafficPrioritization()
{
    Number("D_CONF_QOS_SCHEDULE", ITEM_QOS_SCHEDULE, 0, 1, kErrQos);
    for (int k = 0; k < 8; ++k)
        Number(kInspectTosKeys[k], ITEM_QOS_INSPECT1_TOS + k, 0, 1, kErrQos);
    for (int k = 0; k < 8; ++k)
        Number(kInspectCosKeys[k], ITEM_QOS_INSPECT1_COS + k, 0, 1, kErrQos);
    for (int k = 0; k < 8; ++k)
        Number(kPortPriorityKeys[k], ITEM_QOS_PRIORITY1 + k, 0, 3, kErrQos);
    for (int c = 0; c < 8; ++c)
        Number(kCosMapKeys[c], ITEM_COSMAP0 + c, 0, 3, kErrQos);
    for (int m = 0; m < 16; ++m) {
        ConfigItemId ids[4];
        for (int i = 0; i < 4; ++i)
            ids[i] = TosMapId(4 * m + i + 1);
        TosMap(kTosMapKeys[m], ids);
    }
}

// "%d|%d|%d|%d": four queues, all or none stored.
void Import350v111::TosMap(ConfigKey key, const ConfigItemId ids[4])
{
    const char* v = Read(key);
    if (!v)
        return;
    LineScanner scan(v);
    uint8_t queue[4];
    for (int i = 0; i < 4; ++i) {
        int32_t n = 0;
        if ((i > 0 && !scan.Literal('|')) || !scan.Int(n) || uint8_t(n) > 3)
            return Fail(kErrQos);
        queue[i] = uint8_t(n);
    }
    for (int i = 0; i < 4; ++i)
        Store(ids[i], queue[i]);
}

}  // namespace import350v111
