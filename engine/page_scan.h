#pragma once

#include <cstdint>

#include "engine/bitmap.h"

namespace vemrak {

struct BarcodeState;
struct BarcodeSettings;

// The photometric word of a page is 0 when set bits are black, else the two-level image is inverted. This bit leaves
// the decision to the engine.
constexpr uint16_t kDecidePolarity = 0x1000;

// Whether `block` is meant for the source's current page.
bool block_applies(const BarcodeState& state, const BarcodeSettings& block);

// Scans the source's current page and appends its barcodes to scan_results; the pixels are only read. Returns their
// number, or an EngineError, which is also left in `lastError`. The caller begins a scan with vemrakResultsInit and
// ends it, after the last page, with vemrakCreateResults.
int vemrakScanBarcodeFromBitmap(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution,
                                uint16_t photometric) noexcept;

// A whole scan of one bitmap of the caller's, whose rows need not be padded.
int _vk_scan_user_bitmap(BarcodeState& state, const BarcodeBitmap& bitmap, float resolution,
                         uint16_t photometric) noexcept;

}  // namespace vemrak
