#pragma once

#include "engine/runs.h"

namespace vemrak {

struct BarcodeState;
struct BarcodeSettings;

// Offers one reading of a line to the readers. Returns the code of the last reader that took a candidate, else 0.
int _vk_process_runs(BarcodeState& state, int row, const Run* runs, int count);

// Bit i stands for the dispatcher's i-th reader, and is set where the settings turn that reader on.
uint32_t enabled_readers(const BarcodeSettings& settings);

void trace_runs(const BarcodeState& state, const Run* runs, int count);

}  // namespace vemrak
