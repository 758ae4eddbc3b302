#pragma once

#include <cstdio>

namespace vemrak {

// The DebugTraceFile stream. A worker's copy of the state writes to the session's stream without owning it.
struct Trace {
    std::FILE* stream = nullptr;
    bool owned = false;
};

// Closes the stream that `trace` owns, if any, and takes over `stream`, which may be null.
void replace_trace_stream(Trace& trace, std::FILE* stream);

[[gnu::cold, gnu::format(__printf__, 2, 3)]] void write_trace(const Trace& trace, const char* format, ...);

void flush_trace(const Trace& trace);

}  // namespace vemrak

// The arguments are not evaluated while tracing is off.
#define VK_TRACE(state, ...)                                                         \
    do {                                                                             \
        if ((state).trace.stream) ::vemrak::write_trace((state).trace, __VA_ARGS__); \
    } while (false)
