#include "device/ImageUpload.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "device/CommandExchange.h"
#include "platform/ByteReader.h"
#include "platform/ProtocolLimits.h"
#include "platform/RegularFile.h"
#include "platform/SocketWait.h"
#include "platform/TickCount.h"
#include "platform/Trace.h"

namespace {

constexpr size_t kPiece = 1024;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool Cancelled(const UpgradeJob* job)
{
    return job->cancel.load(std::memory_order_acquire);
}

// Without a final reply the image counts as stored only when the device has
// it all. On an open connection every byte still unacknowledged really did not
// arrive; after a close or reset the acknowledgements of the last segments may
// have died with the connection, so only bytes never sent count against it.
int WithoutFinalReply(int socket, bool connectionEnded)
{
    long missing = connectionEnded ? UnsentBytes(socket) : UnacknowledgedBytes(socket);
    if (missing != 0) {
        Trace("upload: %ld bytes never reached the device\n", missing);
        return kUpgradeErrTransmit;
    }
    return 0;
}

}  // namespace

unsigned SumDwords(const void* data, unsigned length)
{
    ByteReader in(data, length);
    uint32_t sum = 0;
    for (unsigned i = 0; i < length / 4; ++i)
        sum += in.le32();
    return sum;
}

int MapUploadStatus(unsigned char status)
{
    switch (static_cast<int8_t>(status)) {
    case -7: return kUpgradeErrDowngrade;
    case -6: return kUpgradeErrModel;
    case -4: return kUpgradeErrFormat;
    case -3: return kUpgradeErrTimeout;
    case -2: return kUpgradeErrFormatOrMemory;
    default: return kUpgradeErrTransmit;
    }
}

int UploadFile(int socket, UpgradeJob* job)
{
    job->state.store(kUpgradeTransmitting, std::memory_order_release);
    const uint8_t opcode = uint8_t(job->kind);
    const ProtocolLimits& limits = Limits();
    if (job->kind != kUpgradeFirmware && job->kind != kUpgradeBios && job->kind != kUpgradeFbBin &&
        job->kind != kUpgradePlus30)
        return kUpgradeErrTransmit;  // never send an opcode this transfer does not own

    // Only a regular file whose length the header can carry; a pipe would hold
    // the worker in its open for good, a device would never end.
    File file(job->filePath ? OpenRegularFile(job->filePath, off_t(UINT32_MAX)) : nullptr);
    struct stat info;
    if (!file || fstat(fileno(file.get()), &info) != 0) {
        if (job->filePath)
            Trace("upload: %s refused: %s\n", job->filePath, OpenFailureReason(errno).c_str());
        return kUpgradeErrTransmit;
    }
    const uint32_t length = uint32_t(info.st_size);
    std::setvbuf(file.get(), nullptr, _IOFBF, 64 * 1024);  // fewer reads than pieces
    if (opcode == kUpgradeFbBin && length % 4 != 0)
        return kUpgradeErrFormat;  // the sum is defined on whole words only

    uint8_t header[5];
    ByteWriter(header, sizeof header).u8(opcode);
    ByteWriter(header + 1, 4).le32(length);
    SendRequest(socket, header, sizeof header);  // a dead link shows in the reply

    const Deadline goAhead(limits.replyMs);
    WaitResult wait = WaitReadable(socket, limits.replyMs);
    if (wait == WaitResult::Error)
        return kUpgradeErrNetwork;
    if (wait == WaitResult::Timeout)
        return kUpgradeErrTimeout;
    if (Cancelled(job))
        return kUpgradeErrNetwork;
    uint8_t reply[2];
    ssize_t got = RecvOnce(socket, reply, sizeof reply);
    // The go-ahead may come in two segments: the second within the same wait.
    if (got == 1 && ReceiveData(socket, reply + 1, 1, limits.replyMs, goAhead))
        got = 2;
    if (Cancelled(job))
        return kUpgradeErrNetwork;
    if (got != 2 || reply[0] != opcode)
        return kUpgradeErrTransmit;
    if (opcode == kUpgradeFirmware) {
        if (reply[1] != 0)
            return MapUploadStatus(reply[1]);
    } else if (reply[1] != 1) {
        return kUpgradeErrModel;
    }

    uint32_t sent = 0;
    uint32_t last = GetTickCount32();
    uint32_t sum = 0;
    uint8_t piece[kPiece];
    while (sent < length) {
        if (Cancelled(job))
            return kUpgradeErrNetwork;
        wait = WaitWritable(socket, limits.uploadPieceMs);
        if (wait == WaitResult::Error)
            return kUpgradeErrNetwork;
        if (wait == WaitResult::Timeout) {
            if (TicksSince(last) > limits.uploadPieceMs)
                return kUpgradeErrTimeout;
            continue;
        }
        last = GetTickCount32();
        size_t n = length - sent < kPiece ? length - sent : kPiece;
        if (std::fread(piece, 1, n, file.get()) != n)
            return kUpgradeErrTransmit;  // the file changed under us: never send a short image
        if (opcode == kUpgradeFbBin)
            sum += SumDwords(piece, unsigned(n));
        if (!SendBytes(socket, piece, n))
            return kUpgradeErrNetwork;
        sent += uint32_t(n);
        job->progress.store(int(uint64_t(sent) * 100 / length), std::memory_order_release);
    }
    file.reset();
    if (opcode == kUpgradeFbBin) {
        uint8_t tail[4];
        ByteWriter(tail, sizeof tail).le32(sum);
        if (!SendBytes(socket, tail, sizeof tail))
            return kUpgradeErrNetwork;
    }
    job->progress.store(0, std::memory_order_release);
    job->state.store(kUpgradeSaving, std::memory_order_release);

    const Deadline finalWait(limits.uploadFinalMs);
    wait = WaitReadable(socket, limits.uploadFinalMs);
    if (Cancelled(job))
        return kUpgradeErrNetwork;  // the shutdown looks like a closed link, which would count as done
    if (wait == WaitResult::Error)
        return kUpgradeErrNetwork;
    if (wait == WaitResult::Timeout)  // a switch may store the image and restart without answering
        return WithoutFinalReply(socket, false);
    got = RecvOnce(socket, reply, sizeof reply);
    if (got < 0) {
        Trace("socket error %d\n", errno);
        return WithoutFinalReply(socket, true);
    }
    // The status may come in a segment of its own: it is waited for within the
    // same wait, since a failure status must never pass for no reply at all.
    if (got == 1 && reply[0] == opcode && ReceiveData(socket, reply + 1, 1, limits.uploadFinalMs, finalWait))
        got = 2;
    if (Cancelled(job))
        return kUpgradeErrNetwork;
    if (got != 2)
        return WithoutFinalReply(socket, got == 0);
    if (reply[0] != opcode)
        return kUpgradeErrTransmit;
    return reply[1] == 1 ? 0 : MapUploadStatus(reply[1]);
}
