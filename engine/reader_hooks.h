#pragma once

#include "engine/runs.h"

// The moments of a scan, other than a start index (see dispatcher.cpp), at which the engine calls on readers.
namespace vemrak {

struct BarcodeSettings;
struct BarcodeState;

// Before the first pass on a bitmap: the page under each settings block, and each rotated copy of it. A direction
// worker gets the call too.
void start_readers_on_bitmap(BarcodeState& state);

// Before the first line of a pass.
void start_readers_on_pass(BarcodeState& state);

// Whether the readers that `settings` turn on keep nothing of one line for the next, beyond what the pass and the
// results store hold.
bool readers_keep_nothing(const BarcodeSettings& settings);

// With every line as it is extracted, forwards, however few runs it has.
void track_line(BarcodeState& state, int row, const Run* runs, int count);

// With every reading of a line, before the linear readers; not after the 2-D time-out.
void read_matrix_symbols(BarcodeState& state, int row, const Run* runs, int count);

// After the last line of a pass, with the reading set straight and forwards; not after a time-out of either kind.
void finish_readers_on_pass(BarcodeState& state);

// After the horizontal pass, whether or not it has timed out.
void finish_readers_on_horizontal_pass(BarcodeState& state);

// When the barcodes found on a page are settled and sorted, for values that depend on the finished list.
void complete_found_values(BarcodeState& state);

}  // namespace vemrak
