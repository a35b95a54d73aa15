#include "dialogs/UpgradeHttp.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "device/MultipartForm.h"
#include "dialogs/JobProgressLogic.h"
#include "platform/HttpClient.h"
#include "platform/ProtocolLimits.h"
#include "platform/RegularFile.h"
#include "platform/Trace.h"

namespace {

// The page the device answers with is about 2 KB; anything far beyond is not wanted.
constexpr size_t kMaxReplyBytes = 64 * 1024;

// The image whole, as it was when opened. Only a regular file within the
// bound is read: a pipe would hold the worker in its open for good, a device
// would never end. false (and nothing is sent) when it cannot be read so.
bool ReadImage(const char* path, std::string* bytes)
{
    if (ReadRegularFile(path, off_t(Limits().videoFirmwareImageBytes), bytes))
        return true;
    Trace("firmware upload: %s refused: %s\n", path, OpenFailureReason(errno).c_str());
    return false;
}

void Finish(UpgradeJob* job, int state, int error)
{
    if (state == kUpgradeFailed)
        job->error.store(error, std::memory_order_release);
    job->state.store(state, std::memory_order_release);
}

std::string Field(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

}  // namespace

void UploadFirmwareHttpThread(UpgradeJob* job)
{
    std::string head;
    if (!FirmwareUploadPartHead(job->filePath, &head)) {
        Finish(job, kUpgradeFailed, kUpgradeErrFormatOrMemory);
        return;
    }
    std::string image;
    if (!ReadImage(job->filePath, &image)) {
        Finish(job, kUpgradeFailed, kUpgradeErrFormatOrMemory);
        return;
    }
    std::string body = MultipartBody(head, image);
    image = std::string();  // the body holds it now
    std::string user = Field(job->server.webUser, sizeof job->server.webUser);
    std::string password = Field(job->server.webPassword, sizeof job->server.webPassword);
    char host[INET_ADDRSTRLEN] = {};
    in_addr address{job->server.ipAddress};
    inet_ntop(AF_INET, &address, host, sizeof host);

    HttpRequest request;
    request.method = "POST";
    request.host = host;
    request.port = WebPort(job->server);
    request.path = "/ulvo-cgi/UploadFirmwareFile.cgi";
    request.http10 = true;
    request.userAgent = "HTTP";
    request.user = user.c_str();
    request.password = password.c_str();
    request.headers = {std::string(kFormContentType)};
    request.body = body;
    request.maxBody = kMaxReplyBytes;
    request.cancel = &job->cancel;
    request.replyWaitMs = Limits().httpFirmwareReplyMs;
    uint64_t before = 0;
    request.onReceived = [job, &before](size_t received) {
        job->progress.store(VideoReplyProgress(before), std::memory_order_relaxed);
        before = received;
    };

    HttpReply reply;
    std::string why;
    HttpResult result = HttpPerform(request, &reply, &why);
    explicit_bzero(password.data(), password.size());
    if (result == HttpResult::Failed)
        Trace("firmware upload failed: %s\n", why.c_str());
    // A device that refuses before it has read the image may close on it and
    // break the send; the reply head that came first still names the refusal.
    const bool answered = result == HttpResult::Ok || (result == HttpResult::Failed && reply.headReceived);
    if (!answered)
        Finish(job, kUpgradeFailed, kUpgradeErrNetwork);
    else if (reply.body.find("Unauthorized") != std::string::npos || reply.status == 401)
        Finish(job, kUpgradeFailed, kUpgradeErrUnauthorized);
    else if (reply.body.find("File size mismatch") != std::string::npos)
        Finish(job, kUpgradeFailed, kUpgradeErrVersionMismatch);
    else if (result != HttpResult::Ok)
        Finish(job, kUpgradeFailed, kUpgradeErrNetwork);
    else if (reply.status < 200 || reply.status > 299)
        // A refusal the page does not name is still a refusal, never "Completed".
        Finish(job, kUpgradeFailed, kUpgradeErrFormatOrMemory);
    else if (reply.body.empty() || reply.truncated)
        // The device answers a stored image with its page of about 2 KB: no
        // page, or one beyond the bound, is not that answer.
        Finish(job, kUpgradeFailed, kUpgradeErrFormatOrMemory);
    else
        Finish(job, kUpgradeDone, 0);
}
