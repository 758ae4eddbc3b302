/*
 * Takes one bitmap through nested steps: settings blocks in turn until one finds something, within
 * a block the angles of its prepared image, and at an angle the horizontal and vertical passes.
 * The steps share BarcodeState: the bitmap under scan, the current settings and the rotation are
 * changed for a step and put back after it, while barcodes gather in the result records. The entry
 * for a user's bitmap sets up source and results first; the page entry then scans, lets go of the
 * bitmap and publishes, after a failure too.
 */
#include "engine/page_scan.h"

#include <algorithm>
#include <new>

#include "engine/filters.h"
#include "engine/line_buffers.h"
#include "engine/pass.h"
#include "engine/preparation.h"
#include "engine/progress.h"
#include "engine/reader_hooks.h"
#include "engine/report.h"
#include "engine/result_store.h"
#include "engine/results.h"
#include "engine/rotation.h"
#include "engine/scoped_value.h"
#include "engine/skew_detection.h"
#include "engine/state.h"
#include "engine/time_out.h"
#include "engine/workers.h"

namespace vemrak {
namespace {

constexpr float kDefaultResolution = 200;

// The bits of QRCodeAutoMedianFilter.
enum PageKind : int { kTwoLevelPage = 1, kGreyPage = 2, kColourPage = 4, kRenderedPdfPage = 8 };

// What the settings blocks of one page share. Each block prepares its own image from `bitmap`, and
// `blankTested` outlives the blocks so that the page is tested once.
struct PageInput {
    BarcodeBitmap bitmap;
    float resolution;
    uint16_t photometric;
    bool blankTested = false;
};

// One step of a page's scan: a settings block, an angle of one, or a pass at an angle. What memory runs out for is left
// out, with what it had added, and the page goes on with the next step; what the steps before found stays. `bounds`
// are those of the bitmap that the scan goes on with, read once the step has failed.
template <typename Step>
void run_step(BarcodeState& state, const BarcodeBitmap& bounds, Step step) {
    const size_t known = state.results->records.size();
    try {
        step();
    } catch (const std::bad_alloc&) {
        VK_TRACE(state, "Out of memory: step left out\n");
        forget_records_from(*state.results, known);
        // Unwinding may have freed the copy that the step was scanning, so the state must be
        // pointed at pixels that still exist.
        set_bitmap_bounds(state, bounds);
        state.page.stepLeftOut = true;
    }
}

// Noise is taken out across the lines of a pass, so each pass needs a copy of its own.
void run_pass(BarcodeState& state, PassKind kind) {
    // Held by value, since `state.page.bitmap` stands for the cleaned copy during the pass and the
    // original has to be put back.
    const BarcodeBitmap bitmap = state.page.bitmap;
    OwnedBitmap cleaned;
    if (state.settings->NoiseReduction && bitmap.bitsPixel == 1) {
        cleaned = copy_bitmap(bitmap);
        reduce_noise(*state.settings, cleaned.bitmap, kind);
        set_bitmap_bounds(state, cleaned.bitmap);
    }
    VKScanBarCodeFromBitmap(state, kind);
    if (kind == kHorizontalPass) finish_readers_on_horizontal_pass(state);
    // The copy is freed on return, so the original goes back first, but only after the readers
    // have finished on the cleaned pixels.
    if (cleaned.pixels) set_bitmap_bounds(state, bitmap);
}

void _vk_scan_horizontal(BarcodeState& state) {
    // One pass serves both directions, as each line's runs are reversed for the second reading;
    // either bit is enough to start it.
    if (state.settings->ScanDirection & (kRightward | kLeftward)) run_pass(state, kHorizontalPass);
}

void _vk_scan_vertical(BarcodeState& state) {
    if (state.settings->ScanDirection & (kDownward | kUpward)) run_pass(state, kVerticalPass);
}

void _vk_scan_directions(BarcodeState& state) {
    state.page.grey = grey_page_of(state.page.bitmap);
    start_readers_on_bitmap(state);
    // When the threaded scan returns false, both passes are run here one after the other.
    if (_vk_use_direction_threads(state) && _vk_scan_directions_threaded(state, _vk_scan_horizontal, _vk_scan_vertical))
        return;
    const BarcodeBitmap bitmap = state.page.bitmap;
    run_step(state, bitmap, [&] { _vk_scan_horizontal(state); });
    // Without MultipleRead the vertical pass is only a fallback. A horizontal step that ran out of
    // memory has lost its records, so they do not hold this pass back.
    if (state.settings->MultipleRead || found_count(state) == 0)
        run_step(state, bitmap, [&] { _vk_scan_vertical(state); });
}

// Turns the records from `first` on back from the rotated copy to the page. Earlier ones are in
// page coordinates already and would be turned twice. Needs the rotation of the current angle
// still set in `state.page`.
void _vk_unrotate_new_rects(BarcodeState& state, size_t first) {
    for (BarcodeRecord& record : std::span(state.results->records).subspan(first)) {
        record.rect = _vk_unrotate_rect(state.page, record.rect);
        record.geometry.rect = _vk_unrotate_rect(state.page, record.geometry.rect);
        record.direction = unrotated_direction(state.page, record.direction);
    }
}

void scan_rotated_copy(BarcodeState& state, const BarcodeBitmap& page) {
    const std::optional<OwnedBitmap> copy = _vk_rotate_bitmap(state, page);
    if (!copy) return;
    const size_t known = state.results->records.size();
    // The scan area is that of the whole copy for this scan only; the page's own comes back at the
    // end of the scope, also when memory runs out.
    const ScopedValue wholeCopy(state.page.scanArea, whole_scan_area(copy->bitmap));
    set_bitmap_bounds(state, copy->bitmap);
    _vk_scan_directions(state);
    // If memory runs out before this, the enclosing run_step drops the angle's records, so none
    // stays behind in the copy's coordinates.
    _vk_unrotate_new_rects(state, known);
    set_bitmap_bounds(state, page);
}

// Paints over what earlier angles found, so that the next angle does not meet it again. This
// relies on the rectangles being in page coordinates. Pixels that are not the engine's own copy
// are left alone.
void blank_found_barcodes(BarcodeState& state, WorkingImage& image) {
    if (!image.isEngineCopy || found_count_on_page(state) == 0) return;
    make_writable(image);
    for (int i = 0; i < found_count_on_page(state); ++i) _vk_blank_rect(image.bitmap, found_on_page(state, i).rect);
    // The pixels have changed, and make_writable may have moved them, so the bounds are set anew.
    set_bitmap_bounds(state, image.bitmap);
}

void _vk_scan_rotations(BarcodeState& state, WorkingImage& image) {
    for (const int angle : _vk_detect_skew_angles(state)) {
        // Asked before each angle, so a stop or time-out keeps what the angles before it found.
        if (_vk_check_timeout(state) || _vk_should_stop(state)) return;
        run_step(state, image.bitmap, [&] {
            blank_found_barcodes(state, image);
            VK_TRACE(state, "Rotating: Angle is %d, mode is %d\n", angle, state.engine.DeskewMode);
            const ScopedValue rotation(state.page.rotation, rotation_by(angle));
            // At angle 0 the prepared image is scanned directly, with no copy and no rectangles to
            // turn back.
            if (angle == 0) {
                _vk_scan_directions(state);
            } else {
                scan_rotated_copy(state, image.bitmap);
            }
        });
    }
}

void index_if_blank(BarcodeState& state, PageInput& input, const BarcodeBitmap& prepared) {
    // The order matters: a block without IndexBlankPages returns before the exchange and does not
    // use up the page's single test.
    if (!state.settings->IndexBlankPages || std::exchange(input.blankTested, true)) return;
    std::vector<int32_t>& pages = state.results->blankPages;
    // Indexed pages count from 1, so source page 0 is stored as 1. Comparing with the last entry
    // alone keeps a page scanned twice in a row from being listed twice.
    const int32_t page = state.source.page + 1;
    if ((pages.empty() || pages.back() != page) && _vk_test_blank_page(*state.settings, prepared))
        pages.push_back(page);
}

// Scans the page with the current block. True when that found something.
bool _vk_scan_one_block(BarcodeState& state, PageInput& input) {
    // The prepared image lives only inside the step, so after a failure there is no bitmap to go
    // back to and the bounds are emptied.
    run_step(state, BarcodeBitmap{}, [&] {
        WorkingImage image = _vk_prepare_bitmap(state, input.bitmap, input.resolution, input.photometric);
        set_bitmap_bounds(state, image.bitmap);
        _vk_scan_rotations(state, image);
        if (found_count_on_page(state) == 0) index_if_blank(state, input, image.bitmap);
    });
    return found_count_on_page(state) > 0;
}

bool _vk_scan_settings_blocks(BarcodeState& state, PageInput& input) {
    // any_of stops at the first block that finds something, so the order of the blocks is their
    // priority. `state.settings` points to a block only while it is tried, then returns to what it
    // was.
    return std::ranges::any_of(state.blocks, [&](BarcodeSettings& block) {
        const ScopedValue current(state.settings, &block);
        return block_applies(state, block) && _vk_scan_one_block(state, input);
    });
}

bool deserves_qr_retry(BarcodeState& state, const BarcodeBitmap& bitmap) {
    if (!state.settings->ReadQRCode || state.page.qrDecoded || !block_applies(state, *state.settings)) return false;
    int kind = bitmap.bitsPixel == 1   ? kTwoLevelPage
               : bitmap.bitsPixel == 8 ? kGreyPage
               : bitmap.bitsPixel > 8  ? kColourPage
                                       : 0;
    // The rendered-PDF bit adds to the kind by depth: a 24-bit page gives 4, or 12 when rendered
    // from a PDF, and one shared bit with the setting is enough.
    if (state.engine.PdfRenderedImage) kind |= kRenderedPdfPage;
    return (state.engine.QRCodeAutoMedianFilter & kind) && !scan_stopped(state) && !_vk_check_timeout(state);
}

// Thickening the ink closes the white specks that break up the finder patterns of a poorly printed symbol.
void retry_qr_with_median_filter(BarcodeState& state, PageInput& input) {
    BarcodeSettings qrOnly = *state.settings;
    qrOnly.ReadShortCode128 = qrOnly.ReadCode39 = qrOnly.ReadCode93 = qrOnly.ReadCode128 = qrOnly.ReadCodabar = 0;
    qrOnly.ReadEAN13 = qrOnly.ReadEAN8 = qrOnly.ReadUPCA = qrOnly.ReadUPCE = qrOnly.ReadDatabar = 0;
    qrOnly.ReadCode25 = qrOnly.ReadCode25ni = qrOnly.ReadPatchCodes = 0;
    qrOnly.ReadPDF417 = qrOnly.ReadMicroPDF417 = qrOnly.ReadDataMatrix = 0;
    qrOnly.MedianFilter = qrOnly.MedianFilterBias = 1;
    // Replaces the contents of the current block, not the pointer to it, and puts them back when
    // the retry ends.
    const ScopedValue retry(*state.settings, std::move(qrOnly));
    _vk_scan_one_block(state, input);
}

int scan_page(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution, uint16_t photometric) {
    if (!bitmap.bits) return fail_with(state, kGeneralFailure);
    // An empty page is no error and gives 0, but a bitmap without pixels has already failed above,
    // whatever its size.
    if (bitmap.width == 0 || bitmap.height == 0) return 0;
    const std::optional<BarcodeBitmap> checked = checked_layout(bitmap);
    if (!checked) return fail_with(state, kUnsupportedLayout);

    // Resets the whole page state, so `qrDecoded` and `stepLeftOut` from the page before cannot
    // affect this one.
    state.page = {.unrotatedWidth = checked->width, .unrotatedHeight = checked->height, .scanStartClock = Clock::now()};
    PageInput input{*checked, resolution, photometric};
    if (!_vk_scan_settings_blocks(state, input) && deserves_qr_retry(state, bitmap))
        retry_qr_with_median_filter(state, input);
    const int count = _vk_finish_scan(state);
    if (!state.page.stepLeftOut) return count;
    // The error stays beside what the page gave, and tells what it lacks; a page that gave nothing has failed.
    fail_with(state, kOutOfMemory);
    return count > 0 ? count : kOutOfMemory;
}

}  // namespace

// PageNo counts from 1 and 0 means every page: 3 matches source page 2. For a source that is not
// multi-page the number is ignored.
bool block_applies(const BarcodeState& state, const BarcodeSettings& block) {
    return !state.source.multiPage || block.PageNo == 0 || block.PageNo - 1 == state.source.page;
}

int vemrakScanBarcodeFromBitmap(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution,
                                uint16_t photometric) noexcept {
    select_first_block(state);
    int result = 0;
    try {
        result = scan_page(state, bitmap, resolution, photometric);
    } catch (const std::bad_alloc&) {
        // Reached when memory runs out outside the steps, where no single step's records can be
        // told apart, so all of the page's go.
        clear_page_records(*state.results);
        result = fail_with(state, kOutOfMemory);
    }
    // The state must not keep pointing at the caller's pixels or at working copies that are gone.
    set_bitmap_bounds(state, {});
    publish_scanned_page(state);
    flush_trace(state.trace);
    return result;
}

int _vk_scan_user_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution,
                         uint16_t photometric) noexcept {
    state.source.startClock = Clock::now();
    state.source.fileName.clear();
    state.source.pageCount = 1;
    state.source.multiPage = false;
    vemrakResultsInit(state);
    _vk_ready_workers(state, false);

    std::optional<OwnedBitmap> padded;
    // Rows whose stride is not a multiple of 4 are copied first: a stride of 101 is, 104 goes on
    // as it is.
    if (std::optional<BarcodeBitmap> rows = checked_layout(bitmap); rows && bitmap.bits && bitmap.widthBytes % 4 != 0) {
        if (bitmap.widthBytes < packed_row_bytes(bitmap.width, bitmap.bitsPixel))
            return fail_with(state, kUnsupportedLayout);
        // The copy has to step through the source by the caller's own stride.
        rows->widthBytes = bitmap.widthBytes;
        try {
            padded = copy_bitmap(*rows);
        } catch (const std::bad_alloc&) {
            return fail_with(state, kOutOfMemory);
        }
    }
    // Zero, negative and NaN resolutions all fail the comparison and become 200.
    const int count = vemrakScanBarcodeFromBitmap(state, padded ? padded->bitmap : bitmap,
                                                  resolution >= 0.1F ? resolution : kDefaultResolution, photometric);
    // Failing to create the results outweighs the count, even if barcodes were found.
    return vemrakCreateResults(state) < 0 ? kOutOfMemory : count;
}

}  // namespace vemrak
