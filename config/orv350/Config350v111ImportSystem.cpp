// Row-1 import, the first sections: identification, password, accessible IP,
// ports and network. Each key is looked up from the start of the file.
#include <cstring>

#include "config/ValueParse.h"
#include "config/orv350/Config350v111Import.h"
#include "config/orv350/Config350v111Lists.h"

namespace import350v111 {

namespace {

constexpr auto kAccessIp = ConfigKeyFamily<10>("D_CONF_GRANTIP_IP", 1);
constexpr auto kPortEnable = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_DISABLE", 1);
constexpr auto kPortMdi = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FLAG", 1);
constexpr auto kPortFdx = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_FDX", 1);
constexpr auto kPortSpeed = ConfigKeyFamily<8>("D_CONF_ETH_PCFG_SPEED", 1);

// The all-copper models, whose ports 7 and 8 are set like the others: ORV-350
// and ORV-350-T under both their code lines, LTS-8Tx and LTS-8Tx-T. The export
// writes every setting of those ports for them, so the import takes them all
// back. On the rest ports 7 and 8 are fibre, fixed 100 Mbit/s full duplex
// without flow control.
bool HasFreePorts7And8(uint16_t model)
{
    switch (model) {
    case 0x0C08: case 0x0C38: case 0x3C08: case 0x3C38: case 0x2C08: case 0x2C38:
        return true;
    default:
        return false;
    }
}

constexpr size_t kAddressTextRoom = 15;
constexpr size_t kMaskPartRoom = 19;  // the mask with its slash

}  // namespace

void Import350v111::SystemIdentification()
{
    Text("D_CONF_ETH_NAME350", Reader::Text, 30, ITEM_ETH_NAME350, kErrSystem);
    Text("D_CONF_ETH_LOCATION", Reader::TextShort, 80, ITEM_ETH_LOCATION, kErrSystem);
    Text("D_CONF_ETH_SYSDESCR", Reader::Text, 30, ITEM_ETH_SYSDESCR, kErrSystem);
    Text("D_CONF_ETH_CONTACT", Reader::Text, 30, ITEM_ETH_CONTACT, kErrSystem);
    Choice("D_CONF_ETH_FLAG_WEB", ITEM_ETH_FLAG_WEB350, 1, kErrSystem);
    Choice("D_CONF_ETH_FLAG_TELNET", ITEM_ETH_FLAG_TELNET350, 1, kErrSystem);
}

void Import350v111::PasswordSetting()
{
    Text("D_CONF_ETH_USERPWD", Reader::WholeText, 16, ITEM_ETH_USERPWD, kErrPassword);
}

void Import350v111::AccessibleIp()
{
    Choice("D_CONF_GRANTIP_INUSED", ITEM_GRANTIP_INUSED, 1, kErrAccessIp);
    for (int n = 0; n < 10; ++n)
        AccessEntry(kAccessIp[n], ITEM_GRANTIP_IP1 + n, ITEM_GRANTIP_MASK1 + n);
}

// "address/mask". The address is stored before the mask is tested.
void Import350v111::AccessEntry(ConfigKey key, ConfigItemId addressId, ConfigItemId maskId)
{
    const char* v = Read(key);
    if (!v)
        return;
    if (!*v) {  // the entry is cleared
        Store(addressId, 0);
        Store(maskId, 0);
        return;
    }
    const char* slash = std::strchr(v, '/');
    std::string address = slash ? std::string(v, slash) : std::string(v);
    // Nothing before the slash: neither part is read.
    std::optional<std::string> mask;
    if (slash && slash != v)
        mask = std::string(slash + 1);

    // A longer part is no dotted address; it is refused rather than cut.
    if (address.size() > kAddressTextRoom || !IsValidIpText(address.c_str()))
        return Fail(kErrAccessIp);
    LineScanner scan(address.c_str());
    int32_t first = 0;
    if (scan.Int(first) && first >= 224 && first <= 239)
        return Fail(kErrAccessIp);
    if (address.compare(0, 15, "255.255.255.255") == 0 || address.compare(0, 7, "0.0.0.0") == 0)
        return Fail(kErrAccessIp);
    // A short leading part of the broadcast address ("255.255.255.") passes the
    // text tests but converts to all ones: refused like the broadcast itself.
    uint32_t ip = InetAddr(address.c_str());
    if (ip == kInaddrNone)
        return Fail(kErrAccessIp);
    Store(addressId, ip);

    if (!mask || mask->size() + 1 > kMaskPartRoom || !IsValidIpText(mask->c_str()))
        return Fail(kErrAccessIp);
    if (mask->compare(0, 7, "0.0.0.0") == 0)
        return Fail(kErrAccessIp);
    Store(maskId, InetAddr(mask->c_str()));
}

void Import350v111::Ports()
{
    bool freePorts7And8 = HasFreePorts7And8(info_.modelCode);
    for (int k = 0; k < 8; ++k) {
        int n = k + 1;
        Byte(kPortEnable[k], PortDisableId(n), 1, kErrPort);
        if (n < 7 || freePorts7And8) {
            Byte(kPortMdi[k], PortFlagId(n), 2, kErrPort);
            Byte(kPortFdx[k], PortFdxId(n), 1, kErrPort);
            Byte(kPortSpeed[k], PortSpeedId(n), 4, kErrPort);
            continue;
        }
        // The MDI flag of a fixed port is neither tested nor stored.
        FixedByte(kPortFdx[k], PortFdxId(n), 0);
        FixedByte(kPortSpeed[k], PortSpeedId(n), 1);
    }
}

// A setting of a fixed port: the file may only repeat the one value it has.
// The export writes the flow control of such a port as an empty value, which
// reads as 0 as it always has; any other text must be a number.
void Import350v111::FixedByte(ConfigKey key, ConfigItemId id, uint8_t required)
{
    const char* v = Read(key);
    if (!v)
        return;
    std::optional<int32_t> n = *v ? ParseDecimalNumber(v) : std::optional<int32_t>(0);
    if (!n || uint8_t(*n) != required)
        return Fail(kErrPort);
    Store(id, required);
}

void Import350v111::Network()
{
    Choice("D_CONF_ETH_FLAG_AUTOIP", ITEM_ETH_FLAG_AUTOIP, 2, kErrNetwork);
    HostAddress("D_CONF_ETH_IPADDR", ITEM_ETH_IPADDR, kErrNetwork);
    HostAddress("D_CONF_ETH_IPMASK", ITEM_ETH_IPMASK, kErrNetwork);
    HostAddress("D_CONF_ETH_GATEWAY", ITEM_ETH_GATEWAY, kErrNetwork);
    HostAddress("D_CONF_ETH_DNSSIP", ITEM_ETH_DNSSIP, kErrNetwork);
    HostAddress("D_CONF_ETH_DNSSIP1", ITEM_ETH_DNSSIP1, kErrNetwork);
}

}  // namespace import350v111
