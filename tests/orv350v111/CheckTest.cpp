// The final check of an imported 1.1.1 record, as a table of cases: each case
// edits a sound record and names the result and what the record holds after.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Record.h"

namespace {

using namespace r350v111;
using Record = std::vector<uint8_t>;

// The port index p counts from 0 while the case names count from 1, so Trunk(r, 2, 1) puts port 3
// in Trk1. Group 0 takes the port out of trunking. The default speed of 1 matters because a member
// with speed 0 is refused with 0x40.
void Trunk(Record& r, int p, int group, int speed = 1)
{
    r[PortEntry(p) + kPortTrunkGroup] = uint8_t(group);
    r[PortEntry(p) + kPortSpeed] = uint8_t(speed);
}

// Static addressing, sound timers, distinct ring ports, no trunk, SNMP V1/V2c.
Record Sound()
{
    Record r(kRecordSize);
    // Filler makes untouched bytes mostly non-zero, so a field the check clears can be told from
    // one it leaves. The factor 13 is odd, so the values repeat only after 256 bytes, and one byte
    // in each run is 0: i = 59 gives 768, which is 0 in a byte.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(i * 13 + 1);
    putLe32(r.data(), kSystemFlags, 0);
    putNet32(r.data(), kIpAddress, inet_addr("192.168.1.20"));
    putNet32(r.data(), kNetmask, inet_addr("255.255.255.0"));
    putNet32(r.data(), kGateway, 0);
    for (int p = 0; p < 8; ++p) {
        Trunk(r, p, 0, 0);
        r[kPortLock + p] = 1;
    }
    putLe32(r.data(), kRelayEventEnable, 0);
    putLe32(r.data(), kRelayEventSelect, 0);
    // Times are in hundredths of a second. Max age 2000 lies between 2 x (200 + 100) = 600 and 2 x
    // (1500 - 100) = 2800, so a case can break one bound by changing a value or two.
    putLe16(r.data(), kStpHelloTime, 200);
    putLe16(r.data(), kStpMaxAge, 2000);
    putLe16(r.data(), kStpForwardDelay, 1500);
    putLe32(r.data(), kRedundancyFlags, 0);
    // Ports are stored here counting from 1, unlike the index Trunk() takes. Numbers 9 to 12 stand
    // for Trk1 to Trk4, which the Rapid Loop cases use.
    r[kRingPort1] = 1;
    r[kRingPort2] = 2;
    r[kCouplingControlPort] = 3;
    r[kCouplingPort] = 4;
    r[kSnmpVersion] = 3;
    // Twelve entries are eight ports followed by four trunks: index 8 is Trk1 and index 11 is
    // Trk4. Left as filler, they would count as enabled ports and device addresses, and the trunk
    // cases would fail for the wrong reason.
    for (int e = 0; e < 12; ++e) {
        r[kStpPortEnable + e] = 0;
        putNet32(r.data(), DeviceIpEntry(e), 0);
    }
    for (int i = 0; i < 128; ++i)
        putLe16(r.data(), StaticMulticastEntry(i), 0);
    for (int i = 0; i < 64; ++i)
        putLe16(r.data(), IgmpEntry(i), 0);
    // The admin password lives in a shared buffer outside the record. Each call of Sound() resets
    // it, so a case has to set its own password after the sound record is built, or the text is
    // lost.
    std::strcpy(PasswordCopy350v111, "adminpass");
    return r;
}

// Plays the device's current settings, the second argument of the check. Its addresses differ from
// those of Sound(), so the DHCP case can tell which of the two records a value came from.
Record Snapshot()
{
    Record s = Sound();
    putNet32(s.data(), kIpAddress, inet_addr("10.1.2.3"));
    putNet32(s.data(), kNetmask, inet_addr("255.0.0.0"));
    putNet32(s.data(), kGateway, inet_addr("10.0.0.1"));
    // The filler could never produce this word, since its neighbouring bytes differ by 13. Finding
    // it in a checked record therefore proves that the check copied it from the snapshot.
    putLe32(s.data(), kPreservedWord, 0xCAFEF00D);
    return s;
}

// Lays the text out as text, one NUL, then blanks: "abc" becomes three letters, a NUL and twelve
// blanks. A 16-character text fills the field without a NUL. Longer texts must not be passed,
// because the copy is not limited to the field.
void SetUserPassword(Record& r, const char* text)
{
    uint8_t* f = &r[kUserPassword];
    std::memset(f, ' ', 16);
    size_t n = std::strlen(text);
    std::memcpy(f, text, n);
    if (n < 16)
        f[n] = 0;
}

struct Case {
    const char* name;
    std::function<void(Record&)> edit;
    // The whole result word is compared, so an extra error bit fails the case too. A refusal in
    // this table is one bit: 0x10 addresses, 0x40 trunk groups, 0x80 ring and spanning tree,
    // 0x1000 static multicast, 0x20000 relay events, 0x80000 device IPs, 0x800000 SNMP keys.
    uint32_t result;
    // Left null when the result alone settles the case; the loop then skips it.
    std::function<bool(const Record&)> after = nullptr;
};

const Case kCases[] = {
    {"sound record", [](Record&) {}, 0},
    {"five ports in Trk2", [](Record& r) { for (int p = 0; p < 5; ++p) Trunk(r, p, 2); }, 0x40},
    {"four ports in Trk2, speeds 1 2 1 2",
     [](Record& r) { for (int p = 0; p < 4; ++p) Trunk(r, p, 2, 1 + p % 2); }, 0},
    {"speeds 1 and 3 in one group", [](Record& r) { Trunk(r, 0, 1, 1); Trunk(r, 1, 1, 3); }, 0x40},
    {"a member with speed 0", [](Record& r) { Trunk(r, 0, 1, 0); }, 0x40},
    {"DHCP takes the device's addresses",
     [](Record& r) { putLe32(r.data(), kSystemFlags, 1); putNet32(r.data(), kIpAddress, 0); }, 0,
     [](const Record& r) { return net32(r.data(), kIpAddress) == inet_addr("10.1.2.3") &&
                                  net32(r.data(), kGateway) == inet_addr("10.0.0.1"); }},
    {"static with netmask 0", [](Record& r) { putNet32(r.data(), kNetmask, 0); }, 0x10},
    {"static with address 0", [](Record& r) { putNet32(r.data(), kIpAddress, 0); }, 0x10},
    {"flow control only at auto speed",
     [](Record& r) { r[PortEntry(0) + kPortSpeed] = 3; r[PortEntry(0) + kPortFlags] = 0x07;
                     // Port 2 keeps speed 0, which counts as auto, so its 0x07 survives. Port 1 at
                     // speed 3 loses bit 0x04 and ends as 0x03, with no error reported.
                     r[PortEntry(1) + kPortFlags] = 0x07; }, 0,
     [](const Record& r) { return r[PortEntry(0) + kPortFlags] == 0x03 && r[PortEntry(1) + kPortFlags] == 0x07; }},
    {"both DI 1 events on relay 2",
     [](Record& r) { putLe32(r.data(), kRelayEventEnable, 0xC0); putLe32(r.data(), kRelayEventSelect, 0xC0); }, 0x20000},
    {"both DI 2 events on relay 1", [](Record& r) { putLe32(r.data(), kRelayEventEnable, 0x300); }, 0x20000},
    {"DI 1 events on relays 1 and 2",
     [](Record& r) { putLe32(r.data(), kRelayEventEnable, 0xC0); putLe32(r.data(), kRelayEventSelect, 0x40); }, 0},
    {"one DI 1 event", [](Record& r) { putLe32(r.data(), kRelayEventEnable, 0x40); putLe32(r.data(), kRelayEventSelect, 0x40); }, 0},
    {"max age above 2 x (forward delay - 1 s)",
     [](Record& r) { putLe16(r.data(), kStpMaxAge, 2100); putLe16(r.data(), kStpForwardDelay, 1100); }, 0x80},
    {"max age below 2 x (hello + 1 s)", [](Record& r) { putLe16(r.data(), kStpMaxAge, 500); }, 0x80},
    {"ring port 1 is the coupling port, coupling off",
     [](Record& r) { r[kCouplingEnable] = 0; r[kCouplingPort] = 1; }, 0x80},
    {"V3 with MD5, seven-character admin password",
     [](Record& r) { r[kSnmpVersion] = 5; r[kSnmpAdminAuth] = 1; std::strcpy(PasswordCopy350v111, "1234567"); }, 0x800000},
    {"V3 with MD5, eight-character admin password",
     [](Record& r) { r[kSnmpVersion] = 4; r[kSnmpAdminAuth] = 1; r[kSnmpPrivacyFlags] = 0; std::strcpy(PasswordCopy350v111, "12345678"); }, 0},
    {"a blank ends the password",
     [](Record& r) { r[kSnmpVersion] = 5; r[kSnmpAdminAuth] = 2; r[kSnmpPrivacyFlags] = 0; std::strcpy(PasswordCopy350v111, "1234 5678"); }, 0x800000},
    {"V1/V2c skips the key rules",
     [](Record& r) { r[kSnmpVersion] = 3; r[kSnmpAdminAuth] = 1; std::strcpy(PasswordCopy350v111, "x"); }, 0},
    {"admin encryption with a short key",
     [](Record& r) { r[kSnmpVersion] = 5; r[kSnmpAdminAuth] = 1; r[kSnmpUserAuth] = 0; r[kSnmpPrivacyFlags] = 0x01;
                     // Six bytes take the NUL along, so the key ends after five characters instead
                     // of running on into filler. The admin password is still the sound one, which
                     // leaves the key as the only reason to refuse.
                     std::memcpy(&r[kSnmpAdminKey], "short\0", 6); }, 0x800000},
    {"user auth with a short user password",
     [](Record& r) { r[kSnmpVersion] = 5; r[kSnmpAdminAuth] = 0; r[kSnmpUserAuth] = 1; SetUserPassword(r, "abc"); }, 0x800000},
    {"user auth, user encryption with a long key",
     [](Record& r) { r[kSnmpVersion] = 5; r[kSnmpAdminAuth] = 0; r[kSnmpUserAuth] = 1; r[kSnmpPrivacyFlags] = 0x10;
                     SetUserPassword(r, "abcdefgh"); std::memcpy(&r[kSnmpUserKey], "longenough\0", 11); }, 0},
    {"no trunk: locks, lists and duplicate device IPs stay",
     [](Record& r) { putNet32(r.data(), DeviceIpEntry(0), inet_addr("10.9.9.9"));
                     // The same duplicate with a trunk in the record gives 0x80000 in the last
                     // case, so this one pins down that the rule applies only when trunking is in
                     // use.
                     putNet32(r.data(), DeviceIpEntry(1), inet_addr("10.9.9.9")); }, 0,
     [](const Record& r) { return r[kPortLock + 3] == 1 && r[kMirrorPort] == Sound()[kMirrorPort]; }},
    {"port 3 in Trk1 resets what trunking overrides",
     [](Record& r) { Trunk(r, 2, 1); putLe32(r.data(), kVlanPort + 4, 0x2005);
                     putLe16(r.data(), VlanEntry(5), 0x9007); putLe16(r.data(), IgmpEntry(0), 0x4002);
                     // The low 12 bits are the VID: entry 0 has VID 2, entry 1 has VID 1 and entry
                     // 2 has VID 3. Entry 1 is thus the last one that stays.
                     putLe16(r.data(), IgmpEntry(1), 0x7001); putLe16(r.data(), IgmpEntry(2), 0xE003);
                     putLe16(r.data(), IgmpEntry(2) + 2, 0x0FFF); }, 0,
     [](const Record& r) {
         // Port 6 is no trunk member, yet its lock goes from 1 to 0: one trunked port resets these
         // settings for the whole device.
         bool ok = r[kPortLock + 5] == 0 && r[kMirrorPort] == 0 && r[kMirroredPort] == 0 &&
                   r[kWatchDirection] == 2 && le16(r.data(), kManagementVid) == 1 &&
                   le32(r.data(), kVlanPort + 4) == 0x1001;
         for (int i = 0; i < 128; ++i)
             ok = ok && r[StaticUnicastEntry(i)] == 0;
         for (int e = 1; e < 64; ++e)
             ok = ok && !(le16(r.data(), VlanEntry(e)) & 0x8000) && le32(r.data(), VlanEntry(e) + 4) == 0;
         // The mask leaves out bits 0x7000 and asks only for the in-use bit and VID 1; 0x9001, for
         // example, becomes 0x8001.
         ok = ok && (le16(r.data(), VlanEntry(0)) & 0x8FFF) == 0x8001;
         // IGMP entries up to the first with VID 1 stay; the ones after it are cleared.
         ok = ok && le16(r.data(), IgmpEntry(0)) == 0x4002 && le16(r.data(), IgmpEntry(1)) == 0x7001 &&
              le16(r.data(), IgmpEntry(2)) == 0x8000 && le16(r.data(), IgmpEntry(2) + 2) == 0;
         return ok;
     }},
    {"multicast joins a trunk member port",
     [](Record& r) { Trunk(r, 2, 1); putLe16(r.data(), StaticMulticastEntry(3), 1);
                     // In this port mask bits 0 to 7 are the ports and bits 8 to 11 the trunks.
                     // 0x4 is port 3, now hidden behind Trk1, while 0x100 in the third of these
                     // cases names Trk1 itself and passes.
                     putLe32(r.data(), StaticMulticastEntry(3) + 8, 0x4); }, 0x1000},
    {"multicast joins Trk2, not in use",
     [](Record& r) { Trunk(r, 2, 1); putLe16(r.data(), StaticMulticastEntry(3), 1);
                     putLe32(r.data(), StaticMulticastEntry(3) + 8, 0x200); }, 0x1000},
    {"multicast joins Trk1, in use",
     [](Record& r) { Trunk(r, 2, 1); putLe16(r.data(), StaticMulticastEntry(3), 1);
                     putLe32(r.data(), StaticMulticastEntry(3) + 8, 0x100); }, 0},
    {"spanning tree on a trunk member",
     [](Record& r) { Trunk(r, 2, 1); r[kStpPortEnable + 2] = 1; }, 0x80},
    {"spanning tree on an unused trunk",
     [](Record& r) { Trunk(r, 2, 1); r[kStpPortEnable + 9] = 1; }, 0x80},
    {"Rapid Loop: Trk1 of four and four free ports",
     [](Record& r) { putLe32(r.data(), kRedundancyFlags, 2); r[kRingPort1] = 9;
                     for (int p = 4; p < 8; ++p) Trunk(r, p, 1); }, 0},
    {"Rapid Loop: 3 in Trk1, 3 in Trk2, two free",
     [](Record& r) { putLe32(r.data(), kRedundancyFlags, 2); r[kRingPort1] = 7;
                     // 1 + p / 3 puts ports 1 to 3 in Trk1 and 4 to 6 in Trk2. Ring port 1 moves
                     // to 7, a free port, because port 1 has become a member, which a later case
                     // shows to be refused.
                     for (int p = 0; p < 6; ++p) Trunk(r, p, 1 + p / 3); }, 0},
    {"Rapid Loop: four in Trk1 and four in Trk2",
     [](Record& r) { putLe32(r.data(), kRedundancyFlags, 2); r[kRingPort1] = 9;
                     for (int p = 0; p < 8; ++p) Trunk(r, p, 1 + p / 4); }, 0x80},
    {"Rapid Loop: ring port 1 is a member",
     [](Record& r) { putLe32(r.data(), kRedundancyFlags, 2); Trunk(r, 0, 1); }, 0x80},
    {"Rapid Loop: ring port 1 an unused trunk",
     [](Record& r) { putLe32(r.data(), kRedundancyFlags, 2); Trunk(r, 7, 1); r[kRingPort1] = 10; }, 0x80},
    {"device IP on a trunk member",
     [](Record& r) { Trunk(r, 2, 1); putNet32(r.data(), DeviceIpEntry(2), inet_addr("10.0.0.9")); }, 0x80000},
    {"device IP on an unused trunk",
     [](Record& r) { Trunk(r, 2, 1); putNet32(r.data(), DeviceIpEntry(11), inet_addr("10.0.0.9")); }, 0x80000},
    {"duplicate device IPs with trunking",
     [](Record& r) { Trunk(r, 2, 1); putNet32(r.data(), DeviceIpEntry(0), inet_addr("10.0.0.9"));
                     // Port 1 is free and Trk1 is in use, so neither entry is wrong by itself and
                     // only the equal addresses can cause the error.
                     putNet32(r.data(), DeviceIpEntry(8), inet_addr("10.0.0.9")); }, 0x80000},
};

TEST(Config350v111Check, Cases)
{
    const Record snapshot = Snapshot();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The order counts: Sound() resets the shared password, and only then may the edit change
        // it.
        Record r = Sound();
        c.edit(r);
        Record snap = snapshot;
        EXPECT_EQ(CheckConfig350v111(r.data(), snap.data()), c.result);
        // The snapshot is input only. Comparing a fresh copy per case catches a write to it and
        // keeps such a write out of the later cases.
        EXPECT_EQ(snap, snapshot);
        if (c.result == 0) {
            EXPECT_EQ(r[kClearedText], 0);
            EXPECT_EQ(le32(r.data(), kPreservedWord), 0xCAFEF00Du);
        }
        if (c.after) {
            EXPECT_TRUE(c.after(r));
        }
    }
}

TEST(Config350v111Check, Helpers)
{
    EXPECT_EQ(CheckStpTimers350v111(1500, 2000, 200), 0);
    // Arguments are forward delay, max age, hello time. Here 2 x (1100 - 100) = 2000 is below
    // 2100; in the next call 500 is below 2 x (200 + 100) = 600.
    EXPECT_EQ(CheckStpTimers350v111(1100, 2100, 200), -1);
    EXPECT_EQ(CheckStpTimers350v111(1500, 500, 200), -1);
    Record r = Sound();
    EXPECT_EQ(CountLogicalPorts350v111(r.data()), 8);
    EXPECT_EQ(HasTrunkedPort350v111(r.data()), 0);
    Trunk(r, 0, 5);  // above 4: counts nothing, but is "trunked"
    EXPECT_EQ(CountLogicalPorts350v111(r.data()), 7);
    EXPECT_EQ(HasTrunkedPort350v111(r.data()), 1);
    EXPECT_EQ(CheckTrunkGroups350v111(r.data()), 0);
}

}  // namespace
