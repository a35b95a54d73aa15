// The recording reader over a fuzzed recording: the PES packets one by one and
// the H.264 units one by one, handed out in the reader's block under a small
// unit bound. Every packet starts with a start code and keeps to the bound (a
// packet with a length field to its 16-bit length), every read moves on (so a
// recording is read in at most one step per start code), the block never grows
// past the bound, and a unit's private stamp is found inside the unit.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "video/PesToAviConverter.h"

namespace {

// The recording as a regular file without a name.
FILE* OpenRecording(std::string_view bytes)
{
    int fd = memfd_create("recording", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(fuzz::WriteFile("/proc/self/fd/" + std::to_string(fd), bytes));
    FILE* f = fdopen(fd, "rb");
    FUZZ_CHECK(f != nullptr);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietAndQuick();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FILE* f = OpenRecording(bytes);
    PesToAviConverter c;
    // A small bound, so that the too-large path is reached by short inputs.
    c.limits.unitBytes = 4096;
    RecordingReader reader(f, c.limits.unitBytes);

    MediaPacket packet;
    size_t packets = 0;
    int64_t last = 0;
    while (c.ReadPesPacket(reader, &packet)) {
        FUZZ_CHECK(packet.length >= 4 && size_t(packet.length) <= std::max<size_t>(c.limits.unitBytes, 6 + 0xFFFF));
        // The packet lies in the reader's block, inside what the file holds.
        const std::vector<uint8_t> copy(packet.data, packet.data + packet.length);
        FUZZ_CHECK(copy[0] == 0 && copy[1] == 0 && copy[2] == 1 && copy[3] > 0xBA);
        FUZZ_CHECK(reader.Offset() > last && reader.Offset() <= int64_t(size));
        last = reader.Offset();
        FUZZ_CHECK(++packets <= size / 4);
    }
    FUZZ_CHECK(reader.Capacity() <= c.limits.unitBytes + RecordingReader::kLookahead + 2 * RecordingReader::kReadSize);

    reader.Rewind();
    c.SetMediaTypes(1, 1);
    c.h264FileLength = c.GetFileLength(reader);
    FUZZ_CHECK(c.h264FileLength == int64_t(size));
    reader.Rewind();
    c.h264ReadPos = 0;
    last = 0;
    size_t units = 0;
    while (c.ReadH264Unit(reader, &packet)) {
        FUZZ_CHECK(packet.length > 0 && size_t(packet.length) <= c.limits.unitBytes);
        FUZZ_CHECK(c.h264ReadPos > last);
        FUZZ_CHECK(c.h264ReadPos <= int64_t(size));
        last = c.h264ReadPos;
        FUZZ_CHECK(++units <= size / 5 + 1);
        const std::vector<uint8_t> unit(packet.data, packet.data + packet.length);
        const int stamp = PesToAviConverter::FindPrivateNal(unit.data(), packet.length);
        FUZZ_CHECK(stamp == 0 || (stamp >= 5 && stamp <= packet.length));
    }
    fclose(f);
    return 0;
}
