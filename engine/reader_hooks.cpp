#include "engine/reader_hooks.h"

#include "engine/state.h"

namespace vemrak {

void start_readers_on_bitmap(BarcodeState&) {}

void start_readers_on_pass(BarcodeState&) {}

void track_line(BarcodeState&, int, const Run*, int) {}

void read_matrix_symbols(BarcodeState&, int, const Run*, int) {}

void finish_readers_on_pass(BarcodeState&) {}

void finish_readers_on_horizontal_pass(BarcodeState&) {}

void complete_found_values(BarcodeState&) {}

}  // namespace vemrak
