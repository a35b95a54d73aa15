// The AVI converter (ConvertFile) over a fuzzed recording in a scratch folder.
// The head's first byte picks the media choice and whether the unit and chunk
// limits are shrunk, so short inputs reach the cuts too. A failed conversion
// leaves no file beside the recording; a done one, or one that kept the first
// part (and said so), leaves exactly the AVI file, whose RIFF size is its
// length less 8.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "video/PesToAviConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietAndQuick();
    fuzz::Input in(data, size);
    const uint8_t choice = in.u8();
    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Clear();
    const std::string path = dir / "rec.pes";
    FUZZ_CHECK(fuzz::WriteFile(path, in.rest()));

    PesToAviConverter c;
    bool told = false;
    c.SetMessageHandler([&told](const std::string&, const std::string&) { told = true; });
    c.SetMediaTypes(choice & 1, (choice >> 1) & 1);
    if (choice & 4)
        c.limits.unitBytes = 4096;
    if (choice & 8)
        c.limits.chunks = 8;
    const int done = c.ConvertFile(path);
    FUZZ_CHECK(done == kConvertFailed || done == kConvertDone || done == kConvertFirstPart);
    FUZZ_CHECK(done != kConvertFirstPart || told);
    const std::vector<std::string> names = dir.Names();
    if (!done) {
        FUZZ_CHECK(names == std::vector<std::string>{"rec.pes"});
        return 0;
    }
    FUZZ_CHECK((names == std::vector<std::string>{"rec.avi", "rec.pes"}));
    FILE* f = std::fopen((dir / "rec.avi").c_str(), "rb");
    FUZZ_CHECK(f != nullptr);
    uint8_t head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    struct stat st;
    FUZZ_CHECK(fstat(fileno(f), &st) == 0);
    std::fclose(f);
    FUZZ_CHECK(got == sizeof head);
    FUZZ_CHECK(std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "AVI ", 4) == 0);
    const uint32_t riffSize = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 |
                              uint32_t(head[7]) << 24;
    FUZZ_CHECK(uint64_t(riffSize) + 8 == uint64_t(st.st_size));
    return 0;
}
