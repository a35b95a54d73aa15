// A second instance of the program for the tests, in a process of its own: it
// makes a device reachable as a command does, connects, says "connected",
// waits for a line on its input, then asks for a login challenge and cleans
// up. Exit code 0 when the challenge came, 2 when it could not connect, 3
// when the exchange failed.
//
//   orv_peer_instance LOCAL DEVICE MAC HELPER
#include <arpa/inet.h>

#include <cstdio>
#include <string>

#include "device/Connection.h"
#include "device/IpHelper.h"
#include "platform/AddressText.h"
#include "platform/NetTables.h"
#include "platform/SocketWait.h"

int main(int argc, char** argv)
{
    uint8_t mac[6];
    if (argc != 5 || !ParseMacGroups(argv[3], std::string(argv[3]).size(), ':', mac))
        return 1;
    const uint32_t local = inet_addr(argv[1]), device = inet_addr(argv[2]);
    SetNetAdminHelperPath(argv[4]);
    DoSetIpNetEntry(local, 0, mac, device);
    DoSetIpForwardEntry(local, 0, device);
    int fd = -1;
    if (ConnectServer(device, &fd) != 0)
        return 2;
    std::printf("connected\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    unsigned challenge = 0;
    int result = RequestChallenge(fd, &challenge);
    CloseSocket(fd);
    DoDeleteIpNetEntry(0, device);
    DoDeleteIpForwardEntry(0, device);
    return result == 0 ? 0 : 3;
}
