#include "HostTablesSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/TickCount.h"
#include "support/DeviceNetwork.h"
#include "support/OtherUser.h"
#include "support/PrivateNetwork.h"

std::string BuiltHelperPath()
{
    return ORV_NETADMIN_BUILT_PATH;
}

std::string TablesSnapshot()
{
    std::string neigh, routes, nexthops;
    RunProgram({"ip", "-4", "neigh", "show"}, &neigh);
    RunProgram({"ip", "-4", "route", "show", "table", "all"}, &routes);
    RunProgram({"ip", "nexthop", "show"}, &nexthops);
    return neigh + routes + nexthops;
}

bool RunIpSteps(const std::vector<std::vector<std::string>>& steps, std::string* why)
{
    for (std::vector<std::string> step : steps) {
        step.insert(step.begin(), "ip");
        std::string output;
        if (!RunProgram(step, &output)) {
            *why = testing::PrintToString(step) + ": " + output;
            return false;
        }
    }
    return true;
}

bool RunIpBatch(const std::vector<std::string>& lines, std::string* why)
{
    char name[] = "/tmp/orv-ip-batch-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return false;
    close(fd);
    {
        std::ofstream out(name);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    std::string output;
    bool ok = RunProgram({"ip", "-batch", name}, &output);
    unlink(name);
    if (!ok)
        *why = "ip -batch: " + output;
    return ok;
}

void WithoutNetAdmin(const std::function<void()>& fn)
{
    std::thread t([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        syscall(SYS_capget, &header, data);
        data[CAP_NET_ADMIN / 32].effective &= ~(1u << (CAP_NET_ADMIN % 32));
        ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
        ASSERT_FALSE(HasNetAdminCapability());
        fn();
    });
    t.join();
}

void AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& fn)
{
    otheruser::RunAs(uid, gid, groups, [&] {
        ASSERT_FALSE(HasNetAdminCapability());
        fn();
    });
}

HelperCopy::HelperCopy(gid_t group, mode_t mode, bool capability)
{
    char tmpl[] = "/tmp/orv-netadmin-XXXXXX";
    dir_ = mkdtemp(tmpl);
    chmod(dir_.c_str(), 0755);
    path_ = dir_ + "/orv-netadmin";
    std::error_code ec;
    std::filesystem::copy_file(BuiltHelperPath(), path_, ec);
    ok_ = !ec && chown(path_.c_str(), uid_t(-1), group) == 0 && chmod(path_.c_str(), mode) == 0;
    if (ok_ && capability) {
        vfs_cap_data cap{};
        cap.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
        cap.data[CAP_NET_ADMIN / 32].permitted = 1u << (CAP_NET_ADMIN % 32);
        ok_ = setxattr(path_.c_str(), "security.capability", &cap, XATTR_CAPS_SZ_2, 0) == 0;
    }
}

HelperCopy::~HelperCopy()
{
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

HelperRun HelperCopy::Start(const std::vector<std::string>& args, const std::vector<std::string>& env) const
{
    std::vector<std::string> all = {path_};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = env;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    HelperRun run;
    char name[] = "/tmp/orv-helper-output-XXXXXX";
    run.output = mkstemp(name);
    unlink(name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, run.output, 1);
    posix_spawn_file_actions_adddup2(&actions, run.output, 2);
    int rc = posix_spawn(&run.pid, path_.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.spawnError = rc;
        run.started = false;
    }
    return run;
}

int HelperRun::Finish(std::string* text, uint32_t deadlineMs, int* signal)
{
    int result = started ? -ETIME : -spawnError;
    if (started) {
        uint32_t start = GetTickCount32();
        int status = 0;
        for (;;) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                result = WIFEXITED(status) ? WEXITSTATUS(status) : -EINTR;
                if (signal)
                    *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                break;
            }
            if (TicksSince(start) > deadlineMs) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            usleep(2000);
        }
        started = false;
    }
    if (text) {
        text->clear();
        char buffer[4096];
        ssize_t n;
        lseek(output, 0, SEEK_SET);
        while ((n = read(output, buffer, sizeof buffer)) > 0)
            text->append(buffer, size_t(n));
    }
    if (output >= 0)
        close(output);
    output = -1;
    return result;
}

bool HelperRun::HasOpen(const std::string& path) const
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
        std::error_code again;
        if (std::filesystem::read_symlink(entry.path(), again) == path)
            return true;
    }
    return false;
}

bool HelperRun::Ended() const
{
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

int HelperCopy::Run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    std::string* output, uint32_t deadlineMs) const
{
    return Start(args, env).Finish(output, deadlineMs);
}

HeldTablesLock::HeldTablesLock()
{
    fd_ = open(kTablesLockPath, O_WRONLY | O_CLOEXEC);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &whole) != 0)
        Release();
}

void HeldTablesLock::Release()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

bool TablesLockFree()
{
    return HeldTablesLock().ok();
}

