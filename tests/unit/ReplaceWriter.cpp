// A program to kill while it replaces a file: it opens the ReplaceFile for
// argv[1], writes a megabyte, says "writing" on stdout and goes on writing
// until a signal ends it (or, never killed, gives up after half a minute).
// With "named" as argv[2] its file system has no unnamed files.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "FileCallStandIns.h"
#include "platform/ReplaceFile.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    standin::noUnnamedFiles = argc > 2 && std::strcmp(argv[2], "named") == 0;
    ReplaceFile file(argv[1], ReplaceKind::Plain);
    if (!file.file()) {
        std::fprintf(stderr, "%s\n", file.reason().c_str());
        return 1;
    }
    const std::vector<char> block(64 << 10, 'w');
    for (int i = 0; i < 16; ++i)
        std::fwrite(block.data(), 1, block.size(), file.file());
    std::fflush(file.file());
    std::printf("writing\n");
    std::fflush(stdout);
    for (int round = 0; round < 3000; ++round) {
        std::fwrite(block.data(), 1, block.size(), file.file());
        std::fflush(file.file());
        if (round % 16 == 15)
            std::rewind(file.file());  // a bounded file, however long it runs
        ::usleep(10000);
    }
    return 3;
}
