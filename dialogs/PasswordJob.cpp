#include "dialogs/PasswordJob.h"

#include <cstring>

#include "device/ConfigTransfer.h"
#include "device/Connection.h"
#include "device/DeviceCommands.h"
#include "device/IpHelper.h"
#include "platform/SocketWait.h"

namespace {

void SetPasswordField(ServerInfo* server, const char (&password)[17])
{
    std::memset(server->password, 0, sizeof server->password);
    std::memcpy(server->password, password, strnlen(password, 16));
}

}  // namespace

void SetPasswordThread(PasswordJob* job)
{
    ServerInfo* server = &job->work;
    SetDeviceEntries(*server);
    job->state.store(kPasswordJobRunning, std::memory_order_release);
    int fd = -1;
    int outcome = kPasswordJobFailed;
    if (ConnectServer(server->ipAddress, &fd) == 0 && LoginServer(fd, "admin", job->oldPassword) == 0) {
        SetPasswordField(server, job->oldPassword);
        if (SetServerPassword(fd, server, job->newPassword) == 0 && CommitSettings(fd) == 0) {
            SetPasswordField(server, job->newPassword);
            if (job->newPassword[0])
                server->flags |= kServerFlagLocked;
            else
                server->flags &= uint8_t(~kServerFlagLocked);
            outcome = kPasswordJobDone;
        }
    }
    CloseSocket(fd);
    DeleteDeviceEntries(*server);
    job->state.store(outcome, std::memory_order_release);
}

void UnlockThread(UnlockJob* job)
{
    ServerInfo* server = &job->work;
    SetDeviceEntries(*server);
    job->state.store(kPasswordJobRunning, std::memory_order_release);
    int fd = -1;
    int outcome = kPasswordJobFailed;
    if (ConnectServer(server->ipAddress, &fd) == 0 && LoginServer(fd, "admin", job->password) == 0) {
        SetPasswordField(server, job->password);
        outcome = kPasswordJobDone;
    }
    CloseSocket(fd);
    DeleteDeviceEntries(*server);
    job->state.store(outcome, std::memory_order_release);
}

void ApplyPasswordOutcome(const PasswordJob& job)
{
    if (!job.server)
        return;
    std::memcpy(job.server->password, job.work.password, sizeof job.server->password);
    job.server->flags = job.work.flags;
}

void ApplyUnlockOutcome(const UnlockJob& job)
{
    if (!job.server)
        return;
    std::memcpy(job.server->password, job.work.password, sizeof job.server->password);
}
