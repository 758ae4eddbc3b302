/*
 * Passes the moments of a scan on to the readers concerned, most of them only if the settings turn
 * the reader on. What a reader gathers line by line is dropped when a pass starts and evaluated
 * when it ends.
 */
#include "engine/reader_hooks.h"

#include "engine/report.h"
#include "engine/state.h"
#include "readers/linear/code128_decode.h"
#include "readers/linear/code39.h"
#include "readers/linear/databar.h"
#include "readers/matrix/datamatrix.h"
#include "readers/matrix/qr_reader.h"
#include "readers/pdf417/pdf417.h"

namespace vemrak {

void start_readers_on_bitmap(BarcodeState&) {}

// The resets do not depend on the settings, so nothing gathered in one pass can be joined to rows
// of the next.
void start_readers_on_pass(BarcodeState& state) {
    code128_start_pass(state);
    databar_forget_rows(state);
    pdf417_begin_pass(state);
    _vk_qr_reset(state);
    _vk_free_datamatrix_regions(state);
}

// A reader that starts to carry something from line to line has to be added to this list.
bool readers_keep_nothing(const BarcodeSettings& settings) {
    return !(settings.ReadPDF417 || settings.ReadMicroPDF417 || settings.ReadDataMatrix || settings.ReadQRCode ||
             settings.ReadDatabar || settings.ReadPatchCodes || settings.ReportUnreadBarcodes);
}

void track_line(BarcodeState& state, int row, const Run* runs, int count) {
    if (state.settings->ReadDataMatrix) track_datamatrix_regions(state, row, std::span(runs, count));
}

void read_matrix_symbols(BarcodeState& state, int row, const Run* runs, int count) {
    if (state.settings->ReadDataMatrix) ProcessRunsDataMatrix(state, row, std::span(runs, count));
    // Without MultipleRead one barcode ends the search for QR codes, and found_count includes
    // those of finished pages.
    if (state.settings->ReadQRCode && (state.settings->MultipleRead || found_count(state) == 0)) {
        _vk_qr_read_row(state, row, runs, count, state.pass.quietWidth);
    }
}

void finish_readers_on_pass(BarcodeState& state) {
    decode_datamatrix_regions(state);
}

void finish_readers_on_horizontal_pass(BarcodeState& state) {
    if (state.settings->ReadQRCode) _vk_qr_read_page(state);
}

void complete_found_values(BarcodeState& state) {
    if (state.settings->ReadDatabar) _vk_merge_composites(state);
    _vk_fix_code39_extended(state);
}

}  // namespace vemrak
