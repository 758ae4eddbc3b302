// Cuts a scanned document into files, as TifSplitPath and TifSplitMode say.
#pragma once

#include <cstdint>
#include <functional>

#include "input/export_request.h"

namespace vemrak {

// Writes one split file. Returns 0, or -1 with the cause in `lastError`.
using SplitFunc = std::function<int(BarcodeState& state, const ExportRequest& request)>;

inline bool is_splitting(const BarcodeState& state) {
    return !state.engine.TifSplitPath.empty();
}

// Writes the split files of the scan that has just ended, through `splitFunc` if there is one. Every file is tried.
// Returns why the first that failed did so, or 0; the state keeps the error and the warning of the scan.
int32_t vemrakCreateSplitFiles(BarcodeState& state, const SplitFunc& splitFunc) noexcept;

}  // namespace vemrak
