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

// A device's reply can hold anything: no byte of it may reach the terminal as
// a control sequence (window title, screen clear, colour), on a sink or on
// stderr alike. Printable text and valid UTF-8 stay as they are.
TEST(Trace, ControlCharactersAreShownEscaped)
{
    struct Case {
        const char* reply;
        const char* shown;
    } cases[] = {
        {"\x1b]0;owned\x07\x1b[2J\x1b[31mred", "Return = \\x1b]0;owned\\x07\\x1b[2J\\x1b[31mred\n"},
        {"two\r\nlines\n", "Return = two\\r\\nlines\\n\n"},
        {"tab\tand \x7f", "Return = tab\tand \\x7f\n"},
        {"caf\xc3\xa9 \xe2\x82\xac", "Return = caf\xc3\xa9 \xe2\x82\xac\n"},
        {"c1 \xc2\x9b" "31m, lone \x9b, cut \xe2\x82", "Return = c1 \\xc2\\x9b31m, lone \\x9b, cut \\xe2\\x82\n"},
    };
    std::vector<std::string> lines;
    SetTraceSink([&](const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases)
        Trace("Return = %s\n", c.reply);
    SetTraceSink({});
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].shown) << i;

    SetTraceToStderr(true);
    testing::internal::CaptureStderr();
    Trace("Return = %s\n", cases[0].reply);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), cases[0].shown);
    SetTraceToStderr(false);
}
