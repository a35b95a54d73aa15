// The get-info reply judge over one fuzzed datagram, held on the heap at
// exactly its length. The head gives the request id and the listed kind and
// model (which choose the accepted forms); the rest is the datagram. A refused
// reply leaves the record untouched, an accepted one has every text terminated
// and keeps the fields no form carries.
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "device/GetInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint16_t id = in.le16();
    const uint8_t kind = in.u8();
    const uint16_t model = in.le16();
    const std::string_view datagram = in.rest();
    std::vector<uint8_t> bytes(datagram.begin(), datagram.end());

    auto server = std::make_unique<ServerInfo>();
    server->kind = kind & 1;
    server->modelCode = model;
    std::memcpy(server->mac, "\x00\x11\x22\x33\x44\x55", 6);
    server->ipAddress = 0x0100000A;
    std::strcpy(server->modelName, "listed");
    std::strcpy(server->password, "held");
    auto before = std::make_unique<ServerInfo>();
    std::memcpy(before.get(), server.get(), sizeof(ServerInfo));

    bool accepted = JudgeGetInfoReply(bytes.data(), bytes.size(), id, server.get());
    if (!accepted) {
        FUZZ_CHECK(std::memcmp(server.get(), before.get(), sizeof(ServerInfo)) == 0);
        return 0;
    }
    FUZZ_CHECK(fuzz::AllTextsTerminated(*server));
    // The reply never names the device anew: who it is stays as listed.
    FUZZ_CHECK(std::memcmp(server->mac, before->mac, 6) == 0);
    FUZZ_CHECK(server->ipAddress == before->ipAddress && server->kind == before->kind &&
               server->modelCode == before->modelCode);
    FUZZ_CHECK(std::strcmp(server->modelName, before->modelName) == 0 &&
               std::strcmp(server->password, before->password) == 0);
    return 0;
}
