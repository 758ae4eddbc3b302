#pragma once

#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>

// A scan line as the widths of its alternating spaces and bars. Even indexes are spaces; the first is 0 wide when the
// line starts dark. The widths add up to the line length.
//
// Readers are given *rows*, which count from the top of the page in the horizontal pass and from its right edge in the
// vertical pass. Extraction takes *lines*, which count the other way: see line_of_row.
namespace vemrak {

struct BarcodeState;
struct GreyPage;

using Run = uint16_t;

// A buffer that holds any line of the current pass.
using RunArray = std::unique_ptr<Run[]>;

// So many entries after the last run of a line are 0.
constexpr int kRunSlack = 16;

inline int sum_runs(const Run* runs, int count) {
    return std::accumulate(runs, runs + count, 0);
}

RunArray _vk_new_run_array(const BarcodeState& state);

// A buffer like _vk_new_run_array's, kept from one borrowing to the next so that it need not be allocated each time.
// Whoever keeps it may, and gives it back otherwise; a null one is let go.
RunArray borrow_run_array(BarcodeState& state);
void give_back_run_array(BarcodeState& state, RunArray runs);

// Converts a row to a line, or a line to a row.
int line_of_row(const BarcodeState& state, int row);

// Extracts a line of the bitmap under scan with the slope, direction and grey threshold of the reading under way, and
// returns the number of runs: 0 for a straight line outside the image. Pixels outside `start` to `end` (in the reading
// direction; -1 for the line's own ends) read as light, so positions always count from the start of the line. A
// straight black-and-white row is read from the byte that holds the window's left edge to the right edge of the page.
//
// With `useCache`, a line that was extracted since the last _vk_free_run_cache comes back as it was then.
int _vk_extract_runs(BarcodeState& state, int line, Run* runs, bool useCache, int start, int end);

inline int _vk_extract_line_runs(BarcodeState& state, int line, Run* runs, bool useCache) {
    return _vk_extract_runs(state, line, runs, useCache, -1, -1);
}

void _vk_free_run_cache(BarcodeState& state);

// The columns of a grey page, where the pass has transposed them to read its lines: pixel (x, y) of `columns` is pixel
// (y, x) of the page. False on a black-and-white page, and before the columns are made.
bool transposed_grey_page(const BarcodeState& state, GreyPage& columns);

// A space narrower than `limit` is dropped ink, not a real gap: it and the bar after it join the bar before. Returns
// the new count.
int merge_narrow_runs(Run* runs, int count, int limit);

// A line that ends in a bar first gets a space of width 0, so that it starts with a space again; `count` stays valid.
void reverse_runs(Run* runs, int count);

// The row that the skewed line from `startRow` has reached at position `x` of the reading.
int _vk_skew_row_at(const BarcodeState& state, int x, int startRow);

}  // namespace vemrak
