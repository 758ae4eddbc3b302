#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/geometry.h"
#include "engine/record.h"

// The results of a scan, as the loaders and the programming interface see them. Indexes are 0-based.
namespace vemrak {

struct BarcodeState;

// Starts a scan: forgets the results, errors and time-outs of the last one. Does nothing while PageLoopActive is set.
void vemrakResultsInit(BarcodeState& state);

// Ends a scan: builds the arrays of values and type names. Returns 0, or -1 when memory runs out.
int vemrakCreateResults(BarcodeState& state) noexcept;

// The barcodes of the pages finished so far, in their final order.
std::span<const BarcodeRecord> scan_results(const BarcodeState& state);

// What vemrakCreateResults built. They point into scan_results, and are empty once another page or scan has begun.
std::span<const char* const> result_values(const BarcodeState& state);
std::span<const char* const> result_types(const BarcodeState& state);

// 1-based page numbers, ascending.
std::span<const int32_t> blank_pages(const BarcodeState& state);

// Gives the page just scanned a result of type "USER". Returns its index on the page, or -1 when it was refused.
int _vk_add_user_bar_code(BarcodeState& state, std::string_view value, const BarcodeGeometry& geometry, int row);

// The rectangle in the units that the settings ask for. Returns the 1-based page, or -1 outside the range.
int _vk_get_bar_code_rect(const BarcodeState& state, int index, Rect& rect);

// 1 (poor, or outside the range) to 5.
int _vk_get_quality_score(const BarcodeState& state, int index);

}  // namespace vemrak
