/*
 * Brings a page down to the 1-bit or 8-bit image that lines are read from. One WorkingImage goes
 * through the steps in turn, and its pixels stay the caller's until a step calls make_writable or
 * replace_pixels. The order counts: gamma works on bytes of grey or colour and so comes before the
 * depth is reduced, while the polarity step looks at 1-bit images only and so comes after. The
 * second entry point runs a shorter chain, without polarity and scan area, and hands back pixels
 * that the result owns.
 */
#include "engine/preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "engine/filters.h"
#include "engine/grey_levels.h"
#include "engine/page_scan.h"
#include "engine/time_out.h"
#include "engine/workers.h"

namespace vemrak {
namespace {

// GammaCorrection is a percentage, so 100 is an exponent of 1, which changes nothing, and 5000 is
// an exponent of 50.
constexpr int kNeutralGamma = 100, kLargestGamma = 5000;
constexpr int kDecidePolarityOfPdfPages = 0x8;  // of PdfImageExtractOptions
constexpr int kScanRectInPercent = 1;
constexpr float kHighestResolution = 100000;

std::span<uint8_t> bytes_of(const BarcodeBitmap& bitmap) {
    return {bitmap.bits, byte_size(bitmap)};
}

// Below 8 bits a byte holds several pixels and cannot be looked up as one level, so such pages are
// left alone. The scale brings the top level back to the top of the range: at 200 percent the
// exponent is 2 and the scale 1/255, so level 128 becomes 16384 / 255, cut to 64.
void correct_gamma(const BarcodeSettings& settings, WorkingImage& image) {
    const int percent = settings.GammaCorrection;
    if (percent <= 0 || percent == kNeutralGamma || percent > kLargestGamma || image.bitmap.bitsPixel < 8) return;
    const double gamma = percent / 100.0, scale = 255 / std::pow(255.0, gamma);
    std::array<uint8_t, 256> table;
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(std::pow(i, gamma) * scale);
    make_writable(image);
    for (uint8_t& byte : bytes_of(image.bitmap)) byte = table[byte];
}

// ColorThreshold counts in 128ths of the middle level, and 0 asks for the automatic choice. With a
// middle of 128 a setting of 96 gives 128 * 96 >> 7 = 96. A page without mid-tones takes the
// middle whatever the setting says.
int binarisation_threshold(const BarcodeState& state, const BarcodeBitmap& bitmap) {
    const int middle = level_count(bitmap.bitsPixel) / 2;
    if (!state.page.midTonesFound) return middle;
    const int chosen = state.settings->ColorThreshold;
    const int threshold = chosen ? (middle * chosen) >> 7 : automatic_threshold(state, bitmap);
    VK_TRACE(state, "Threshold = %d\n", threshold);
    return threshold;
}

// Leaves a grey image where the mid-tones are worth keeping, else a black-and-white one.
void reduce_depth(BarcodeState& state, WorkingImage& image, uint16_t photometric) {
    const BarcodeBitmap bitmap = image.bitmap;
    // This has to be stored before the threshold is chosen, because binarisation_threshold reads
    // it back from the state.
    state.page.midTonesFound = bitmap.bitsPixel != 1 && has_mid_tones(state, bitmap);
    if (bitmap.bitsPixel == 1) return;
    if (!state.page.midTonesFound || state.settings->ColorProcessingLevel == 0) {
        replace_pixels(image, binarise(bitmap, binarisation_threshold(state, bitmap), photometric != 0));
    } else if (bitmap.bitsPixel != 8 || contrast_of(state) != 0) {
        replace_pixels(image, vemrakReduceColorsGray(state, bitmap, photometric));
    }
    // An 8-bit page with mid-tones and no contrast setting gets here with its pixels untouched and
    // still borrowed. The flag is set all the same, since the page is not a black-and-white image
    // of the caller's.
    image.isEngineCopy = true;
}

void make_negative(const BarcodeState& state, WorkingImage& image) {
    if (!state.settings->NegativeImage) return;
    VK_TRACE(state, "Making negative image\n");
    make_writable(image);
    invert(image.bitmap);
    image.isEngineCopy = true;
}

// A page is mostly paper, so one that is mostly black is the wrong way round.
bool looks_inverted(const BarcodeBitmap& bitmap, uint16_t photometric) {
    // Whole bytes are counted, so only runs of eight equal pixels weigh in, and the percentage is
    // rounded down. With 75 percent of 0xFF and 5 of 0x00 the page is inverted whatever
    // `photometric` says; with 60 percent of 0xFF its lowest bit decides. More than 70 percent of
    // 0x00 settles it the other way at once.
    constexpr int kMostly = 70;
    const std::span bytes = bytes_of(bitmap);
    const auto percentOf = [&](uint8_t value) { return std::ranges::count(bytes, value) * 100 / std::ssize(bytes); };
    return percentOf(0x00) <= kMostly && ((photometric & 1) || percentOf(0xFF) > kMostly);
}

void correct_polarity(const BarcodeState& state, WorkingImage& image, uint16_t photometric) {
    if (image.bitmap.bitsPixel != 1) return;
    // The option for PDF pages counts only while PdfRenderedImage is set. If neither source asks
    // for a decision, the pixels are not looked at and a `photometric` other than 0 inverts.
    const bool decide =
        (photometric & kDecidePolarity) ||
        (state.engine.PdfRenderedImage && (state.engine.PdfImageExtractOptions & kDecidePolarityOfPdfPages));
    if (!(decide ? looks_inverted(image.bitmap, photometric) : photometric != 0)) return;
    make_writable(image);
    invert(image.bitmap);
}

// ScanRect measures down from the top of the page, while memory rows count up from the bottom, so
// `top` ends up as the larger row. On a page 1000 rows high, a top of 10 percent becomes row 900
// and a bottom of 90 percent becomes row 100.
Rect scan_area_of(const BarcodeState& state, const BarcodeBitmap& bitmap) {
    const Rect& wanted = state.engine.ScanRect;
    const auto pixels = [&](int64_t value, int32_t side) {
        // `value` is 64 bits wide, so the product cannot overflow before the division, and the
        // clamps that follow see the true number.
        return state.settings->ScanRectMode == kScanRectInPercent ? side * value / 100 : value;
    };
    const auto column = [&](int32_t x) {
        return static_cast<int32_t>(std::clamp<int64_t>(pixels(x, bitmap.width), 0, bitmap.width));
    };
    const auto memoryRow = [&](int32_t y, int32_t highest) {
        return static_cast<int32_t>(std::clamp<int64_t>(bitmap.height - pixels(y, bitmap.height), 0, highest));
    };
    return {column(wanted.left), memoryRow(wanted.top, bitmap.height), column(wanted.right),
            memoryRow(wanted.bottom, bitmap.height + 1)};
}

// Expects 1 or 8 bits per pixel, where a column is a bit or a byte. The rows from `bottom` to
// `top` are kept, both included. A two-level row is cut at whole bytes, so some pixels beside the
// area survive: columns 20 to 100 keep bytes 2 to 13, which are pixels 16 to 111.
void clear_outside(const BarcodeBitmap& bitmap, const Rect& area) {
    const bool twoLevel = bitmap.bitsPixel == 1;
    const int firstKept = twoLevel ? area.left / 8 : area.left;
    const int lastKept = twoLevel ? (area.right - 1) / 8 + 1 : area.right;
    const uint8_t paper = paper_byte(bitmap.bitsPixel);
    for (int y = 0; y < bitmap.height; ++y) {
        uint8_t* const row = memory_row(bitmap, y);
        uint8_t* const end = row + bitmap.widthBytes;
        std::fill(row, y < area.bottom || y > area.top ? end : row + firstKept, paper);
        // An area that reaches the right edge puts the first byte to clear past the end of the
        // row; the minimum makes that an empty range.
        std::fill(row + std::min(lastKept + 1, bitmap.widthBytes), end, paper);
    }
}

void apply_scan_area(BarcodeState& state, WorkingImage& image) {
    state.page.scanArea = whole_scan_area(image.bitmap);
    // The left side alone tells whether an area was set. The whole page has been stored by now, so
    // returning here leaves a valid scan area.
    if (state.engine.ScanRect.left == kWholeImage.left) return;
    state.page.scanArea = scan_area_of(state, image.bitmap);
    make_writable(image);
    clear_outside(image.bitmap, state.page.scanArea);
}

// The threads of a large page filter parts of its rows.
OwnedBitmap shared_median_filter(BarcodeState& state, const BarcodeBitmap& bitmap, int bias) {
    OwnedBitmap filtered = median_filter_border(bitmap);
    _vk_share_work(state, _vk_parts_of(state, bitmap), [&](BarcodeState&, int part, int parts) {
        const int64_t rows = bitmap.height;
        // Each part ends at the row where the next begins, so rounding loses no row: 100 rows in 3
        // parts split at 33 and 66. The parts read the unfiltered bitmap and write to another, so
        // none sees a neighbour's output.
        median_filter_rows(bitmap, bias, static_cast<int>(rows * part / parts),
                           static_cast<int>(rows * (part + 1) / parts), filtered.bitmap);
    });
    return filtered;
}

void apply_median_filter(BarcodeState& state, WorkingImage& image) {
    const BarcodeSettings& settings = *state.settings;
    if (!settings.MedianFilter) return;
    // Each round filters the result of the one before, and a level of 0 counts as 1. The time-out
    // is checked after a round, so the first one runs whatever the clock says.
    for (int left = settings.MedianFilterLevel ? settings.MedianFilterLevel : 1; left > 0; --left) {
        replace_pixels(image, shared_median_filter(state, image.bitmap, settings.MedianFilterBias));
        if (_vk_check_timeout(state)) return;
    }
}

void trace_bitmap(const BarcodeState& state, const BarcodeBitmap& bitmap, float resolution, uint16_t photometric) {
    VK_TRACE(state, "vemrakScanBarcodeFromBitmap: Start\n");
    VK_TRACE(state, "\tWidth = %d\n\tHeight = %d\n\tWidth Bytes= %d\n", bitmap.width, bitmap.height, bitmap.widthBytes);
    VK_TRACE(state, "\tPlanes = %d\n\tBitsPixel = %d\n", bitmap.planes, bitmap.bitsPixel);
    VK_TRACE(state, "\tResolution = %f\n\tPhotometric = %d\n", resolution, photometric);
}

}  // namespace

// The header and the owner of its pixels change together, or `bitmap.bits` would point into a
// released block. The move lets go of the previous block, so `replacement` must be complete by
// then, as it is when a call on `image.bitmap` has produced it.
void replace_pixels(WorkingImage& image, OwnedBitmap replacement) {
    image.bitmap = replacement.bitmap;
    image.pixels = std::move(replacement.pixels);
}

// A null owner means that the pixels are borrowed, so the page is copied once at most, and not at
// all if an earlier step has already replaced it.
void make_writable(WorkingImage& image) {
    if (!image.pixels) replace_pixels(image, copy_bitmap(image.bitmap));
}

std::optional<BarcodeBitmap> checked_layout(const BarcodeBitmap& bitmap) {
    constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
    // Widened before the sign is dropped, since the lowest 32-bit height has no positive
    // counterpart in 32 bits. A width or height of 0 passes these checks, and
    // _vk_preprocess_bitmap turns it away by itself.
    const int64_t height = std::abs(int64_t{bitmap.height}), stride = padded_to_dword(bitmap.widthBytes);
    if (bitmap.planes >= 2 || std::ranges::count(kDepths, bitmap.bitsPixel) == 0) return std::nullopt;
    if (bitmap.width < 0 || bitmap.width > kMaxPageSide || height > kMaxPageSide) return std::nullopt;
    if (stride < packed_row_bytes(bitmap.width, bitmap.bitsPixel)) return std::nullopt;
    // This comes before the narrowing below, which could otherwise cut a padded stride that no
    // longer fits 32 bits.
    if (bitmap.widthBytes < 0 || stride > std::numeric_limits<int32_t>::max()) return std::nullopt;
    BarcodeBitmap checked = bitmap;
    checked.height = static_cast<int32_t>(height);
    checked.widthBytes = static_cast<int32_t>(stride);
    return checked;
}

WorkingImage _vk_prepare_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution,
                                uint16_t photometric) {
    trace_bitmap(state, bitmap, resolution, photometric);
    // Fractions are dropped, so 300.7 becomes 300. Zero, a negative number and NaN all fail the
    // comparison and are stored as 0.
    state.page.resolution = resolution > 0 ? std::trunc(std::min(resolution, kHighestResolution)) : 0;
    WorkingImage image{.bitmap = bitmap};
    correct_gamma(*state.settings, image);
    reduce_depth(state, image, photometric);
    make_negative(state, image);
    correct_polarity(state, image, photometric);
    // The area is cleared after both inversions, which would otherwise turn the paper around it
    // into ink.
    apply_scan_area(state, image);
    apply_median_filter(state, image);
    return image;
}

std::optional<OwnedBitmap> _vk_preprocess_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap, uint16_t photometric,
                                                 PassKind pass) {
    const std::optional<BarcodeBitmap> checked = checked_layout(bitmap);
    if (!checked || !bitmap.bits || bitmap.width == 0 || bitmap.height == 0) {
        fail_with(state, kUnsupportedLayout);
        return std::nullopt;
    }
    // The median filter checks for a time-out, so both clocks start afresh here instead of keeping
    // the time of an earlier scan.
    state.source.startClock = state.page.scanStartClock = Clock::now();
    WorkingImage image{.bitmap = *checked};
    correct_gamma(*state.settings, image);
    reduce_depth(state, image, photometric);
    make_negative(state, image);
    apply_median_filter(state, image);
    // A black-and-white page may have come through untouched and still be borrowed. The result has
    // to own its pixels, and noise reduction writes into them.
    make_writable(image);
    if (state.settings->NoiseReduction && image.bitmap.bitsPixel == 1)
        reduce_noise(*state.settings, image.bitmap, pass);
    return OwnedBitmap{image.bitmap, std::move(image.pixels)};
}

}  // namespace vemrak