std::string FirstRoutePartEnd()
{
    int s = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    struct {
        nlmsghdr h;
        rtmsg r;
    } request{};
    request.h.nlmsg_len = sizeof request;
    request.h.nlmsg_type = RTM_GETROUTE;
    request.h.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.h.nlmsg_seq = 1;
    request.r.rtm_family = AF_INET;
    std::vector<char> buffer(65536);
    std::string last;
    if (s >= 0 && send(s, &request, sizeof request, 0) == ssize_t(sizeof request)) {
        int n = int(recv(s, buffer.data(), buffer.size(), 0));
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer.data()); n > 0 && NLMSG_OK(h, n); h = NLMSG_NEXT(h, n)) {
            if (h->nlmsg_type != RTM_NEWROUTE)
                continue;
            auto* r = static_cast<rtmsg*>(NLMSG_DATA(h));
            int left = int(RTM_PAYLOAD(h));
            in_addr destination{};
            for (auto* a = RTM_RTA(r); RTA_OK(a, left); a = RTA_NEXT(a, left))
                if (a->rta_type == RTA_DST && RTA_PAYLOAD(a) == 4)
                    std::memcpy(&destination, RTA_DATA(a), 4);
            last = std::string(inet_ntoa(destination)) + "/" + std::to_string(r->rtm_dst_len);
        }
    }
    if (s >= 0)
        close(s);
    return last;
}

bool WaitUntil(const std::function<bool()>& done, uint32_t ceilingMs)
{
    const uint32_t start = GetTickCount32();
    while (!done()) {
        if (TicksSince(start) > ceilingMs)
            return false;
        usleep(1000);
    }
    return true;
}

ResetNotice::ResetNotice()
{
    ForgetNetAdminNotice();
}

void Reachability::SetUp()
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    // Both ends stay in the test's namespace: the tables are all that matter here.
    std::string why;
    ASSERT_TRUE(RunIpSteps({{"link", "add", "h1", "type", "veth", "peer", "name", "p1"},
                            {"addr", "add", "10.1.0.1/24", "dev", "h1"},
                            {"link", "set", "h1", "up"},
                            {"link", "set", "p1", "up"}},
                           &why))
        << why;
    ifindex_ = uint32_t(InterfaceIndex("h1"));
    SetNetAdminHelperPath(BuiltHelperPath());
}

void Reachability::TearDown()
{
    RunProgram({"ip", "link", "del", "h1"});
}

std::vector<IpNetRow> Reachability::NeighboursOf(const char* ip)
{
    std::vector<IpNetRow> rows;
    for (const IpNetRow& r : GetIpNetTable())
        if (r.address == Ipv4(ip))
            rows.push_back(r);
    return rows;
}

std::vector<IpForwardRow> Reachability::RoutesTo(const char* ip)
{
    std::vector<IpForwardRow> rows;
    for (const IpForwardRow& r : GetIpForwardTable())
        if (r.destination == Ipv4(ip))
            rows.push_back(r);
    return rows;
}

void HelperAccess::SetUp()
{
    Reachability::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    if (getuid() != 0)
        GTEST_SKIP() << "needs root outside any user namespace (file capabilities, other users)";
    for (group_ = 40000; getgrgid(group_); ++group_) {
    }
    // The host of the security check: a gateway for the default route and for
    // an administrator's /16, a multipath route, the gateway's pinned neighbour
    // entry and an administrator's /32 through the gateway with the tool's priority.
    std::string why;
    ASSERT_TRUE(RunIpSteps(
        {{"route", "add", "default", "via", "10.1.0.254"},
         {"route", "add", "10.50.0.0/16", "via", "10.1.0.254", "proto", "static"},
         {"route", "add", "10.70.0.0/16", "nexthop", "via", "10.1.0.253", "nexthop", "via", "10.1.0.252"},
         {"route", "add", "10.80.0.0/24", "dev", "h1", "proto", "static"},
         {"route", "add", "10.60.0.1/32", "via", "10.1.0.254", "metric", "20"},
         {"neigh", "replace", "10.1.0.254", "lladdr", "02:00:00:00:00:fe", "dev", "h1", "nud", "permanent"}},
        &why))
        << why;
}

std::string ToolTables()
{
    std::string neigh, routes;
    RunProgram({"ip", "-4", "neigh", "show", "nud", "permanent"}, &neigh);
    RunProgram({"ip", "-4", "route", "show", "table", "all"}, &routes);
    return neigh + routes;
}

void EachCaller::SetUp()
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    SetNetAdminHelperPath(BuiltHelperPath());
    if (GetParam() == Caller::Root)
        return;
    if (getuid() != 0)
        GTEST_SKIP() << "needs root outside any user namespace (file capabilities, other users)";
    for (group_ = 40000; getgrgid(group_); ++group_) {
    }
    helper_ = std::make_unique<HelperCopy>(group_, 0750, true);
    ASSERT_TRUE(helper_->ok()) << std::strerror(errno);
    SetNetAdminHelperPath(helper_->path());
}

void EachCaller::AsCaller(const std::function<void()>& fn)
{
    if (GetParam() == Caller::Root)
        fn();
    else
        AsUser(kNobody, kNogroup, {group_}, fn);
}

std::string CallerName(const testing::TestParamInfo<Caller>& info)
{
    return info.param == Caller::Root ? "Root" : "Member";
}
