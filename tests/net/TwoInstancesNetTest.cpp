// Two instances of the program reaching one device with a foreign address, as
// two processes on a real kernel: this test is instance A, orv_peer_instance
// is B. A closes its result box (deletes the entry and the route) while B is
// in its exchange; B's exchange still ends well, and B's own clean-up removes
// them. As root, and as a member of the tool's group through the helper.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "HostTablesSupport.h"
#include "device/IpHelper.h"
#include "emulator/TcpDevice.h"
#include "platform/AddressText.h"
#include "platform/NetTables.h"
#include "platform/TickCount.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

constexpr int kPatienceMs = 20000;  // generous: the peer only waits on the kernel

// B, started with pipes to its input and output.
class Peer {
public:
    explicit Peer(const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> all = args;
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        char* envp[] = {nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Peer()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(input_);
        close(output_);
    }
    bool started() const { return pid_ > 0; }

    // Its first line, or "" when it ends or says nothing in time.
    std::string Line()
    {
        std::string line;
        char c;
        while (line.find('\n') == std::string::npos) {
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, kPatienceMs) != 1 || read(output_, &c, 1) != 1)
                return "";
            line += c;
        }
        return line;
    }
    void Go() { EXPECT_EQ(write(input_, "go\n", 3), 3); }
    // Its exit code, or -1 when it had not ended in time.
    int Wait()
    {
        uint32_t start = GetTickCount32();
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) != pid_) {
            if (TicksSince(start) > uint32_t(kPatienceMs))
                return -1;
            usleep(5000);
        }
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    bool ended_ = false;
};

class TwoInstances : public EachCaller {
protected:
    void SetUp() override
    {
        EachCaller::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // B's program where every user may run it.
        char tmpl[] = "/tmp/orv-peer-XXXXXX";
        dir_ = mkdtemp(tmpl);
        chmod(dir_.c_str(), 0755);
        peer_ = dir_ + "/orv_peer_instance";
        std::error_code ec;
        std::filesystem::copy_file(ORV_PEER_INSTANCE_PATH, peer_, ec);
        ASSERT_FALSE(ec) << ec.message();
        chmod(peer_.c_str(), 0755);
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }

    std::string dir_, peer_;
};

TEST_P(TwoInstances, AnEntryInUseByAnotherInstanceStaysUntilItIsDone)
{
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.1.0.1/24", "eth0", "192.168.77.5/24", 0, why));
    ORV_ASSERT_NET(ns.Ip({"route", "add", "default", "dev", "eth0"}, why));
    uint8_t mac[6];
    emu::TcpDevice device("192.168.77.5");
    bool started = false;
    std::string why;
    ns.RunInside([&] {
        InterfaceMac("eth0", mac);
        started = device.Start(&why);
    });
    ASSERT_TRUE(started) << why;
    const uint32_t local = Ipv4("10.1.0.1"), address = Ipv4("192.168.77.5");
    const std::string before = ToolTables();
    auto entryAndRoute = [&] {
        size_t found = 0;
        for (const IpNetRow& n : GetIpNetTable())
            found += n.address == address && n.type == kIpNetStatic;
        for (const IpForwardRow& r : GetIpForwardTable())
            found += r.destination == address && r.toolsOwn;
        return found;
    };

    AsCaller([&] {
        DoSetIpNetEntry(local, 0, mac, address);
        DoSetIpForwardEntry(local, 0, address);
        // B starts as the same user and sets the same entry and route.
        Peer b({peer_, "10.1.0.1", "192.168.77.5", FormatMac(mac), NetAdminHelperPath()});
        ASSERT_TRUE(b.started());
        ASSERT_EQ(b.Line(), "connected\n");
        // A's result box closes while B is in its exchange.
        DoDeleteIpNetEntry(0, address);
        DoDeleteIpForwardEntry(0, address);
        EXPECT_EQ(entryAndRoute(), 2u);
        b.Go();
        EXPECT_EQ(b.Wait(), 0);
    });
    EXPECT_EQ(ToolTables(), before);
    EXPECT_TRUE(recorder_.Messages().empty());
    device.Stop();
}

INSTANTIATE_TEST_SUITE_P(Callers, TwoInstances, testing::Values(Caller::Root, Caller::Member), CallerName);

}  // namespace
