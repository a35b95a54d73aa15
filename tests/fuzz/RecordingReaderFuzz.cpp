// The recording reader over a fuzzed recording: the PES packets one by one and
// the H.264 units one by one, into a read buffer of exactly its documented
// size. Every packet starts with a start code and fits the buffer, every read
// moves on (so a recording is read in at most one step per start code), and a
// unit's private stamp is found inside the unit.
#include <sys/mman.h>
#include <unistd.h>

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
    std::vector<uint8_t> buffer(kReadBufferSize);

    auto lengthOut = std::make_unique<int>(-1);
    int& length = *lengthOut;
    size_t packets = 0;
    int64_t last = 0;
    while (c.ReadPesPacket(f, buffer.data(), &length)) {
        FUZZ_CHECK(length >= 4 && length <= kReadBufferSize);
        FUZZ_CHECK(buffer[0] == 0 && buffer[1] == 0 && buffer[2] == 1 && buffer[3] > 0xBA);
        const int64_t at = ftello(f);
        FUZZ_CHECK(at > last);
        last = at;
        FUZZ_CHECK(++packets <= size / 4);
    }
    FUZZ_CHECK(length == 0);

    rewind(f);
    c.SetMediaTypes(1, 1);
    c.h264FileLength = c.GetFileLength(f);
    FUZZ_CHECK(c.h264FileLength == int64_t(size));
    c.h264ReadPos = 0;
    last = 0;
    size_t units = 0;
    while (c.ReadH264Unit(f, buffer.data(), &length)) {
        FUZZ_CHECK(length > 0 && length <= kReadBufferSize);
        FUZZ_CHECK(c.h264ReadPos > last);
        FUZZ_CHECK(c.h264ReadPos <= int64_t(size));
        last = c.h264ReadPos;
        FUZZ_CHECK(++units <= size / 5);
        const std::vector<uint8_t> unit(buffer.begin(), buffer.begin() + length);
        const int stamp = PesToAviConverter::FindPrivateNal(unit.data(), length);
        FUZZ_CHECK(stamp == 0 || (stamp >= 5 && stamp <= length));
    }
    fclose(f);
    return 0;
}
