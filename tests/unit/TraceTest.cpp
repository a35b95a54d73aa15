// Trace lines: silent on the terminal unless asked for, always seen by a sink.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/Trace.h"

namespace {
std::string StderrOf(void (*write)())
{
    testing::internal::CaptureStderr();
    write();
    return testing::internal::GetCapturedStderr();
}

void WritePort()
{
    Trace("port=%d\n", 3);
}
}  // namespace

TEST(Trace, SilentUnlessTheEnvironmentOrTheOptionAsks)
{
    struct Case {
        const char* environment;  // ORV_TRACE, null: unset
        const char* shown;
    } cases[] = {
        {nullptr, ""}, {"", ""}, {"0", ""}, {"1", "port=3\n"}, {"yes", "port=3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment ? c.environment : "unset");
        if (c.environment)
            setenv("ORV_TRACE", c.environment, 1);
        else
            unsetenv("ORV_TRACE");
        EXPECT_EQ(StderrOf(WritePort), c.shown);
    }
    // The option wins over the environment, either way.
    setenv("ORV_TRACE", "0", 1);
    SetTraceToStderr(true);
    EXPECT_EQ(StderrOf(WritePort), "port=3\n");
    setenv("ORV_TRACE", "1", 1);
    SetTraceToStderr(false);
    EXPECT_EQ(StderrOf(WritePort), "");
}

TEST(Trace, ASinkGetsEveryLineAndTheTerminalNone)
{
    SetTraceToStderr(true);
    std::vector<std::string> lines;
    SetTraceSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(StderrOf(WritePort), "");
    SetTraceToStderr(false);
    WritePort();
    SetTraceSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"port=3\n", "port=3\n"}));
}

TEST(Trace, TheOptionIsFoundAmongTheArguments)
{
    EXPECT_TRUE(TraceOptionGiven({"orvcfgui", "--trace"}));
    EXPECT_TRUE(TraceOptionGiven({"orvcfgui", "-x", "--trace"}));
    EXPECT_FALSE(TraceOptionGiven({"orvcfgui"}));
    EXPECT_FALSE(TraceOptionGiven({"orvcfgui", "--tracer", "trace"}));
}
