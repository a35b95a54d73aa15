// Reaching devices from a host with several addresses or interfaces, on a real
// kernel. Each case builds the host's segments (a bridge each, with its
// addresses) and one namespace per device joined to its segment, searches, and
// then reaches every device found as the search dialog and the commands do:
// neighbour entry and host route, a TCP connect to port 21, the clean-up. As
// root, and as a member of the tool's group through an installed helper.
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "HostTablesSupport.h"
#include "device/Connection.h"
#include "device/Discovery.h"
#include "device/IpHelper.h"
#include "emulator/UdpEmulator.h"
#include "platform/NetTables.h"
#include "platform/SocketWait.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

struct HostSegment {
    const char* bridge;                  // the host's interface facing the segment
    std::vector<std::string> addresses;  // its addresses, in order
};

struct SegmentDevice {
    const char* segment;             // the bridge it sits behind
    const char* cidr;                // its address and subnet
    bool broadcast;                  // answers the search by broadcast
    std::vector<std::string> route;  // its one route besides its subnet's (ip route add ...), if any
    const char* routeVia;            // the interface of the tool's host route to it; "" none
};

struct Case {
    const char* name;
    std::vector<std::vector<std::string>> before;  // host ip steps before the segments
    std::vector<HostSegment> segments;
    std::vector<std::vector<std::string>> after;   // and after them
    std::vector<SegmentDevice> devices;
};

// A real device answers on its own subnet and sends the rest to a gateway
// that is not there; one with a foreign address answers on its link.
const std::vector<std::string> kNoGateway13 = {"default", "via", "10.13.0.254"};
const std::vector<std::string> kOnLink = {"default", "dev", "eth0"};

// A veth whose peer is down: the address is there, the link is not.
std::vector<std::vector<std::string>> LinkDown(const char* name, const char* cidr)
{
    return {{"link", "add", name, "type", "veth", "peer", "name", std::string(name) + "p"},
            {"addr", "add", cidr, "dev", name},
            {"link", "set", name, "up"}};
}

const Case kCases[] = {
    {"a second address in the device's subnet",
     {},
     {{"vA", {"10.1.0.1/24", "10.13.0.1/24"}}},
     {},
     {{"vA", "10.13.0.10/24", true, kNoGateway13, ""}}},
    {"the interface's address also on a link that is down, made after it",
     {},
     {{"vA", {"10.9.0.1/24"}}},
     LinkDown("vC", "10.9.0.1/32"),
     {{"vA", "10.9.0.5/24", false, {}, ""}, {"vA", "192.168.77.5/24", true, kOnLink, "vA"}}},
    {"the interface's address also on a link that is down, made before it",
     LinkDown("vC", "10.9.0.1/32"),
     {{"vA", {"10.9.0.1/24"}}},
     {},
     {{"vA", "10.9.0.5/24", false, {}, ""}, {"vA", "192.168.77.5/24", true, kOnLink, "vA"}}},
    {"two interfaces on one subnet",
     {},
     {{"vA", {"192.168.77.1/24"}}, {"vC", {"192.168.77.2/24"}}},
     {},
     {{"vA", "192.168.77.50/24", false, {}, ""}, {"vC", "192.168.77.60/24", false, {}, "vC"}}},
    // The kernel sends the subnet to vA, where its route was made first.
    {"the same address on two interfaces that are both up",
     {},
     {{"vA", {"10.9.0.1/24"}}, {"vC", {"10.9.0.1/24"}}},
     {},
     {{"vA", "10.9.0.50/24", false, {}, ""},
      {"vC", "10.9.0.60/24", false, {}, "vC"},
      {"vA", "192.168.77.5/24", true, kOnLink, "vA"},
      {"vC", "192.168.78.5/24", true, kOnLink, "vC"}}},
    {"overlapping subnets",
     {},
     {{"vA", {"10.0.0.1/16"}}, {"vC", {"10.0.5.1/24"}}},
     {},
     {{"vA", "10.0.5.20/16", false, {}, "vA"},
      {"vA", "10.0.3.3/16", false, {}, ""},
      {"vC", "10.0.5.30/24", false, {}, ""},
      {"vC", "10.0.1.9/24", true, kOnLink, "vC"}}},
};

std::string Name(uint32_t ifindex)
{
    char name[IF_NAMESIZE] = {};
    return if_indextoname(ifindex, name) ? name : "?";
}

class HostAddresses : public EachCaller {
protected:
    void SetUp() override
    {
        EachCaller::SetUp();
        UseShortSearchCycles();
    }

