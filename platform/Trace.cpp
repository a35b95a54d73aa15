#include "platform/Trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
std::mutex g_traceLock;
TraceSinkFn g_traceSink;
int g_toStderr = -1;  // -1: as ORV_TRACE says

bool ToStderr()
{
    if (g_toStderr >= 0)
        return g_toStderr != 0;
    const char* asked = std::getenv("ORV_TRACE");
    return asked && *asked && std::strcmp(asked, "0") != 0;
}
}  // namespace

void SetTraceSink(TraceSinkFn sink)
{
    std::lock_guard<std::mutex> hold(g_traceLock);
    g_traceSink = std::move(sink);
}

void SetTraceToStderr(bool on)
{
    std::lock_guard<std::mutex> hold(g_traceLock);
    g_toStderr = on ? 1 : 0;
}

bool TraceOptionGiven(const std::vector<std::string>& args)
{
    return std::find(args.begin(), args.end(), "--trace") != args.end();
}

void Trace(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);

    std::lock_guard<std::mutex> hold(g_traceLock);
    if (g_traceSink)
        g_traceSink(line);
    else if (ToStderr())
        std::fputs(line, stderr);
}
