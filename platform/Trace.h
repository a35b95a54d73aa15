// Diagnostic lines (the original wrote them to the debugger output). They go to
// stderr unless a sink is installed. Never pass passwords, digests or challenges.
#pragma once
#include <functional>
#include <string>

using TraceSinkFn = std::function<void(const std::string& line)>;

void SetTraceSink(TraceSinkFn sink);

// printf-style; the format carries its own line end, as the original's lines did.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