    void Run(const Case& c)
    {
        std::string why;
        ASSERT_TRUE(RunIpSteps(c.before, &why)) << why;
        for (const HostSegment& s : c.segments) {
            std::vector<std::vector<std::string>> steps = {
                {"link", "add", s.bridge, "type", "bridge"}, {"link", "set", s.bridge, "up"}};
            for (const std::string& a : s.addresses)
                steps.push_back({"addr", "add", a, "dev", s.bridge});
            ASSERT_TRUE(RunIpSteps(steps, &why)) << why;
            ASSERT_TRUE(SetRpFilter(s.bridge, 0));
            links_.push_back(s.bridge);
        }
        ASSERT_TRUE(RunIpSteps(c.after, &why)) << why;
        for (const auto* steps : {&c.before, &c.after})
            for (const auto& step : *steps)
                if (step[0] == "link" && step[1] == "add")
                    links_.push_back(step[2]);

        std::vector<std::unique_ptr<DeviceNamespace>> spaces;
        std::vector<std::unique_ptr<UdpEmulator>> emulators;
        std::vector<int> listeners;
        for (size_t k = 0; k < c.devices.size(); ++k) {
            const SegmentDevice& d = c.devices[k];
            auto ns = std::make_unique<DeviceNamespace>();
            ORV_ASSERT_NET(ns->Create(why));
            const std::string port = "p" + std::to_string(k);
            ORV_ASSERT_NET(ns->AddVeth(port, "", "eth0", d.cidr, 0, why));
            ASSERT_TRUE(RunIpSteps({{"link", "set", port, "master", d.segment}}, &why)) << why;
            if (!d.route.empty()) {
                std::vector<std::string> route = {"route", "add"};
                route.insert(route.end(), d.route.begin(), d.route.end());
                ORV_ASSERT_NET(ns->Ip(route, why));
            }
            EmuDevice e;
            std::string address(d.cidr, std::strchr(d.cidr, '/'));
            e.ip = Ipv4(address.c_str());
            e.modelCode = 0x1280;
            e.longReply = true;
            std::strcpy(e.modelName, "Kamio VS-100");
            e.replyByBroadcast = d.broadcast;
            int listener = -1;
            ns->RunInside([&] {
                InterfaceMac("eth0", e.mac);
                listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in any{};
                any.sin_family = AF_INET;
                any.sin_port = htons(21);
                if (bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
                    listen(listener, 16) != 0)
                    CloseSocket(listener);
            });
            ASSERT_GE(listener, 0) << std::strerror(errno);
            listeners.push_back(listener);
            auto emu = std::make_unique<UdpEmulator>(ns->fd());
            emu->Add(e);
            ASSERT_TRUE(emu->Start(&why)) << why;
            emulators.push_back(std::move(emu));
            spaces.push_back(std::move(ns));
        }

        SearchContext context;
        context.filter.sin_family = AF_INET;
        context.filter.sin_addr.s_addr = 0xFFFFFFFF;
        RunSearch(&context, c.devices.size(), 3000);
        ASSERT_EQ(context.found.size(), c.devices.size());

        const std::string before = ToolTables();
        for (const SegmentDevice& d : c.devices) {
            std::string address(d.cidr, std::strchr(d.cidr, '/'));
            SCOPED_TRACE(address);
            const ServerInfo* s = nullptr;
            for (const ServerInfo& f : context.found)
                if (f.ipAddress == Ipv4(address.c_str()))
                    s = &f;
            ASSERT_NE(s, nullptr);
            AsCaller([&] {
                DoSetIpNetEntry(s->localAddress, s->localInterface, s->mac, s->ipAddress);
                DoSetIpForwardEntry(s->localAddress, s->localInterface, s->ipAddress);
            });
            std::vector<std::string> entries, routes;
            for (const IpNetRow& n : GetIpNetTable())
                if (n.address == s->ipAddress && n.type == kIpNetStatic)
                    entries.push_back(Name(n.ifindex));
            for (const IpForwardRow& r : GetIpForwardTable())
                if (r.destination == s->ipAddress && r.toolsOwn)
                    routes.push_back(Name(r.ifindex));
            EXPECT_EQ(entries, std::vector<std::string>{d.segment});
            EXPECT_EQ(routes, *d.routeVia ? std::vector<std::string>{d.routeVia} : std::vector<std::string>{});
            int fd = -1;
            EXPECT_EQ(ConnectServer(s->ipAddress, &fd), 0) << "from " << Dotted(s->localAddress);
            CloseSocket(fd);
            AsCaller([&] {
                DoDeleteIpNetEntry(s->localInterface, s->ipAddress);
                DoDeleteIpForwardEntry(s->localInterface, s->ipAddress);
            });
        }
        EXPECT_EQ(ToolTables(), before);
        EXPECT_TRUE(recorder_.Messages().empty());
        for (int fd : listeners)
            close(fd);
    }

    void TearDown() override
    {
        for (const std::string& link : links_)
            RunProgram({"ip", "link", "del", link});
    }

    std::vector<std::string> links_;
};

TEST_P(HostAddresses, EveryDeviceIsReachedThroughTheInterfaceItAnsweredOn)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Run(c);
        if (HasFatalFailure())
            return;
        TearDown();
        links_.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, HostAddresses, testing::Values(Caller::Root, Caller::Member), CallerName);

}  // namespace
