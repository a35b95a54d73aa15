// The helper's argument checks: its command line over a fuzzed argument list (the
// input split at NUL bytes), with the judged table changes replaced by a
// recorder so that nothing reaches the host's tables. A change is asked for
// only with arguments the helper's usage allows, read back exactly as they
// were written, and the exit code carries the change's result; anything else
// ends with the code for an invalid parameter and no change.
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "NetLinkRecorder.h"
#include "platform/NetAdminProtocol.h"
#include "platform/netadmin/NetAdminCommand.h"

namespace {

// A decimal without sign or leading junk, at most 10 digits, at most max.
bool Number(const std::string& text, uint64_t max, uint32_t expected)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + uint64_t(c - '0');
    }
    return v <= max && v == expected;
}

bool Address(const std::string& text, uint32_t expected)
{
    in_addr a{};
    return inet_pton(AF_INET, text.c_str(), &a) == 1 && a.s_addr == expected;
}

bool Mac(const std::string& text, const uint8_t mac[6])
{
    if (text.size() != 17)
        return false;
    char again[18];
    std::snprintf(again, sizeof again, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    for (size_t i = 0; i < 17; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != again[i])
            return false;
    return true;
}

// The arguments of a change that reached the tables, against what was asked.
void CheckChange(const std::vector<std::string>& a, const RecordedChange& c)
{
    const std::string& op = a.size() > 1 ? a[1] : std::string();
    FUZZ_CHECK(a.size() >= 4 && Number(a[2], 0x7FFFFFFF, c.ifindex) && c.ifindex != 0 &&
               Address(a[3], c.address));
    switch (c.kind) {
    case RecordedChange::SetNeighbour:
    case RecordedChange::DeleteNeighbour:
        FUZZ_CHECK(op == (c.kind == RecordedChange::SetNeighbour ? "neigh-set" : "neigh-del"));
        FUZZ_CHECK(a.size() == 5 && Mac(a[4], c.mac));
        break;
    case RecordedChange::PutRoute:
        FUZZ_CHECK((op == "route-add") == c.create && (op == "route-add" || op == "route-change"));
        FUZZ_CHECK(a.size() == 5 && Address(a[4], c.source));
        break;
    case RecordedChange::DeleteRoute:
        FUZZ_CHECK(op == "route-del" && a.size() == 4);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    // The result the tables give, then the arguments.
    static const int kResults[] = {kNetOk, kNetAccessDenied, kNetGeneralFailure, kNetNotSupported,
                                   kNetInvalidParameter, kNetNotFound, kNetAlreadyExists,
                                   kNetNoResources};
    const int tableResult = kResults[in.u8() % std::size(kResults)];
    const std::string_view rest = in.rest();
    std::vector<std::string> args{"orv-netadmin"};
    for (size_t start = 0; start <= rest.size() && args.size() < 16;) {
        size_t end = rest.find('\0', start);
        if (end == std::string_view::npos)
            end = rest.size();
        args.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The usage line goes to stderr: keep it out of the fuzzer's log.
    static std::FILE* sink = std::fopen("/dev/null", "w");
    NetLinkRecorder::Reset(tableResult);
    std::FILE* saved = stderr;
    stderr = sink;
    const int code = NetAdminCommand(int(args.size()), argv.data());
    stderr = saved;

    const std::vector<RecordedChange>& changes = NetLinkRecorder::Changes();
    FUZZ_CHECK(changes.size() <= 1);
    if (changes.empty()) {
        FUZZ_CHECK(code == NetResultToExitCode(kNetInvalidParameter));
        return 0;
    }
    CheckChange(args, changes[0]);
    FUZZ_CHECK(code == NetResultToExitCode(tableResult));
    return 0;
}
