#include "dialogs/ServerJob.h"

#include "device/Connection.h"
#include "device/DeviceCommands.h"

namespace {

bool Cancelled(const ServerJob* job)
{
    return job->cancel.load(std::memory_order_acquire);
}

void RunServerJob(ServerJob* job, int (*exchange)(int socket, const ServerJob* job))
{
    bool ok = ConnectServerCancellable(job->server.ipAddress, &job->socket, &job->socketLock,
                                       &job->cancel) == 0;
    if (ok) {
        int fd = job->socket.load(std::memory_order_acquire);
        ok = !Cancelled(job) && LoginServer(fd, "admin", job->server.password) == 0 &&
             !Cancelled(job) && exchange(fd, job) == 0;
        CloseSocketSlot(&job->socket, &job->socketLock);
    }
    job->state.store(ok ? kServerJobDone : kServerJobFailed, std::memory_order_release);
}

int SendCommand(int socket, const ServerJob* job)
{
    return SendServerCommand(socket, static_cast<DeviceCommand>(job->code));
}

int SetFlag(int socket, const ServerJob* job)
{
    return SetServerFlag(socket, job->code, job->value);
}

}  // namespace

void SendCmdThread(ServerJob* job)
{
    RunServerJob(job, SendCommand);
}

void SetFlagThread(ServerJob* job)
{
    RunServerJob(job, SetFlag);
}

void CancelServerJob(ServerJob* job)
{
    job->cancel.store(true);  // sequentially consistent, paired with the connect's publish
    ShutdownSocketSlot(&job->socket, &job->socketLock);
}
