// A device record that passes the final check as it stands, and a call of the
// row-1 reader on a file body behind the usual header lines.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/ConfigStream.h"
#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Import.h"
#include "config/orv350/Config350v111Lists.h"
#include "config/orv350/Config350v111Record.h"
#include "device/ServerInfo.h"

namespace support350v111 {

using namespace r350v111;

// Every byte patterned so that a stray write shows; the fields that the final
// check judges are set to a sound static configuration without trunks.
inline std::vector<uint8_t> DeviceRecord(uint8_t seed = 3)
{
    std::vector<uint8_t> r(kRecordSize);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(i * 7 + seed);
    putLe32(r.data(), kSystemFlags, 0);
    putNet32(r.data(), kIpAddress, 0x0A01A8C0);  // 192.168.1.10
    putNet32(r.data(), kNetmask, 0x00FFFFFF);
    r[kClearedText] = 0;
    for (int p = 0; p < kPorts; ++p) {
        std::memset(&r[PortEntry(p)], 0, 4);
        putLe32(r.data(), kVlanPort + 4 * p, 0x1001);  // Access, PVID 1
    }
    putLe32(r.data(), kRelayEventEnable, 0);
    putLe32(r.data(), kRelayEventSelect, 0);
    putLe16(r.data(), kStpHelloTime, 200);
    putLe16(r.data(), kStpMaxAge, 2000);
    putLe16(r.data(), kStpForwardDelay, 1500);
    putLe32(r.data(), kRedundancyFlags, 0);
    r[kRingPort1] = 1;
    r[kRingPort2] = 2;
    r[kCouplingControlPort] = 3;
    r[kCouplingPort] = 4;
    r[kSnmpVersion] = 3;  // V1 and V2c: no SNMPv3 key rules
    std::memset(&r[kStpPortEnable], 0, kPortsAndTrunks);
    for (int i = 0; i < kPortsAndTrunks; ++i) {
        r[kStpPortPriority + i] = 0x80;
        putLe32(r.data(), kStpPortCost + 4 * i, 200000);
    }
    for (int i = 0; i < kPortsAndTrunks; ++i)
        putLe32(r.data(), DeviceIpEntry(i), 0);
    // Settings within the ranges that the file accepts.
    for (int i = 0; i < kPorts; ++i) {
        r[kPortPriority + i] &= 3;
        r[kCosMap + i] &= 3;
        r[kPortLock + i] = 0;
        r[kRelayPortEnable + i] &= ~3;  // one link event per port at most
        r[kRelayPortSelect + i] &= ~3;
        r[kRateLimit + 4 * i] &= 3;
        r[kRateLimit + 4 * i + 1] &= 0x87;
        r[kRateLimit + 4 * i + 2] &= 7;
        r[kMailPortEvents + i] &= 7;
        putLe32(r.data(), kMailPortLoad + 4 * i, 10u << 16 | 50);
        putLe32(r.data(), kRelayPortLoad + 4 * i, 20u << 16 | 60);
    }
    for (int i = 0; i < 64; ++i)
        r[kTosMap + i] &= 3;
    r[kTimeZone] = 22;
    putLe32(r.data(), kTimeQueryPeriod, 600);
    putLe32(r.data(), kMailSystemEvents, 0x1);
    putLe16(r.data(), kIgmpQueryPeriod, 125);
    r[kSnmpPrivacyFlags] = 0;
    r[kSnmpAdminAuth] = 0;
    r[kSnmpUserAuth] = 0;
    std::memset(&r[kAccessIp], 0, 80);
    // The device's IGMP table: VLAN 1 and VLAN 23, the rest empty.
    for (int i = 0; i < kIgmpEntries; ++i)
        putLe16(r.data(), IgmpEntry(i), 0);
    putLe16(r.data(), IgmpEntry(0), 1);
    putLe16(r.data(), IgmpEntry(1), 23);
    putLe16(r.data(), IgmpEntry(0) + 2, 0x0F);
    putLe16(r.data(), IgmpEntry(1) + 2, 0x0F);
    return r;
}

inline std::string FileOf(const std::string& body)
{
    return "[Lanterra Server Configuration File]\n# Model Name\nModelName\tORV-350\n" + body +
           "\n\n# ----------End of File----------\n";
}

inline uint32_t Import(const std::string& body, std::vector<uint8_t>& record,
                       uint16_t model = 0x0C08, const char* password = "admin123")
{
    ServerInfo info;
    info.modelCode = model;
    std::strncpy(info.password, password, 16);
    ConfigStream stream(FileOf(body));
    ChangedGroupMask mask;
    return ImportConfig350v111(info, record.data(), stream, mask);
}

// Every section with values away from the device's, and every list.
inline const char* const kRichBody =
    "SwitchName\tLine 4 cabinet\nLocation\tHall B, row 7\nSysDescr\tbackbone\nContact\tops desk\n"
    "WebConfig\t1\nTelnetConsole\t0\nUserPassword\tuserpass9\n"
    "Enable_AccessIp\t1\nAccessIp1\t192.168.127.253/255.255.255.0\nAccessIp3\t10.0.0.0/255.0.0.0\n"
    "Port1_Enable\t1\nPort1_MDIFlag\t1\nPort1_FDX\t1\nPort1_Speed\t0\n"
    "Port2_Enable\t0\nPort2_MDIFlag\t2\nPort2_FDX\t0\nPort2_Speed\t3\n"
    "Port7_Speed\t2\nPort8_Speed\t1\n"
    "AUTOIP\t0\nIPAddress\t192.168.1.77\nNetmask\t255.255.255.0\nGateway\t192.168.1.1\n"
    "DNSIP\t8.8.8.8\nDNSIP1\t\n"
    "SNMPVERSION\t1\nV1_V2c_RCommunity\tpublic\nV1_V2c_RWCommunity\tprivate ring\n"
    "Admin_AuthType\t1\nAdmin_ADEEnable\t1\nAdmin_DataEncryption\tadminkey1\n"
    "User_AuthType\t2\nUser_ADEEnable\t0\nUser_DataEncryption\tuserkey12\n"
    "TRAP\ttrap.example\nTRAP_Community\ttraps\n"
    "TimeZone\t49\n1stTimeSrv\tntp1.example\n2ndTimeSrv\t10.0.0.5\nQueryTimePeriod\t3600\n"
    "RedundantProtol\t0\n"
    "STP_EN1\t1\nSTP_EN2\t0\nPort_ID1\t8\nPort_ID9\t3\nPortCost1\t200000\nPortCost12\t19\n"
    "HelloTime\t2\nMaxAge\t20\nForwarding\t15\nBridgeId\t8\n"
    "QosMechanism\t1\nQosInspectTos1\t1\nQosInspectCos2\t1\nQosPortPriority3\t2\nCosMap5\t3\n"
    "ToSMap1-4\t0|1|2|3\nToSMap61-64\t3|2|1|0\n"
    "SysVID\t10\n"
    "VLANType1\t0\nVLANPvid1\t10\nFrbVid1\t30\nFixVid1\t20,23\n"
    "VLANType2\t1\nVLANPvid2\t20\n"
    "VLANType3\t0\nVLANPvid3\t1\nFixVid3\t10,2001\n"
    "EnableIGMPSnoop\t1\nQUERY_PERIOD\t125\n"
    "IGMPSNOOP\t23\t1\t0\t5,8\n"
    "MMAC\t01-00-5E-01-02-03\t1,3\nMMAC\t01-00-5E-0A-0B-0C\t2\n"
    "RLI_port1\t2 512K 0 0 1\nRLI_port4\t0 8M 1 1 1\nRLE_port2\t4M\n"
    "UMAC\t00-11-22-33-44-55 1 2\nUMAC\t00-11-22-33-44-66 4 0\nLockPort1\t1\nLockPort4\t1\n"
    "SMTPServer\tmail.example\nSMTPAccount\talerts\nSMTPPassword\tsmtp secret\n"
    "1st_e-mail_address\tops@example\n2nd_e-mail_address\t\n3rd_e-mail_address\tlead@example\n"
    "4th_e-mail_address\tnoc@example\n"
    "SystemEvents\t1f\nPortEvents_1\t5\nTraffic-Threshold1\t80%\nTraffic-Duration1\t30 sec\n"
    "Relay1Override\t1\nPower_Input_1_failure(On->Off)\t2\nRW_DI1_N2F\t1\nRW_DI1_F2N\t2\n"
    "PortLink_2\t3\nPortTraf_3\t2\nTraffic_Threshold_3\t90%\nTraffic_Duration_3\t12 sec\n"
    "Device1_IP\t192.168.1.201\nDevice9_IP\t\nDevice12_IP\t192.168.1.212\n"
    "FASTRECOVERY\t1\nMirrorPort\t2\nMirroredPort\t5\nWatchDirection\t1\n";

// A record that every settable field of kRichBody has gone through once.
inline std::vector<uint8_t> SettledRecord()
{
    std::vector<uint8_t> record = DeviceRecord();
    EXPECT_EQ(Import(kRichBody, record), 0u);
    return record;
}

inline std::string FieldText(const std::vector<uint8_t>& r, int off, size_t width)
{
    const char* p = reinterpret_cast<const char*>(&r[off]);
    return std::string(p, strnlen(p, width));
}

}  // namespace support350v111
