// One emulated device: its identity, what it answers and how it misbehaves.
// Plain data, copied into a responder; later protocols add their own fields.
// Addresses are IPv4 in network order.
#pragma once
#include <cstddef>
#include <cstdint>

// One switch per fault, applied to one kind of exchange.
enum class EmuFault {
    None,
    WrongOpcode,     // first byte off by one
    WrongId,         // request id not echoed
    WrongStatus,     // get-info status byte 1
    WrongInterface,  // search reply names another requesting interface
    WrongLength,     // one byte short
    Oversize,        // the right reply followed by padding up to oversizeLength
    Silence,         // no reply at all
    Delay,           // the right reply after delayMs
};

struct EmuDevice {
    // Identity on the wire.
    uint32_t ip = 0;            // replies leave from this address
    uint8_t mac[6] = {};        // use the interface's real MAC where unicast must reach it
    uint16_t modelCode = 0;
    uint16_t serialNumber = 0;
    uint32_t webPort = 80;
    int ifindex = 0;            // interface (in the device namespace) it answers on; 0: any

    // Discovery.
    bool longReply = false;     // 64-byte reply with the model name (a video server)
    char modelName[40] = {};
    bool replyByBroadcast = false;  // to 255.255.255.255 instead of the requester
    bool answerI = true;        // answers the 'I' request
    bool answerH = true;        // answers the 'H' request
    EmuFault searchFault = EmuFault::None;
    // A crafted search reply: a frame of its own, sent by broadcast, whose IP
    // source is claimedIp whatever the interface holds (0.0.0.0, the host's
    // own address, a loopback address: what no socket would send).
    bool craftedReply = false;
    uint32_t claimedIp = 0;

    // Get-info: the reply length picks the form (86, 98, 178 or 1186).
    size_t getInfoLength = 86;
    uint32_t firmwareVersion = 0;
    uint8_t flags = 0;
    char serverName[30] = {};
    uint32_t netmask = 0;
    uint32_t gateway = 0;
    uint32_t dns1 = 0;
    uint32_t dns2 = 0;
    uint32_t addressMode = 0;
    char location[80] = {};
    uint8_t moduleType[8] = {};
    char moduleName[8][16] = {};
    char moduleText[8][120] = {};
    EmuFault getInfoFault = EmuFault::None;

    // The 'J' query: three values at reply bytes 18-29 as they are.
    uint32_t queryValues[3] = {};
    EmuFault queryFault = EmuFault::Silence;

    uint32_t delayMs = 0;        // for EmuFault::Delay
    size_t oversizeLength = 1300;  // for EmuFault::Oversize
};
