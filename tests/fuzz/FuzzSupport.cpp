/*
 * Carries what the fuzz entries share: the way a failed check ends the process, the setup that
 * makes a run silent and fast, comparisons over a server's fields, and files on disk.
 * QuietAndQuick changes sinks and limits that belong to the whole process, so it has to run before
 * the code under test. ScratchDir owns one folder for the life of the process, and WriteFile puts
 * bytes into a file at any path.
 */
#include "FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/MessageSink.h"
#include "platform/ProtocolLimits.h"
#include "platform/Trace.h"

namespace fuzz {

// abort raises a signal, which the fuzzer reports as a crash together with the input. It runs no
// destructors, so a scratch folder stays on disk after a failed check.
void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

void QuietAndQuick()
{
    // The fuzzer calls an entry once per input in the same process; the setup is needed only the
    // first time.
    static bool done = false;
    if (done)
        return;
    done = true;
    SetMessageSink([](const std::string&, MessageIcon) {});
    SetTraceSink([](const std::string&) {});
    // The peers of the entries answer at once or close; a wait that runs out
    // here is the code waiting for bytes that will never come.
    ProtocolLimits& l = Limits();
    l.connectMs = 200;
    l.replyMs = 20;
    l.recordWriteMs = 20;
    l.videoUploadFinalMs = 20;
    l.commitMs = 20;
    l.uploadFinalMs = 20;
    l.uploadPieceMs = 20;
    l.getInfoAttemptMs = 5;
    l.searchListenMs = 5;
    l.searchWaitSliceMs = 5;
    l.searchCountdownMs = 5;
    l.httpConnectMs = 500;
    l.httpLowSpeedMs = 1000;
    l.httpPostConnectPeriodMs = 100;
    l.httpPostHeadPeriodMs = 100;
    l.httpPostDataPeriodMs = 100;
    l.httpPostReplyTotalMs = 500;
}

// The loop carries an earlier false along, so one text without a NUL decides the result.
bool AllTextsTerminated(const ServerInfo& s)
{
    bool ok = Terminated(s.modelName) && Terminated(s.serverName) && Terminated(s.password) &&
              Terminated(s.webUser) && Terminated(s.webPassword) && Terminated(s.location) &&
              Terminated(s.infoText) && Terminated(s.protectedText);
    for (int i = 0; i < 8; ++i)
        ok = ok && Terminated(s.moduleName[i]) && Terminated(s.moduleText[i]);
    return ok;
}

bool SameFields(const ServerInfo& a, const ServerInfo& b)
{
    // Compares field by field, because the padding between fields may differ in equal structs.
    // Arrays count at full width, bytes behind a NUL included. A field added to ServerInfo must be
    // added here, or a difference in it goes unnoticed.
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return same(a.modelCode, b.modelCode) && same(a.serialNumber, b.serialNumber) &&
           same(a.kind, b.kind) && same(a.localAddress, b.localAddress) && same(a.mac, b.mac) &&
           same(a.ipAddress, b.ipAddress) && same(a.netmask, b.netmask) && same(a.gateway, b.gateway) &&
           same(a.webPort, b.webPort) && same(a.modelName, b.modelName) &&
           same(a.firmwareVersion, b.firmwareVersion) && same(a.flags, b.flags) &&
           same(a.serverName, b.serverName) && same(a.password, b.password) &&
           same(a.webUser, b.webUser) && same(a.webPassword, b.webPassword) && same(a.dns1, b.dns1) &&
           same(a.dns2, b.dns2) && same(a.addressMode, b.addressMode) &&
           same(a.queryValues, b.queryValues) && same(a.location, b.location) &&
           same(a.infoText, b.infoText) && same(a.portMaskExport, b.portMaskExport) &&
           same(a.portMaskImport, b.portMaskImport) && same(a.moduleType, b.moduleType) &&
           same(a.moduleName, b.moduleName) && same(a.moduleText, b.moduleText) &&
           same(a.protectedText, b.protectedText) && same(a.infoFetched, b.infoFetched);
}

ScratchDir& ScratchDir::Get()
{
    // Made on the first call and destroyed at normal exit, which removes the folder.
    static ScratchDir dir;
    return dir;
}

ScratchDir::ScratchDir()
{
    // tmpfs where there is one: the entries write a file or two per input.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/orv-fuzz-XXXXXX";
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer with
    // its own NUL.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        Fail("mkdtemp", __FILE__, __LINE__);
    path_ = name.data();
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> ScratchDir::Names() const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void ScratchDir::Clear() const
{
    std::error_code ec;
    // Empties the folder but keeps it, so path_ stays valid for the next input.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

bool WriteFile(const std::string& path, std::string_view data)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may take only part of the data, so the loop goes on from what was taken. Empty data
    // skips it and leaves an empty file.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    return ::close(fd) == 0;
}

}  // namespace fuzz
