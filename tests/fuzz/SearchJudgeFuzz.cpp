// The search reply judge over one fuzzed datagram. The head gives the request
// id, the interface, the sender and the source filter; the rest is the
// datagram. The judge is given only the bytes a receive of 64 keeps (on the
// heap at exactly that size) with the datagram's real length; a refused
// datagram leaves the record untouched, an accepted one has every text
// terminated.
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "device/Discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint16_t id = in.le16();
    const uint32_t interfaceAddress = in.le32();
    const uint32_t sender = in.le32();
    const uint32_t filter = in.le32();
    const std::string_view datagram = in.rest();

    const size_t kept = datagram.size() < kSearchReplyLong ? datagram.size() : kSearchReplyLong;
    std::vector<uint8_t> bytes(datagram.begin(), datagram.begin() + kept);
    auto out = std::make_unique<ServerInfo>();
    fuzz::FillBytes(out.get(), 0xA5);
    auto before = std::make_unique<ServerInfo>();
    std::memcpy(before.get(), out.get(), sizeof(ServerInfo));

    SearchVerdict v = JudgeSearchReply(bytes.data(), datagram.size(), id, interfaceAddress, sender,
                                       filter, out.get());
    if (v != SearchVerdict::Accepted) {
        FUZZ_CHECK(std::memcmp(out.get(), before.get(), sizeof(ServerInfo)) == 0);
        return 0;
    }
    FUZZ_CHECK(datagram.size() == kSearchReplyShort || datagram.size() == kSearchReplyLong);
    FUZZ_CHECK(fuzz::AllTextsTerminated(*out));
    FUZZ_CHECK(out->kind == kServerKindSwitch || out->kind == kServerKindVideoServer);
    FUZZ_CHECK(out->ipAddress == sender && out->localAddress == interfaceAddress);
    return 0;
}
