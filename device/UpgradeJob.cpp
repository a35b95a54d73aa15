#include "device/UpgradeJob.h"

#include "device/Connection.h"
#include "device/ImageUpload.h"

const char* SwitchUpgradeErrorText(int error)
{
    switch (error) {
    case -1: return "Firmware format error/Out of memory";
    case -3: return "Network connection fail";
    case -4: return "Timeout";
    case -6: return "Transmit fail";
    case -10: return "Firmware format error";
    case -13: return "Not support this model";
    case -14: return "Not admit downgrade firmware v1.0";
    default: return "Fail";
    }
}

const char* VideoServerUpgradeErrorText(int error)
{
    switch (error) {
    case -3: return "Network connection fail";
    case -12: return "Firmware Version Mismatch";
    case -16: return "Unauthorized Username & Password";
    default: return "Upgrade Failure";
    }
}

void CancelUpgradeJob(UpgradeJob* job)
{
    job->cancel.store(true);  // sequentially consistent, paired with the connect's publish
    ShutdownSocketSlot(&job->socket, &job->socketLock);
}

namespace {

void Finish(UpgradeJob* job, int error)
{
    job->error.store(error, std::memory_order_release);
    job->state.store(error < 0 ? kUpgradeFailed : kUpgradeDone, std::memory_order_release);
}

bool Cancelled(const UpgradeJob* job)
{
    return job->cancel.load(std::memory_order_acquire);
}

}  // namespace

void RunSwitchUpgrade(UpgradeJob* job)
{
    int error = kUpgradeErrTransmit;
    if (ConnectServerCancellable(job->server.ipAddress, &job->socket, &job->socketLock,
                                 &job->cancel) != 0) {
        Finish(job, Cancelled(job) ? kUpgradeErrNetwork : kUpgradeErrTransmit);
        return;
    }
    int fd = job->socket.load(std::memory_order_acquire);
    if (LoginServer(fd, "admin", job->server.password) != 0)
        error = Cancelled(job) ? kUpgradeErrNetwork : kUpgradeErrTransmit;
    else if (Cancelled(job))
        error = kUpgradeErrNetwork;
    else
        error = UploadFile(fd, job);
    CloseSocketSlot(&job->socket, &job->socketLock);
    Finish(job, error);
}
