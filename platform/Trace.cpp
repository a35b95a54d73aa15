#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_traceLock;
TraceSinkFn g_traceSink;
}  // namespace

void SetTraceSink(TraceSinkFn sink)
{
    std::lock_guard<std::mutex> hold(g_traceLock);
    g_traceSink = std::move(sink);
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
    else
        std::fputs(line, stderr);
}
