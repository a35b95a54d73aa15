// What the library and the orv-netadmin helper agree on: the program name, its
// group, the exit codes that carry a change's result, and how long the library waits.
#pragma once
#include <cstdint>

#include "platform/NetTables.h"

inline constexpr const char* kNetAdminProgram = "orv-netadmin";
// Only its members may run the helper (platform/netadmin/grant.txt makes it so).
inline constexpr const char* kNetAdminGroup = "orvcfg";
inline constexpr uint32_t kNetAdminWaitMs = 3000;

// Exit codes: 0 success, 1.. one per result; anything else is a general failure.
inline int NetResultToExitCode(int result)
{
    switch (result) {
    case kNetOk: return 0;
    case kNetAccessDenied: return 1;
    case kNetNotSupported: return 3;
    case kNetInvalidParameter: return 4;
    case kNetNotFound: return 5;
    case kNetAlreadyExists: return 6;
    case kNetNoResources: return 7;
    default: return 2;
    }
}

inline int NetResultFromExitCode(int code)
{
    switch (code) {
    case 0: return kNetOk;
    case 1: return kNetAccessDenied;
    case 3: return kNetNotSupported;
    case 4: return kNetInvalidParameter;
    case 5: return kNetNotFound;
    case 6: return kNetAlreadyExists;
    case 7: return kNetNoResources;
    default: return kNetGeneralFailure;
    }
}
