// ORV-570 switches, converter row 6: the record size, item access and the text
// file converter. Items map ConfigItemId numbers (the shared ones this row
// serves and its own 801..875) to fields of the 21136-byte record.
#pragma once
#include <cstdint>

#include "config/ChangedGroupMask.h"
#include "config/ConfigItemId.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

inline constexpr int kConfig570Size = 21136;

// Shared numbers with a meaning of this row's own.
inline constexpr ConfigItemId ITEM_570_ADDRESS_MODE = 11;  // bits 0 and 1 of the flag word
inline constexpr ConfigItemId ITEM_570_PASSWORD = 14;      // index 0 user, 1 admin

// The row's own numbers. "port" items take a port index 0..29 (0..25 where noted).
enum : ConfigItemId {
    ITEM_570_CF_OPERATION = 801,
    ITEM_570_CF_CONFIG = 802,
    ITEM_570_CF_FIRMWARE = 803,
    ITEM_570_RESET_PASSWORD = 805,
    ITEM_570_ACCESS_IP = 807,          // entry 0..9: get "addr/mask" text, set the address
    ITEM_570_PORT_ENABLE = 808,
    ITEM_570_PORT_SPEED = 809,
    ITEM_570_PORT_FDX = 810,
    ITEM_570_PORT_MDI = 811,
    ITEM_570_TRUNK_TYPE = 812,
    ITEM_570_TRUNK_GROUP = 813,
    ITEM_570_READ_COMMUNITY = 814,
    ITEM_570_WRITE_COMMUNITY = 815,
    ITEM_570_ADMIN_AUTH_TYPE = 816,
    ITEM_570_ADMIN_ENCRYPT_KEY = 817,
    ITEM_570_USER_AUTH_TYPE = 818,
    ITEM_570_USER_ENCRYPT_KEY = 819,
    ITEM_570_TRAP_SERVER = 820,
    ITEM_570_TRAP_COMMUNITY = 821,
    ITEM_570_CONTROL_PORT = 822,
    ITEM_570_COUPLING = 823,
    ITEM_570_STP_ENABLE = 824,
    ITEM_570_STP_PRIORITY = 825,
    ITEM_570_STP_COST = 826,
    ITEM_570_BRIDGE_PRIORITY = 827,
    ITEM_570_INSPECT_TOS_GROUP = 828,  // group 0..4
    ITEM_570_INSPECT_COS = 829,
    ITEM_570_PORT_PRIORITY = 830,
    ITEM_570_COS_MAP = 831,            // class 0..7
    ITEM_570_TOS_MAP = 832,            // code 0..63
    ITEM_570_VLAN_ACCESS = 833,
    ITEM_570_VLAN_PVID = 834,
    ITEM_570_FORBIDDEN_VIDS = 835,
    ITEM_570_FIXED_VIDS = 836,
    ITEM_570_GMRP_ENABLE = 837,
    ITEM_570_MULTICAST_MODE = 838,
    ITEM_570_STORM_PROTECTION = 839,
    ITEM_570_STORM_MULTICAST = 840,
    ITEM_570_IGMP_QUERY_PERIOD = 841,
    ITEM_570_RATE_LIMIT = 842,         // port 0..25
    ITEM_570_DOT1X_DATABASE = 843,
    ITEM_570_RADIUS_SERVER = 844,
    ITEM_570_RADIUS_PORT = 845,
    ITEM_570_RADIUS_KEY = 846,
    ITEM_570_DOT1X_REAUTH = 847,
    ITEM_570_DOT1X_REAUTH_PERIOD = 848,
    ITEM_570_DOT1X_PORT_ENABLE = 849,  // port 0..25
    ITEM_570_MAIL_ADDRESS = 850,       // address 0..3
    ITEM_570_DOT1X_USER = 851,         // user 0..31
    ITEM_570_DOT1X_PASSWORD = 852,
    ITEM_570_DOT1X_DESCRIPTION = 853,
    ITEM_570_MAIL_PORT_EVENTS = 855,
    ITEM_570_MAIL_THRESHOLD = 856,
    ITEM_570_MAIL_DURATION = 857,
    ITEM_570_RELAY1_OVERRIDE = 858,
    ITEM_570_RELAY2_OVERRIDE = 859,
    ITEM_570_RELAY_POWER1 = 860,       // 860..865: three-valued relay events
    ITEM_570_RELAY_POWER2 = 861,
    ITEM_570_RELAY_DI1_N2F = 862,
    ITEM_570_RELAY_DI1_F2N = 863,
    ITEM_570_RELAY_DI2_N2F = 864,
    ITEM_570_RELAY_DI2_F2N = 865,
    ITEM_570_RELAY_PORT_LINK = 866,
    ITEM_570_RELAY_PORT_TRAFFIC = 867,
    ITEM_570_RELAY_THRESHOLD = 868,
    ITEM_570_RELAY_DURATION = 869,
    ITEM_570_FAST_RECOVERY = 870,
    ITEM_570_DEVICE_IP = 871,
    ITEM_570_COUPLING_PORT = 872,
    ITEM_570_WEB_CONFIG = 873,         // set only; 447 reads it
    ITEM_570_TELNET_CONSOLE = 874,     // set only; 448 reads it
    ITEM_570_ACCESS_MASK = 875,        // entry 0..9, set only; 807 reads it
};

int32_t ConfigSize570();

// Copies item id for the port or entry index out of the record: a byte, u16 or
// u32 written at out, or a terminated text (out holds the field width plus one).
// An id the row does not serve, or an index outside the item's range, leaves
// out untouched.
void GetConfigItem570At(ConfigItemId id, int index, const uint8_t* record, void* out);
// The row's GetItem: index 0 always.
void GetConfigItem570(ConfigItemId id, const uint8_t* record, void* out, const int* index);
// The row's SetItem: the index is read for the items that have one (null reads
// as 0). A value the item does not accept, an index outside its range, or an id
// the row does not serve changes nothing.
void SetConfigItem570(ConfigItemId id, uint8_t* record, const void* in, const int* index);

// The row's ExportText and ImportText.
void ExportConfig570(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);
uint32_t ImportConfig570(ServerInfo& server, uint8_t* record, ConfigStream& stream, ChangedGroupMask& mask);
