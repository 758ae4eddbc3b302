#include "engine/reader_hooks.h"

#include "engine/state.h"
#include "readers/linear/code128_decode.h"
#include "readers/linear/code39.h"
#include "readers/pdf417/pdf417.h"

namespace vemrak {

void start_readers_on_bitmap(BarcodeState&) {}

void start_readers_on_pass(BarcodeState& state) {
    code128_start_pass(state);
    pdf417_begin_pass(state);
}

void track_line(BarcodeState&, int, const Run*, int) {}

void read_matrix_symbols(BarcodeState&, int, const Run*, int) {}

void finish_readers_on_pass(BarcodeState&) {}

void finish_readers_on_horizontal_pass(BarcodeState&) {}

void complete_found_values(BarcodeState& state) {
    _vk_fix_code39_extended(state);
}

}  // namespace vemrak
