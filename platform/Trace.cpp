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

// The length of the UTF-8 sequence at text (at most n bytes), 0 when it is
// not a valid one or encodes a C1 control (U+0080 to U+009F).
size_t Utf8Length(const unsigned char* text, size_t n)
{
    const unsigned char c = text[0];
    size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || length > n)
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((text[i] & 0xC0) != 0x80)
            return 0;
    const unsigned char d = text[1];
    if ((c == 0xC2 && d < 0xA0) || (c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0) || (c == 0xF0 && d < 0x90) ||
        (c == 0xF4 && d >= 0x90))
        return 0;
    return length;
}

// The line with every control character written as an escape ("\x1b", "\r"),
// so that text from a device never drives the terminal; the line end stays.
std::string Escaped(const char* line)
{
    const unsigned char* text = reinterpret_cast<const unsigned char*>(line);
    size_t n = std::strlen(line);
    const bool lineEnd = n > 0 && text[n - 1] == '\n';
    if (lineEnd)
        --n;
    std::string out;
    out.reserve(n + 1);
    for (size_t i = 0; i < n;) {
        const unsigned char c = text[i];
        if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
            out += char(c);
            ++i;
            continue;
        }
        if (size_t length = c >= 0x80 ? Utf8Length(text + i, n - i) : 0) {
            out.append(line + i, length);
            i += length;
            continue;
        }
        char escape[5];
        if (c == '\r' || c == '\n')
            std::snprintf(escape, sizeof escape, "\\%c", c == '\r' ? 'r' : 'n');
        else
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
        out += escape;
        ++i;
    }
    if (lineEnd)
        out += '\n';
    return out;
}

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

    const std::string shown = Escaped(line);
    std::lock_guard<std::mutex> hold(g_traceLock);
    if (g_traceSink)
        g_traceSink(shown);
    else if (ToStderr())
        std::fputs(shown.c_str(), stderr);
}
