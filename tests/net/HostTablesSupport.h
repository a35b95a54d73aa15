// Shared by the tests of the neighbour and route changes: a veth interface in
// the test's private namespace, the tables as text, threads without the
// capability or as another user, and installed copies of the helper.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "platform/NetTables.h"

inline const uint8_t kMac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
inline constexpr const char* kMacText = "02:11:22:33:44:55";
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// The helper the build made (no capability of its own).
std::string BuiltHelperPath();

// The neighbour and route tables (and the nexthop objects) as text, to compare
// before and after.
std::string TablesSnapshot();
// Each step an ip command line; false with the failing line in *why.
bool RunIpSteps(const std::vector<std::vector<std::string>>& steps, std::string* why);
// Feeds lines to ip -batch (thousands of entries in one go).
bool RunIpBatch(const std::vector<std::string>& lines, std::string* why);

// Runs fn on a thread whose effective set lacks CAP_NET_ADMIN, as the GUI does.
void WithoutNetAdmin(const std::function<void()>& fn);
// A thread that is another user: raw system calls change the calling thread's
// credentials only, and the helper it starts runs as that user.
void AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& fn);

// One run of a helper started and not yet waited for.
struct HelperRun {
    pid_t pid = 0;
    int output = -1;
    bool started = true;
    int spawnError = 0;
    // As HelperCopy::Run gives it; *signal: what ended it, 0 none.
    int Finish(std::string* text = nullptr, uint32_t deadlineMs = 20000, int* signal = nullptr);
    // Whether it has path open now, and whether it has ended (not yet reaped).
    bool HasOpen(const std::string& path) const;
    bool Ended() const;
};

// A copy of the built helper in a folder every user may enter, installed the
// way platform/netadmin/grant.txt installs it: the tool's group, then the
// mode, then (when asked) the capability.
class HelperCopy {
public:
    HelperCopy(gid_t group, mode_t mode, bool capability);
    ~HelperCopy();
    HelperCopy(const HelperCopy&) = delete;
    HelperCopy& operator=(const HelperCopy&) = delete;
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

    // The helper's exit code, -errno when it could not be started, or -ETIME
    // when it had not ended after deadlineMs (it is killed then). env is its
    // whole environment; what it writes goes to *output when given.
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            std::string* output = nullptr, uint32_t deadlineMs = 20000) const;
    // Starts it as the calling thread's user.
    HelperRun Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const;

private:
    std::string dir_, path_;
    bool ok_ = false;
};

// The tables' lock the changes take (NetPolicy), held by the test while it lives.
inline constexpr const char* kTablesLockPath = "/proc/sys/net/ipv4/route/flush";
class HeldTablesLock {
public:
    HeldTablesLock();
    ~HeldTablesLock() { Release(); }
    HeldTablesLock(const HeldTablesLock&) = delete;
    HeldTablesLock& operator=(const HeldTablesLock&) = delete;
    bool ok() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};
// Whether nobody holds it now.
bool TablesLockFree();

// The last route of the first part of a fresh IPv4 route dump, as "a.b.c.d/n".
std::string FirstRoutePartEnd();

// Polls until done() holds, at most ceilingMs; whether it came to hold.
bool WaitUntil(const std::function<bool()>& done, uint32_t ceilingMs = 10000);

// Each test is a run of its own: its first refusal for want of the capability shows the box.
struct ResetNotice {
    ResetNotice();
};

// The routes and the permanent neighbour entries: what the tool may leave
// behind. The kernel's own entries, learned from the devices' answers, go with
// the clean-up or on their own.
std::string ToolTables();

// The caller of the changes under test: root itself, or a member of the tool's
// group through an installed copy of the helper.
enum class Caller { Root, Member };

// A test run once as each caller. For a member it needs root outside any user
// namespace (file capabilities, other users), else it skips.
class EachCaller : public testing::TestWithParam<Caller> {
protected:
    void SetUp() override;
    // Runs fn as the caller under test (a member: on a thread of another user).
    void AsCaller(const std::function<void()>& fn);

    gid_t group_ = 0;
    std::unique_ptr<HelperCopy> helper_;
    Recorder recorder_;
    ResetNotice resetNotice_;
};

// "Root" or "Member", for the instantiations' names.
std::string CallerName(const testing::TestParamInfo<Caller>& info);

// Interface h1 (10.1.0.1/24, up) with its peer p1 up too, in the test's namespace.
class Reachability : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<IpNetRow> NeighboursOf(const char* ip);
    std::vector<IpForwardRow> RoutesTo(const char* ip);

    uint32_t ifindex_ = 0;
    Recorder recorder_;
    ResetNotice resetNotice_;
};

// Reachability as root outside any user namespace (file capabilities, other
// users), with the tool's group: a number no user has.
class HelperAccess : public Reachability {
protected:
    void SetUp() override;

    gid_t group_ = 0;
};
