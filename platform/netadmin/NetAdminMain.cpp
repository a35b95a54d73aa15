// orv-netadmin's start. A member of the tool's group runs it as themself and
// may stop it (SIGSTOP) at any point, also while it holds the tables' lock:
// before anything else it sets a timer that ends it (SIGKILL, which a stop does
// not hold up) at its bound, so that no member holds the lock for ever and the
// program, which waits longer, always hears how it ended.
#include <signal.h>
#include <time.h>

#include "platform/NetAdminProtocol.h"
#include "platform/netadmin/NetAdminCommand.h"

namespace {

bool EndItselfAfter(uint32_t ms)
{
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        return false;
    itimerspec when{};
    when.it_value.tv_sec = time_t(ms / 1000);
    when.it_value.tv_nsec = long(ms % 1000) * 1000000L;
    return timer_settime(timer, 0, &when, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Without its bound it does nothing (a caller's RLIMIT_SIGPENDING of 0, say).
    if (!EndItselfAfter(kNetAdminLimitMs))
        return NetResultToExitCode(kNetGeneralFailure);
    return NetAdminCommand(argc, argv);
}
