// Row-1 import, the last sections: the e-mail and relay warnings, Set device
// IP, line-swap fast recovery and the port mirror.
#include "config/ValueParse.h"
#include "config/orv350/Config350v111Import.h"
#include "config/orv350/Config350v111Lists.h"
#include "platform/Long32.h"

namespace import350v111 {

namespace {

constexpr ConfigKey kMailTo[4] = {"D_CONF_ETH_WARN_TO1", "D_CONF_ETH_WARN_TO2",
                                  "D_CONF_ETH_WARN_TO3", "D_CONF_ETH_WARN_TO4"};
constexpr auto kMailPortEvents = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PFLAG", 1);
constexpr auto kMailThreshold = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOAD", 1);
constexpr auto kMailDuration = ConfigKeyFamily<8>("D_CONF_ETH_WARN_PLOADTIME", 1);
constexpr ConfigKey kRelaySystem[8] = {
    "D_CONF_RELAY_SFLAG_NORMAL1",    "D_CONF_RELAY_SFLAG_NORMAL2",
    "D_CONF_ETH_RELAY_SFLAG_POWER1", "D_CONF_ETH_RELAY_SFLAG_POWER2",
    "D_CONF_RELAY_SFLAG_DI1_ON2OFF", "D_CONF_RELAY_SFLAG_DI1_OFF2ON",
    "D_CONF_RELAY_SFLAG_DI2_ON2OFF", "D_CONF_RELAY_SFLAG_DI2_OFF2ON",
};
constexpr ConfigItemId kRelaySystemId[8] = {
    ITEM_RELAY_SFLAG_NORMAL1,    ITEM_RELAY_SFLAG_NORMAL2,    ITEM_ETH_RELAY_SFLAG_POWER1,
    ITEM_ETH_RELAY_SFLAG_POWER2, ITEM_RELAY_SFLAG_DI1_ON2OFF, ITEM_RELAY_SFLAG_DI1_OFF2ON,
    ITEM_RELAY_SFLAG_DI2_ON2OFF, ITEM_RELAY_SFLAG_DI2_OFF2ON,
};
constexpr auto kRelayLink = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_LINK", 1);
constexpr auto kRelayTraffic = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PFLAG_TRAF", 1);
constexpr auto kRelayThreshold = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOAD", 1);
constexpr auto kRelayDuration = ConfigKeyFamily<8>("D_CONF_ETH_RELAY_PLOADTIME", 1);
constexpr auto kDeviceIp = ConfigKeyFamily<12>("D_CONF_ETH_PCFG_DEVIP", 1);

constexpr uint32_t kAllSystemEvents = 0x10000;

}  // namespace

void Import350v111::MailWarning()
{
    Text("D_CONF_ETH_WARN_SMTPSrv", Reader::Text, 30, ITEM_ETH_WARN_SMTPSrv, kErrMail);
    Text("D_CONF_ETH_WARN_SMTP_UNAME", Reader::WholeText, 45, ITEM_ETH_WARN_SMTP_UNAME, kErrMail);
    Text("D_CONF_ETH_WARN_SMTP_PASSWD", Reader::WholeText, 45, ITEM_ETH_WARN_SMTP_PASSWD, kErrMail);
    for (int i = 0; i < 4; ++i)
        Text(kMailTo[i], Reader::Text, 30, ITEM_ETH_WARN_TO1 + i, kErrMail);
    HexNumber("D_CONF_ETH_WARN_SFLAG350", ITEM_ETH_WARN_SFLAG350, kAllSystemEvents, kErrMail);
    for (int k = 0; k < 8; ++k)
        HexByte(kMailPortEvents[k], ITEM_ETH_WARN_PFLAG1 + k, 7, kErrMail);
    for (int k = 0; k < 8; ++k)
        Number(kMailThreshold[k], ITEM_ETH_WARN_PLOAD1 + k, 0, 100, kErrMail);
    for (int k = 0; k < 8; ++k)
        Number(kMailDuration[k], ITEM_ETH_WARN_PLOADTIME1 + k, 1, 300, kErrMail);
}

void Import350v111::RelayWarning()
{
    for (int i = 0; i < 8; ++i)
        Number(kRelaySystem[i], kRelaySystemId[i], 0, i < 2 ? 1 : 2, kErrRelay);
    for (int k = 0; k < 8; ++k)
        HexByte(kRelayLink[k], ITEM_ETH_RELAY_PFLAG_LINK1 + k, 4, kErrRelay);
    for (int k = 0; k < 8; ++k)
        DecimalByte(kRelayTraffic[k], ITEM_ETH_RELAY_PFLAG_TRAF1 + k, 2, kErrRelay);
    for (int k = 0; k < 8; ++k)
        Number(kRelayThreshold[k], ITEM_ETH_RELAY_PLOAD1 + k, 0, 100, kErrRelay);
    for (int k = 0; k < 8; ++k)
        Number(kRelayDuration[k], ITEM_ETH_RELAY_PLOADTIME1 + k, 1, 300, kErrRelay);
}

void Import350v111::HexNumber(ConfigKey key, ConfigItemId id, uint32_t hi, uint32_t bit)
{
    const char* v = Read(key);
    if (!v)
        return;
    std::optional<uint32_t> n = ParseHexValue(v);
    if (!n || *n > hi)
        return Fail(bit);
    Store(id, *n);
}

void Import350v111::HexByte(ConfigKey key, ConfigItemId id, uint8_t max, uint32_t bit)
{
    const char* v = Read(key);
    if (!v)
        return;
    std::optional<uint32_t> n = ParseHexValue(v);
    if (!n || uint8_t(*n) > max)
        return Fail(bit);
    Store(id, uint8_t(*n));
}

void Import350v111::DecimalByte(ConfigKey key, ConfigItemId id, uint8_t max, uint32_t bit)
{
    const char* v = Read(key);
    if (!v)
        return;
    int32_t n = 0;
    if (!ScanDec32(v, &n) || uint8_t(n) > max)
        return Fail(bit);
    Store(id, uint8_t(n));
}

void Import350v111::DeviceIp()
{
    for (int k = 0; k < 12; ++k) {
        const char* v = Read(kDeviceIp[k]);
        if (!v)
            continue;
        if (!*v) {  // no device on this port
            Store(ITEM_ETH_PCFG_DEVIP1 + k, 0);
            continue;
        }
        // Only the first address must be written in full dotted form; the others
        // take every inet_addr form ("10.1" is 10.0.0.1).
        if (k == 0 && !IsValidIpText(v))
            return Fail(kErrDeviceIp);
        uint32_t address = InetAddr(v);
        if (IsReservedHostIp350v111(address))
            return Fail(kErrDeviceIp);
        Store(ITEM_ETH_PCFG_DEVIP1 + k, address);
    }
}

void Import350v111::LineSwapAndMirror()
{
    Byte("D_CONF_ETH_FLAG_FASTRECOVERY", ITEM_ETH_FLAG_FASTRECOVERY, 1, kErrLineSwap);
    // Trunking overrides the mirror: its keys are not read then.
    if (trunkAssigned_)
        return;
    Byte("D_CONF_ETH_MIRROR_PORT", ITEM_ETH_MIRROR_PORT, 8, kErrMirror);
    Byte("D_CONF_ETH_TARGET_PORT", ITEM_ETH_TARGET_PORT, 8, kErrMirror);
    if (const char* v = Read("D_CONF_ETH_MIRROR_DIR")) {
        std::optional<uint8_t> direction = ParseSmallValue(v, 2);
        if (!direction || *direction == 0)
            return Fail(kErrMirror);
        Store(ITEM_ETH_MIRROR_DIR, *direction);
    }
}

}  // namespace import350v111
