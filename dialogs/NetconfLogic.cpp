#include "dialogs/NetconfLogic.h"

#include <arpa/inet.h>

#include <cstdio>

#include "config/ChangedGroupMask.h"
#include "device/ModelCodes.h"
#include "device/ServerInfo.h"

NetconfBoxes NetconfBoxesFromMask(uint64_t fieldMask)
{
    NetconfBoxes b;
    b.autoIp = fieldMask & kFieldAddressMode;
    b.changeIp = fieldMask & kFieldIpAddress;
    b.changeNetmask = fieldMask & kFieldNetmask;
    b.changeGateway = fieldMask & kFieldGateway;
    b.changeDns = fieldMask & kFieldDns1;
    b.changeDns2 = fieldMask & kFieldDns2;
    return b;
}

int AddressModeChoice(int modelCode, uint32_t addressMode)
{
    if (IsKV4120Model(modelCode))
        return (addressMode & kAddressDhcp) ? 1 : 0;
    if (addressMode & kAddressBootp)
        return 2;
    return (addressMode & kAddressDhcp) ? 1 : 0;
}

uint32_t AddressModeFromChoice(int modelCode, uint32_t addressMode, int choice)
{
    if (IsKV4120Model(modelCode))
        return choice != 0 ? (addressMode | kAddressDhcp) : (addressMode & ~uint32_t(kAddressDhcp));
    addressMode &= ~uint32_t(kAddressDhcp | kAddressBootp);
    if (choice == 1)
        addressMode |= kAddressDhcp;
    else if (choice == 2)
        addressMode |= kAddressBootp;
    return addressMode;
}

bool NetconfShowsDns2(int modelCode)
{
    return !IsKV4120Model(modelCode);
}

bool NetconfShowsBootp(int modelCode)
{
    return !IsKV4120Model(modelCode) && (static_cast<unsigned>(modelCode) & 0xFF) != 0x88;
}

const char* NetconfDhcpLabel(int modelCode)
{
    return IsKV4120Model(modelCode) ? "Enable" : "DHCP";
}

const char* const kNetconfRefusals[kNetconfAddressCount] = {
    "IP address cannot be broadcast or multicast address",
    "Netmask cannot be broadcast or multicast address",
    "Gateway cannot be broadcast or multicast address",
    "DNS IP cannot be broadcast or multicast address",
    "DNS2 IP cannot be broadcast or multicast address",
};

int ApplyNetconfEntry(ServerInfo& record, const NetconfEntry& entry)
{
    uint32_t network[kNetconfAddressCount];
    for (int i = 0; i < kNetconfAddressCount; ++i) {
        network[i] = htonl(entry.hostOrder[i]);
        if (!IsHostAddress(network[i]))
            return i;
    }
    if (entry.autoIp)
        record.addressMode = AddressModeFromChoice(record.modelCode, record.addressMode, entry.choice);
    record.ipAddress = network[kNetconfIp];
    record.netmask = network[kNetconfNetmask];
    record.gateway = network[kNetconfGateway];
    record.dns1 = network[kNetconfDns1];
    record.dns2 = network[kNetconfDns2];
    return -1;
}

std::string SerialText(uint16_t serialNumber)
{
    char text[8];
    std::snprintf(text, sizeof text, "%05d", int(serialNumber));
    return text;
}
