// A stand-in for the kernel's end of the netlink sockets (platform/NetLink's
// peer), for as long as it lives: it answers each request from tables of its
// own (its socket table is empty), or with the datagrams a test scripted for
// it, records every change asked of it, and sends the watchers the notices a
// test asks for.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/NetLink.h"
#include "support/NetLinkBytes.h"

struct StandInDatagram {
    nlbytes::Bytes bytes;
    uint32_t sender = 0;         // 0: the kernel
    size_t reportedLength = 0;   // what the receive says it was, when not its size
};

class StandInKernel {
public:
    using Script = std::function<std::vector<StandInDatagram>(const nlbytes::Request&)>;

    StandInKernel();
    ~StandInKernel();
    StandInKernel(const StandInKernel&) = delete;
    StandInKernel& operator=(const StandInKernel&) = delete;

    // Interface 1 is loopback (127.0.0.1/8), 2 an Ethernet one that is up with
    // 10.1.0.1/24; the tests fill the routes and neighbours.
    struct Route {
        uint32_t destination = 0;
        uint8_t prefix = 32;
        uint32_t gateway = 0;
    };
    struct Neighbour {
        uint32_t ifindex = 2;
        uint32_t address = 0;
        uint16_t state = 0;
        uint8_t protocol = 0;
        uint8_t mac[6] = {2, 0, 0, 0, 0, 1};
    };
    std::vector<Route> routes;
    std::vector<Neighbour> neighbours;
    // Addresses whose entries the neighbour dump leaves out (one asked for alone is there).
    std::vector<uint32_t> missedByDump;
    // Messages per datagram of a dump.
    size_t partSize = 3;

    // The next requests (of any kind) are answered by these, in turn, before
    // the tables answer again.
    std::deque<Script> scripts;
    // Called before each route dump is answered, with its number (from 1):
    // a change made here happens during the read.
    std::function<void(int)> duringRouteDump;
    // Called before a change is answered, with the request: its errno (0: the
    // change is made, as far as the tables here go).
    std::function<int(const nlbytes::Request&)> changeResult;

    // Every watcher open now receives a notice.
    void Notify();
    // Every request, in order.
    const std::vector<nlbytes::Request>& requests() const { return requests_; }
    std::vector<nlbytes::Request> RequestsOf(uint16_t type) const;

    // What the tables answer (a peer's Send calls it).
    std::vector<StandInDatagram> Answer(const nlbytes::Request& r);
    // The watcher peers open now (the peers keep this up to date).
    std::vector<std::deque<StandInDatagram>*> watchers;

private:
    std::vector<StandInDatagram> DumpOf(const std::vector<nlbytes::Bytes>& messages, uint32_t seq) const;
    std::vector<nlbytes::Request> requests_;
    int routeDumps_ = 0;
};
