// Diagnostic lines (the original wrote them to the debugger output). An
// installed sink (the tests') gets every line. Without one they go to stderr
// only when the user asks for them: ORV_TRACE=1 in the environment, or the
// program's --trace option (SetTraceToStderr). Never pass passwords, digests
// or challenges.
#pragma once
#include <functional>
#include <string>
#include <vector>

using TraceSinkFn = std::function<void(const std::string& line)>;

void SetTraceSink(TraceSinkFn sink);

// Overrides the environment's ORV_TRACE for the rest of the run.
void SetTraceToStderr(bool on);

// True when the command-line arguments ask for the trace lines ("--trace").
bool TraceOptionGiven(const std::vector<std::string>& args);

// printf-style; the format carries its own line end, as the original's lines did.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
