// Device namespaces joined to the test's own (private) namespace by veth, so
// that emulated devices sit behind real interfaces and real packets cross a
// real kernel. Call ORV_REQUIRE_PRIVATE_NETWORK() first: every link made here
// lives inside the test's namespace and vanishes with it.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Runs a program from PATH without a shell; true when it exits 0. stdout and
// stderr go to *output when given.
bool RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// "10.1.0.1" in network order.
uint32_t Ipv4(const char* dotted);
std::string Dotted(uint32_t address);

// In the calling thread's namespace.
int InterfaceIndex(const std::string& name);
bool InterfaceMac(const std::string& name, uint8_t mac[6]);
// net.ipv4.conf.{all,<name>}.rp_filter; name empty: "all" and "default" only.
bool SetRpFilter(const std::string& name, int value);

// A network namespace held by a child process that does nothing else. The
// child dies with the thread that created it (create it on the test's main
// thread); the destructor kills it, so the namespace and its veth ends go.
class DeviceNamespace {
public:
    DeviceNamespace() = default;
    DeviceNamespace(const DeviceNamespace&) = delete;
    DeviceNamespace& operator=(const DeviceNamespace&) = delete;
    ~DeviceNamespace();

    bool Create(std::string* why);
    pid_t pid() const { return pid_; }
    int fd() const { return fd_; }  // for setns(fd, CLONE_NEWNET)
    std::string Path() const;       // /proc/<pid>/ns/net

    // ip ARGS... inside the namespace (nsenter --net=...).
    bool Ip(const std::vector<std::string>& args, std::string* why = nullptr);
    // Runs fn on a thread that joined the namespace, and waits for it.
    bool RunInside(const std::function<void()>& fn);

    // veth hostName (in the caller's namespace, hostCidr, up) <-> deviceName
    // (here, deviceCidr, up). rp_filter of both ends set to rpFilter. The
    // host end is deleted again by the destructor.
    bool AddVeth(const std::string& hostName, const std::string& hostCidr,
                 const std::string& deviceName, const std::string& deviceCidr, int rpFilter,
                 std::string* why);

    // Shapes both ends of a veth made by AddVeth to rateKbit with a token
    // bucket (tc tbf): a real slow link, whose pace no machine's speed sets.
    bool ShapeVeth(const std::string& hostName, const std::string& deviceName, int rateKbit,
                   std::string* why);

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::vector<std::string> hostLinks_;
};

// Fails the current test (ASSERT-style) with the reason when a step fails.
#define ORV_ASSERT_NET(step)                                        \
    do {                                                            \
        std::string orvNetWhy;                                      \
        std::string* why = &orvNetWhy;                              \
        ASSERT_TRUE(step) << #step << ": " << orvNetWhy;            \
    } while (0)
