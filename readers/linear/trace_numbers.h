#pragma once

#include "engine/state.h"

namespace vemrak {

// Traces `label` and a list of numbers as one line.
template <typename Number>
void trace_numbers(const BarcodeState& state, const char* label, const Number* numbers, int count) {
    if (!state.trace.stream) return;
    VK_TRACE(state, "%s", label);
    for (int i = 0; i < count; ++i) VK_TRACE(state, "%d ", numbers[i]);
    VK_TRACE(state, "\n");
}

}  // namespace vemrak
