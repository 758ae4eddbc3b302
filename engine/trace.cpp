/*
 * Swaps, writes to and flushes the trace stream; write_trace needs a stream that is not null,
 * which VK_TRACE tests before calling it.
 */
#include "engine/trace.h"

#include <cstdarg>

namespace vemrak {

void replace_trace_stream(Trace& trace, std::FILE* stream) {
    if (trace.owned) std::fclose(trace.stream);
    trace = {.stream = stream, .owned = stream != nullptr};
}

void write_trace(const Trace& trace, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(trace.stream, format, arguments);
    va_end(arguments);
}

void flush_trace(const Trace& trace) {
    if (trace.stream) std::fflush(trace.stream);
}

}  // namespace vemrak
