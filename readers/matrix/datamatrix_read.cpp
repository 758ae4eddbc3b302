/*
 * Reads a candidate as a symbol of one given size and reports what it says. The grid is sampled,
 * its codewords are extracted and corrected, and the data part is decoded to bytes; a failure at
 * any of these steps ends the read. The value is then compared with the results already on the
 * page, so that a symbol met again only improves the quality of its record. Results are kept in
 * bitmap coordinates, so points of the current reading are converted before they are compared with
 * them.
 */
#include "readers/matrix/datamatrix_read.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/report.h"
#include "engine/scoped_value.h"
#include "engine/text_encoding.h"
#include "readers/matrix/corner_text.h"
#include "readers/matrix/datamatrix_data.h"
#include "readers/matrix/datamatrix_grid.h"

namespace vemrak {
namespace {

// Results are stored and searched for under this same name, so the search for duplicates depends
// on it.
constexpr std::string_view kType = "DATAMATRIX";

// The rectangles of results from another rotation of the page are no longer in this bitmap's coordinates.
template <typename Test>
BarcodeRecord* find_read_datamatrix(BarcodeState& state, Test test) {
    for (int i = 0; i < found_count_on_page(state); ++i) {
        BarcodeRecord& record = found_on_page(state, i);
        if (record.angle == state.page.rotation.angle && record.type == kType && test(record)) return &record;
    }
    return nullptr;
}

Rect rect_in_bitmap(const BarcodeState& state, const dmbar& candidate) {
    const Rect box = box_around(candidate);
    return clipped_at_zero(
        rect_between(to_bitmap(state, {box.left, box.top}), to_bitmap(state, {box.right, box.bottom})));
}

// The finder in the bitmap under scan, with a and b named so that turning it makes it an upright L.
struct Finder {
    Point a, b, c;
};

Finder finder_of(const BarcodeState& state, const dmbar& candidate) {
    Finder finder{to_bitmap(state, candidate.a), to_bitmap(state, candidate.b), to_bitmap(state, candidate.c)};
    const auto [a, b, c] = finder;
    // The sign of the cross product tells on which side of c the two legs lie. With c at 0,100, a
    // at 0,0 and b at 100,100 it is 0 against -10000, and the names stay. In the mirror image they
    // are exchanged. The products are 64 bits wide so that large coordinates do not overflow.
    if (int64_t{a.x - c.x} * (b.y - c.y) < int64_t{a.y - c.y} * (b.x - c.x)) std::swap(finder.a, finder.b);
    return finder;
}

// The direction is that of the leg from c to b, which holds only after finder_of has named the
// legs. An upright L gives kRightward.
uint16_t direction_of(const Finder& finder) {
    const int dx = finder.b.x - finder.c.x;
    const int dy = finder.b.y - finder.c.y;
    if (std::abs(dx) > std::abs(dy)) return dx > 0 ? kRightward : kLeftward;
    return dy < 0 ? kUpward : kDownward;
}

// The bytes are Latin-1, unless they make sense as UTF-8 and may be taken as that.
std::string _vk_datamatrix_auto_utf8(const BarcodeState& state, std::string_view bytes) {
    const bool utf8 = state.settings->DataMatrixAutoUTF8 && _vk_is_valid_utf8(bytes);
    std::string value;
    for (const char byte : bytes) {
        // The bytes C3 A9 stay as they are when taken as UTF-8, but become two characters when
        // taken as Latin-1.
        if (utf8 && byte != 0) {
            value += byte;
        } else {
            // A plain char may be signed, so without the cast a byte such as E9 could arrive as a
            // negative number.
            _vk_append_utf8(value, static_cast<uint8_t>(byte));
        }
    }
    return value;
}

void report_symbol(BarcodeState& state, const dmbar& candidate, std::string_view bytes, int quality) {
    std::string value = _vk_datamatrix_auto_utf8(state, bytes);
    const Rect rect = rect_in_bitmap(state, candidate);
    const std::string stored = _vk_encode_value(state, value);
    BarcodeRecord* same = find_read_datamatrix(state, [&](const BarcodeRecord& record) {
        // The stored value may continue with corner text, so only its beginning is compared. The
        // overlap keeps apart two symbols that say the same in different places.
        return record.value.starts_with(stored) && _vk_rect_overlap_percent(record.rect, rect).ofFirst > 50;
    });
    if (same) {
        same->quality = std::max(same->quality, quality);
        return;
    }
    // The limits apply to the decoded bytes, before any conversion to UTF-8 and before the corner
    // text is added.
    if (std::ssize(bytes) < state.settings->Min2DLength || std::ssize(bytes) > state.settings->MaxLength) return;

    const Finder finder = finder_of(state, candidate);
    value += corner_text(state, {finder.a, finder.b, finder.c});
    // The direction of the pass is replaced only while the result is added, and restored on
    // return.
    const ScopedValue direction(state.pass.direction, direction_of(finder));
    _vk_add_2d_bar_code(state, value, kType, {.rect = rect}, candidate.entry.y, 0, quality);
}

void report_unread(BarcodeState& state, const dmbar& candidate) {
    if (!state.settings->ReportUnreadBarcodes) return;
    add_unread_symbol(state, rect_in_bitmap(state, candidate), candidate.entry.y);
}

// Nothing in the finder of a square symbol tells which leg is which, so both ways are tried.
Correction read_codewords(const BarcodeState& state, MappingGrid& grid, const DataMatrixSize& size,
                          std::vector<uint8_t>& codewords) {
    const auto attempt = [&] {
        VK_TRACE(state, "ExtractData dataWidth = %d, dataHeight = %d\n", size.mappingColumns(), size.mappingRows());
        codewords = ExtractData(grid, size);
        return _vk_datamatrix_correct(codewords, size);
    };
    const Correction correction = attempt();
    // A rectangle tells its legs apart by their length, so a second try is for squares only.
    if (!correction.failed() || size.rows != size.columns) return correction;
    // This exchanges the left column with the bottom row and leaves the corner between them in
    // place. It changes the caller's grid.
    reflect_about_anti_diagonal(grid, size);
    return attempt();
}

}  // namespace

bool _vk_read_datamatrix(BarcodeState& state, dmbar& candidate, int columns, int rows) {
    VK_TRACE(state, "Start of _vk_read_datamatrix, Point a is %d,%d\n", candidate.a.x, candidate.a.y);
    const DataMatrixSize* size = find_datamatrix_size(columns, rows);
    if (!size) {
        VK_TRACE(state, "This size (%d X %d) is not supported\n", columns, rows);
        return false;
    }
    // This also records the share of dark modules in the candidate, which the search for squares
    // reads after a failure.
    std::optional<DataGrid> grid = createDataGrid(state, candidate, *size);
    if (!grid) return false;

    std::vector<uint8_t> codewords;
    const Correction correction = read_codewords(state, grid->modules, *size, codewords);
    if (correction.failed()) return false;
    // Codewords that pass the correction but not this check are not decoded, though the place can
    // be reported as unread.
    if (!is_datamatrix_codeword(codewords, *size)) {
        report_unread(state, candidate);
        return false;
    }
    // The 10x10 symbol has 5 error codewords, so with timing errors one correction is still
    // accepted (2 is below 4) and two are not.
    if (grid->timerErrors != 0 && 2 * correction.corrected >= size->errorCodewords - 1) return false;

    // The error codewords follow the data and must not be decoded as text.
    const std::string bytes = DecodeData(std::span(codewords).first(size->dataCodewords));
    if (bytes.empty()) return false;
    report_symbol(state, candidate, bytes, correction.quality);
    return true;
}

bool lies_in_read_datamatrix(BarcodeState& state, Point point) {
    const Point inBitmap = to_bitmap(state, point);
    return find_read_datamatrix(state, [&](const BarcodeRecord& record) { return contains(record.rect, inBitmap); });
}

}  // namespace vemrak
