// What the library and the orv-netadmin helper agree on: the program name, its
// group, the exit codes that carry a change's result, and how long each waits.
#pragma once
#include <cstdint>

#include "platform/NetPolicy.h"
#include "platform/NetTables.h"

inline constexpr const char* kNetAdminProgram = "orv-netadmin";
// Only its members may run the helper (platform/netadmin/grant.txt makes it so).
inline constexpr const char* kNetAdminGroup = "orvcfg";
// The helper ends itself this long after its start, whatever it is doing (it
// sends no change past NetPolicy's budget); the program waits longer for it,
// so that it hears how every run ended: a change made is never reported as
// failed, nor one refused as made.
inline constexpr uint32_t kNetAdminLimitMs = 4000;
inline constexpr uint32_t kNetAdminWaitMs = 5000;
static_assert(kNetAdminLimitMs >= kTableChangeBudgetMs + 1000 &&
                  kNetAdminWaitMs >= kNetAdminLimitMs + 1000,
              "the program outwaits the helper, which outlasts its last change");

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
    case kNetBusy: return 8;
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
    case 8: return kNetBusy;
    default: return kNetGeneralFailure;
    }
}
