// ConfigImportError: the bit set that a converter row's import reader returns,
// one bit per group of settings in which it found an invalid value; 0 means the
// file was read without error. The messages are shown for the first set bit in
// a fixed order of the groups, which is not the order of the bits.
#pragma once
#include <cstdint>
#include <string>

#include "config/ConfigStream.h"  // ConfigRefusal

enum ConfigImportError : uint32_t {
    kImportErrSystem = 0x1,
    kImportErrPassword = 0x2,            // no message
    kImportErrAccessibleIp = 0x4,
    kImportErrPort = 0x8,
    kImportErrNetwork = 0x10,
    kImportErrTime = 0x20,
    kImportErrPortTrunking = 0x40,
    kImportErrRedundancy = 0x80,
    kImportErrQos = 0x200,
    kImportErrVlan = 0x400,
    kImportErrIgmpSnooping = 0x800,
    kImportErrStaticMulticast = 0x1000,
    kImportErrRateLimiting = 0x2000,
    kImportErrPortLock = 0x4000,
    kImportErrStaticUnicast = 0x8000,
    kImportErrEmailWarning = 0x10000,
    kImportErrRelayAlarm = 0x20000,
    kImportErrLineSwap = 0x40000,
    kImportErrDeviceIp = 0x80000,
    kImportErrMirror = 0x100000,
    kImportErrModelName = 0x200000,      // no message
    kImportErrFileHeader = 0x400000,     // no message
    kImportErrSnmp = 0x800000,
    kImportErrGmrp = 0x1000000,
    kImportErrBandwidth = 0x2000000,
    kImportErrCf = 0x4000000,
    kImportErr8021x = 0x8000000,
    // The file as a whole, before any value is read: no end line (cut short), or
    // saved as UTF-16.
    kImportErrFileCut = 0x10000000,
    kImportErrNotPlainText = 0x20000000,
};

// The message for the first set bit in the fixed order, or nullptr when no bit
// with a message is set.
const char* ConfigImportErrorMessage(uint32_t errors);

// The message, and where the reader noted the value it refused, the key and
// line to look at (then also for a group without a message of its own); empty
// when there is nothing to say.
std::string ConfigImportErrorText(uint32_t errors, const ConfigRefusal* refusal);

// Shows that text in a message box with the stop icon; nothing when it is empty.
void ShowConfigFileErrors(unsigned errors, const ConfigRefusal* refusal = nullptr);
