/*
 * Runs emulated devices in network namespaces of their own, driving the ip, tc and nsenter
 * programs through one spawn helper. Create comes first: it forks a child that holds the
 * namespace, and the child's pid and the descriptor opened on its /proc entry are what the later
 * calls use to reach inside. AddVeth then links that namespace to the caller's, and ShapeVeth
 * slows a link that already exists. Host link names are remembered so that the destructor can undo
 * them. Failures come back as false, with a reason in *why where the function takes one.
 */
#include "support/DeviceNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

bool RunProgram(const std::vector<std::string>& argv, std::string* output)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves descriptors 1 and 2 open across exec, while the pipe's own descriptors close
    // there.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop ends when the last write end closes, so the parent must drop its copy or it
    // would wait forever.
    close(out[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    // Drained before waitpid: a program with more output than the pipe holds would block on
    // writing and never exit.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(buffer, size_t(n));
    close(out[0]);
    if (output)
        *output = text;
    if (rc != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

uint32_t Ipv4(const char* dotted)
{
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

std::string Dotted(uint32_t address)
{
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Gives 0 when the calling thread's namespace has no such interface.
int InterfaceIndex(const std::string& name)
{
    return int(if_nametoindex(name.c_str()));
}

bool InterfaceMac(const std::string& name, uint8_t mac[6])
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq req{};
    // At most IFNAMSIZ - 1 characters go into the zeroed request, so the name stays terminated.
    // mac is written only on success.
    std::strncpy(req.ifr_name, name.c_str(), IFNAMSIZ - 1);
    bool ok = s >= 0 && ioctl(s, SIOCGIFHWADDR, &req) == 0;
    if (ok)
        std::memcpy(mac, req.ifr_hwaddr.sa_data, 6);
    if (s >= 0)
        close(s);
    return ok;
}

bool SetRpFilter(const std::string& name, int value)
{
    // /proc/sys/net shows the namespace of the thread that opens it.
    bool ok = true;
    // The kernel applies the larger of "all" and the interface's own value, so lowering only the
    // interface might change nothing. "default" is what interfaces created later start with.
    std::vector<std::string> names = {"all", "default"};
    if (!name.empty())
        names.push_back(name);
    for (const std::string& n : names) {
        std::string path = "/proc/sys/net/ipv4/conf/" + n + "/rp_filter";
        int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        std::string text = std::to_string(value);
        ok = ok && fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size());
        if (fd >= 0)
            close(fd);
    }
    return ok;
}

DeviceNamespace::~DeviceNamespace()
{
    // Deleting one end of a veth removes its peer too.
    for (const std::string& link : hostLinks_)
        RunProgram({"ip", "link", "del", link});
    // The guard matters: kill with pid -1 would signal every process the caller may signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (fd_ >= 0)
        close(fd_);
}

bool DeviceNamespace::Create(std::string* why)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        *why = "pipe";
        return false;
    }
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        *why = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls here: the test process has threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before prctl took effect, and then no death signal would ever
        // come.
        if (getppid() != parent)
            _exit(1);
        char ok = unshare(CLONE_NEWNET) == 0 ? 1 : 0;
        if (write(ready[1], &ok, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    // With the parent's write end closed, a child that dies early gives a read of 0 instead of a
    // hang.
    close(ready[1]);
    // Stored before the checks below, so the destructor also reaps the child of a failed Create.
    pid_ = pid;
    char ok = 0;
    ssize_t n;
    while ((n = read(ready[0], &ok, 1)) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    if (n != 1 || !ok) {
        *why = "the namespace child could not unshare its network namespace";
        return false;
    }
    // Opened only after the child's byte arrives; before its unshare, this path would still name
    // the parent's namespace.
    fd_ = open(Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        *why = "open " + Path() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string DeviceNamespace::Path() const
{
    return "/proc/" + std::to_string(pid_) + "/ns/net";
}

bool DeviceNamespace::Ip(const std::vector<std::string>& args, std::string* why)
{
    std::vector<std::string> argv = {"nsenter", "--net=" + Path(), "ip"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    bool ok = RunProgram(argv, &output);
    if (!ok && why) {
        *why = "nsenter ip";
        for (const std::string& a : args)
            *why += " " + a;
        *why += ": " + output;
    }
    return ok;
}

bool DeviceNamespace::RunInside(const std::function<void()>& fn)
{
    bool joined = false;
    // setns moves only the calling thread, so a short-lived thread joins and the caller stays
    // where it was. joined is read after join().
    std::thread t([&] {
        joined = setns(fd_, CLONE_NEWNET) == 0;
        if (joined)
            fn();
    });
    t.join();
    return joined;
}

bool DeviceNamespace::AddVeth(const std::string& hostName, const std::string& hostCidr,
                              const std::string& deviceName, const std::string& deviceCidr,
                              int rpFilter, std::string* why)
{
    std::string output;
    auto host = [&](std::vector<std::string> argv) {
        argv.insert(argv.begin(), "ip");
        if (RunProgram(argv, &output))
            return true;
        *why = argv[1] + " " + argv[2] + ": " + output;
        return false;
    };
    if (!host({"link", "add", hostName, "type", "veth", "peer", "name", deviceName, "netns",
               std::to_string(pid_)}))
        return false;
    // Recorded as soon as the link exists, so a failure in a later step still gets it deleted.
    hostLinks_.push_back(hostName);
    if (!hostCidr.empty() && !host({"addr", "add", hostCidr, "dev", hostName}))
        return false;
    if (!host({"link", "set", hostName, "up"}))
        return false;
    if (!deviceCidr.empty() && !Ip({"addr", "add", deviceCidr, "dev", deviceName}, why))
        return false;
    if (!Ip({"link", "set", deviceName, "up"}, why))
        return false;
    bool filtered = SetRpFilter(hostName, rpFilter);
    // SetRpFilter stands first in the condition, so the device end is set even when the host end
    // failed.
    RunInside([&] { filtered = SetRpFilter(deviceName, rpFilter) && filtered; });
    if (!filtered)
        *why = "rp_filter";
    return filtered;
}

bool DeviceNamespace::ShapeVeth(const std::string& hostName, const std::string& deviceName,
                                int rateKbit, std::string* why)
{
    // A bucket of a few frames and a queue deeper than any TCP window gets, so the
    // link drops nothing: as behind a slow link with a deep buffer, the sender's
    // socket stays unwritable for long stretches while its bytes still move.
    const std::string rate = std::to_string(rateKbit) + "kbit";
    // About 10 ms of traffic with a floor of 4: 8000 kbit gives 10kb, while 1000 kbit gives 1 and
    // is raised to 4kb.
    const std::string burst = std::to_string(std::max(4, rateKbit / 800)) + "kb";
    const std::vector<std::string> tbf = {"root", "tbf", "rate", rate, "burst", burst, "limit", "8mb"};
    std::string output;
    // tbf limits only what an interface sends, so each direction needs its own at the sending end.
    for (bool inside : {false, true}) {
        std::vector<std::string> argv = {"tc", "qdisc", "replace", "dev", inside ? deviceName : hostName};
        if (inside)
            argv.insert(argv.begin(), {"nsenter", "--net=" + Path()});
        argv.insert(argv.end(), tbf.begin(), tbf.end());
        if (!RunProgram(argv, &output)) {
            *why = "tc qdisc on " + (inside ? deviceName : hostName) + ": " + output;
            return false;
        }
    }
    return true;
}
