#pragma once

#include <cstdint>
#include <string_view>

#include "engine/geometry.h"
#include "engine/record.h"

// What a reader may do with the results store. A report that is refused is dropped silently.
namespace vemrak {

struct BarcodeState;

// One read of a linear symbol, between pixels `start` and `end` of the reading under way. Returns 0, or -1 if refused.
int _vk_add_1d_bar_code(BarcodeState& state, std::string_view value, std::string_view type, int firstRow, int lastRow,
                        int start, int end, uint32_t flags);

inline int _vk_add_row_bar_code(BarcodeState& state, std::string_view value, std::string_view type, int row, int start,
                                int end) {
    return _vk_add_1d_bar_code(state, value, type, row, row, start, end, 0);
}

// A whole 2-D symbol, with its value in UTF-8; it takes the direction of the reading under way. Returns its index for
// found_on_page, or -1 when it was refused or did not become a result.
int _vk_add_2d_bar_code(BarcodeState& state, std::string_view value, std::string_view type,
                        const BarcodeGeometry& geometry, int row, uint32_t flags, int quality);

// The bits of ReportUnreadBarcodes. DataMatrix has none of its own: any of them includes it.
enum UnreadKind : int { kReportUnreadLinear = 0x1, kReportUnreadQrCode = 0x4, kReportUnreadPdf417 = 0x8 };

// A symbol that was seen but not decoded.
inline void add_unread_symbol(BarcodeState& state, const Rect& rect, int row) {
    _vk_add_2d_bar_code(state, "UNREAD", "UNREAD", {.rect = rect}, row, kUnread, 0);
}

// A partial 2-D read, which can only become a result as the page's best candidate. Returns -1.
int _vk_new_tmp_2d_bar_code(BarcodeState& state, std::string_view value, std::string_view type,
                            const BarcodeGeometry& geometry, int row, int hits);

// Barcodes found so far by this thread, on all pages.
int found_count(const BarcodeState& state);

// Barcodes found so far on the page under scan. An index holds until the pass ends, a reference until the next report.
int found_count_on_page(const BarcodeState& state);
BarcodeRecord& found_on_page(BarcodeState& state, int index);

// Whether the point of the reading under way lies within MinSeparation of a found barcode of the same orientation.
bool _vk_near_found_bar_code(const BarcodeState& state, int pixel, int row);

// Maps a rectangle of the reading under way (`left` and `right` are positions along the line, `top` and `bottom` rows)
// to the bitmap under scan. The result is ordered and clipped at 0.
Rect _vk_map_skew_rect(const BarcodeState& state, const Rect& rect);

}  // namespace vemrak
