#include "platform/MessageSink.h"

#include <mutex>

#include "platform/Trace.h"

namespace {
std::mutex g_sinkLock;
MessageSinkFn g_sink;
}  // namespace

void SetMessageSink(MessageSinkFn sink)
{
    std::lock_guard<std::mutex> hold(g_sinkLock);
    g_sink = std::move(sink);
}

void ShowMessageBox(const std::string& text, MessageIcon icon)
{
    MessageSinkFn sink;
    {
        std::lock_guard<std::mutex> hold(g_sinkLock);
        sink = g_sink;
    }
    if (sink)
        sink(text, icon);
    else
        Trace("message: %s\n", text.c_str());
}
