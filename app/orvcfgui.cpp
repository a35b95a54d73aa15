// Entry point of the configuration utility. The window arrives with the
// application shell; until then the program only says what it is.
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A device that resets mid-transfer must not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("Brennholt Switch Configuration Utility\n");
    return 0;
}
