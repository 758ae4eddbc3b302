/*
 * Collects what the readers report and decides which of it becomes a result. A linear reading
 * either confirms the records that it agrees with in value, type and place, or starts a new one; a
 * 2-D reading counts in full at once. Each report then tries to promote its record, and one that
 * fails stays behind for later hits to strengthen. `found` holds indices into `records`, so
 * records must keep their positions for as long as those indices are used.
 */
#include "engine/report.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/edge_following.h"
#include "engine/result_store.h"
#include "engine/state.h"
#include "engine/text_encoding.h"

namespace vemrak {
namespace {

// Also returned for a 2-D record that was stored but did not become a result.
constexpr int kRefused = -1;
constexpr size_t kShortCode25Length = 6;
constexpr int kShortCode25Hits = 10;

// Values end at a zero byte, as they will for the caller.
std::string_view as_c_text(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

bool passes_filter(BarcodeState& state, std::string_view value, std::string_view type) {
    return barcode_passes_pattern_filter(*state.settings, state.results->pattern, value, type);
}

bool length_is_allowed(const BarcodeSettings& settings, size_t length, int shortest) {
    // Both sides are compared as signed 64-bit numbers; as a size_t, a negative limit would turn
    // into a huge one.
    return static_cast<int64_t>(length) >= shortest && static_cast<int64_t>(length) <= settings.MaxLength;
}

// Maps a stretch of the reading under way, which starts on one row and may end on another, to the bitmap.
Rect hit_rect(const BarcodeState& state, int firstRow, int lastRow, int start, int end) {
    const Pass& pass = state.pass;
    // A reversed reading counts from the far end of the line. Mirroring swaps the two ends, so
    // that the start stays the smaller: on a line of 1000, 100 to 300 becomes 700 to 900.
    if (pass.reversedLength) std::tie(start, end) = std::pair(pass.reversedLength - end, pass.reversedLength - start);
    // The rows that a skewed line has climbed by a position. The division comes first, so the line
    // moves in steps: with slope 2, position 80 is 20 rows up, or 10 with half steps, and
    // positions 0 to 7 are not up at all.
    const auto climb = [&](int position) { return position / (pass.skewHalfStep ? 16 : 8) * pass.skewSlope; };
    if (pass.kind == kHorizontalPass) return ordered({start, firstRow - climb(start), end, lastRow - climb(end)});
    // A vertical pass counts its rows as columns from the right edge, and positions along the line
    // run down the page. At width 1000 and slope 0, row 300 is column 700.
    const int width = state.page.bitmap.width;
    return ordered({width + climb(end) - firstRow, start, width + climb(start) - lastRow, end});
}

// Opposite directions lie two bits apart, so the mask tells which of the set bits move up and
// which move down.
uint16_t opposite(uint16_t direction) {
    constexpr uint16_t kFirstHalf = kRightward | kDownward | kDownRight | kDownLeft;
    return static_cast<uint16_t>((direction & kFirstHalf) << 2 | (direction & ~kFirstHalf) >> 2);
}

bool run_across(uint16_t a, uint16_t b) {
    return (is_horizontal(a) && is_vertical(b)) || (is_vertical(a) && is_horizontal(b));
}

// Slopes run from -8 to 8 and are shifted to indices 0 to 16. `first` is kept from the earliest
// hit and `last` is overwritten by each one, so `last` can be the smaller row.
void note_row(BarcodeRecord& record, int slope, int row) {
    HitRows& rows = record.slopeRows[static_cast<size_t>(slope + kMaxSkewSlope)];
    rows = {.hit = true, .first = rows.hit ? rows.first : row, .last = row};
}

// Hits on neighbouring rows may all come from one blemish that happens to decode.
bool hits_are_spread(const BarcodeState& state, const BarcodeRecord& record) {
    // Rows are compared within one slope only, and the distance must exceed PrefOccurrence. With
    // 3, hits on rows 100 and 103 are still too close, while 100 and 104 are enough.
    const int needed = state.settings->PrefOccurrence;
    if (needed <= 1) return true;
    for (size_t slope = 0; slope < record.slopeRows.size(); ++slope) {
        const HitRows& rows = record.slopeRows[slope];
        if (!rows.hit) continue;
        VK_TRACE(state, "j = %d, %d vs %d\n", static_cast<int>(slope), rows.first, rows.last);
        if (std::abs(rows.last - rows.first) > needed) return true;
    }
    return false;
}

bool has_room_for_another(const BarcodeState& state) {
    const BarcodeSettings& settings = *state.settings;
    // A maximum of 0 means no limit. It counts barcodes on this page, whereas the single barcode
    // allowed without MultipleRead is counted over the whole scan.
    if (settings.MaxBarcodesPerPage && found_count_on_page(state) >= settings.MaxBarcodesPerPage) return false;
    return settings.MultipleRead || found_count(state) == 0;
}

// Short 2 of 5 symbols and Patch codes have so little structure that text and rules imitate them.
bool is_too_weak(const BarcodeSettings& settings, const BarcodeRecord& record) {
    if (record.type == "PATCH") return record.hits < settings.PatchCodeMinOccurrence;
    // The prefix takes in every type whose name begins with CODE25. Five characters need 10 hits,
    // while six are not held back here.
    return record.type.starts_with("CODE25") && record.value.size() < kShortCode25Length &&
           record.hits < kShortCode25Hits;
}

// Makes the record a result if it has earned that.
bool _vk_add_found_bar_code(BarcodeState& state, size_t index) {
    BarcodeRecord& record = state.results->records[index];
    const BarcodeSettings& settings = *state.settings;
    VK_TRACE(state, "Start of _vk_add_found_bar_code %d vs %d\n", record.hits, settings.PrefOccurrence);
    VK_TRACE(state, "Barcode value = %s, barcode type = %s\n", record.value.c_str(), record.type.c_str());
    // Hits go on arriving after promotion. Without this test the same index would be added to
    // `found` again.
    if (record.found) return true;
    // 2-D reads have their quality set to 0 or more before they get here, so a negative one marks
    // a linear read. Only linear reads must be spread over rows and free of unknown characters.
    const bool isLinearRead = record.quality < 0;
    if (record.hits < settings.PrefOccurrence || (record.flags & kUnread) || !has_room_for_another(state)) return false;
    if ((isLinearRead && !hits_are_spread(state, record)) || is_too_weak(settings, record)) return false;
    VK_TRACE(state, "Barcode %s found %d times\n", record.value.c_str(), record.hits);
    if (isLinearRead && has_unknown_character(record)) return false;
    VK_TRACE(state, "Passed unknown character test\n");
    VK_TRACE(state, "Passed max number of barcodes test\n");
    // The filter sees the value as it stands now, which may have been pieced together from several
    // lines. A refusal is not final, since the next hit tries again.
    if (!passes_filter(state, record.value, record.type)) return false;
    state.results->found.push_back(index);
    record.found = true;
    VK_TRACE(state, "Barcode added successfully\n");
    return true;
}

BarcodeRecord& _vk_new_tmp_bar_code(BarcodeState& state, std::string_view value, std::string_view type,
                                    const BarcodeGeometry& geometry, uint32_t flags) {
    VK_TRACE(state, "Start of _vk_new_tmp_bar_code\n");
    const uint16_t direction = state.pass.direction;
    ++state.results->reports;
    // The bars stand across the scan direction, so their height is the height of the rectangle in
    // a horizontal scan and its width otherwise.
    const int64_t height = is_horizontal(direction) ? height_of(geometry.rect) : width_of(geometry.rect);
    return state.results->records.emplace_back(
        BarcodeRecord{.value = std::string(value),
                      .type = std::string(type),
                      .rect = geometry.rect,
                      .page = state.source.page,
                      .direction = (flags & kReversed) ? opposite(direction) : direction,
                      .geometry = geometry,
                      .hits = 1,
                      .flags = flags,
                      .angle = state.page.rotation.angle,
                      .height = static_cast<int32_t>(std::abs(height))});
}

bool promote_newest(BarcodeState& state) {
    return _vk_add_found_bar_code(state, state.results->records.size() - 1);
}

void _vk_add_tmp_bar_code(BarcodeState& state, size_t index, std::string_view value, int firstRow, int lastRow,
                          const Rect& hit) {
    VK_TRACE(state, "Start of _vk_add_tmp_bar_code for index %d\n", static_cast<int>(index));
    BarcodeRecord& record = state.results->records[index];
    ++state.results->reports;
    // Both texts have the same length, because values_agree has matched them before this call.
    // Known characters are never replaced: with ? for an unknown one, a stored A?C and a reading
    // of AB? give ABC.
    for (size_t i = 0; i < value.size(); ++i) {
        if (record.value[i] == kUnknownCharacter) record.value[i] = value[i];
    }
    note_row(record, state.pass.skewSlope, firstRow);
    record.rect = union_of(record.rect, hit);
    // Once set, this stays set. A reading that begins and ends on different rows counts as another
    // line by itself.
    record.readOnOtherLines =
        record.readOnOtherLines || firstRow != lastRow || record.firstLine != ScanLine{state.pass.skewSlope, firstRow};
    // Repeats on the first line leave the count at 1, and the first reading elsewhere makes it 2.
    // From then on each reading counts, even one on the first line again.
    record.hits = record.readOnOtherLines ? record.hits + 1 : 1;
    _vk_add_found_bar_code(state, index);
}

// Texts of different lengths never agree, since std::ranges::equal compares the lengths too.
bool values_agree(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](char x, char y) { return x == y || x == kUnknownCharacter || y == kUnknownCharacter; });
}

// The lines across a symbol find its bars where they stand, give or take an edge, or shifted by the rows between as
// bars lean; leaning more than 45 degrees they are the other pass's. A row of marks crossed at a slant, dots, letters
// or a rule, reads the same on the next line shifted along the row by the rows between over the slope.
bool lies_on_the_same_bars(const BarcodeState& state, const Rect& hit, const Rect& rect, int separation) {
    const bool horizontal = state.pass.kind == kHorizontalPass;
    const int rowsApart = horizontal ? std::max({rect.top - hit.bottom, hit.top - rect.bottom, 0})
                                     : std::max({rect.left - hit.right, hit.left - rect.right, 0});
    // Rectangles that overlap across the lines are 0 rows apart. With a separation of 180 and 10
    // rows between them the slack is 15 + 10 = 25 pixels. The test has one side only: a hit may be
    // shorter than the record but may not stick out by more than the slack.
    const int slack = std::max(separation / 12, 2) + rowsApart;
    return horizontal ? hit.left >= rect.left - slack && hit.right <= rect.right + slack
                      : hit.top >= rect.top - slack && hit.bottom <= rect.bottom + slack;
}

// A hit belongs to a record that lies within MinSeparation of it. Bars taller than that reach farther from any one
// line, so a hit that lies on a record belongs to it as well.
bool _vk_rects_match(const BarcodeState& state, const Rect& hit, const BarcodeRecord& record) {
    const int separation = separation_in_pixels(state);
    const Rect reach = widened(hit, separation);
    const Rect& rect = record.rect;
    VK_TRACE(state, "Diff is %d (%f %d)\n", separation, state.page.resolution, state.settings->MinSeparation);
    VK_TRACE(state, "Compare A %d vs %d\nCompare B %d vs %d\n", rect.left, reach.left, rect.right, reach.right);
    VK_TRACE(state, "Compare C %d vs %d\nCompare D %d vs %d\n", rect.top, reach.top, rect.bottom, reach.bottom);
    if (run_across(state.pass.direction, record.direction) || !lies_on_the_same_bars(state, hit, rect, separation))
        return false;
    if (contains(reach, rect)) return true;
    const bool spansTheSame = state.pass.kind == kHorizontalPass ? rect.left >= reach.left && rect.right <= reach.right
                                                                 : rect.top >= reach.top && rect.bottom <= reach.bottom;
    // Reached when the record is too tall to fit in the reach. With a separation of 160, a one-row
    // hit cannot enclose a record 500 rows tall, but it still joins if the two meet once the hit
    // is widened by 20.
    return spansTheSame && rects_meet(widened(hit, std::max(separation / 8, 1)), rect);
}

bool accepts_linear_report(BarcodeState& state, std::string_view value, std::string_view type, uint32_t flags) {
    const BarcodeSettings& settings = *state.settings;
    const bool isShort = type == "SHORTCODE128";
    // Unread symbols are refused, except short Code 128 when the setting asks for unread linear
    // barcodes.
    if ((flags & kUnread) && !(isShort && (settings.ReportUnreadBarcodes & kReportUnreadLinear))) return false;
    // Without start and stop characters the pattern is applied right away, so a reading that does
    // not match leaves no record behind. Other linear readings meet the filter only on promotion.
    if (type == "CODE39" && !settings.Code39NeedStartStop && !passes_filter(state, value, type)) return false;
    return length_is_allowed(settings, value.size(), isShort ? settings.ShortCode128MinLength : settings.MinLength);
}

// Widens a hit to the full height of the bars at its two ends.
Rect extent_of_bars(BarcodeState& state, const Rect& hit, Point first, Point last) {
    // Both edges are needed: if either cannot be followed, the hit stays as it was. The edges come
    // back in coordinates of the pass and are mapped to the bitmap before they are joined to it.
    const std::optional<Rect> leading = _vk_follow_edge(state, first.y, first.x, BarSide::kLeading);
    const std::optional<Rect> trailing =
        leading ? _vk_follow_edge(state, last.y, last.x, BarSide::kTrailing) : std::nullopt;
    if (!trailing) return hit;
    return clipped_at_zero(
        union_of(hit, union_of(_vk_map_skew_rect(state, *leading), _vk_map_skew_rect(state, *trailing))));
}

}  // namespace

int _vk_add_1d_bar_code(BarcodeState& state, std::string_view value, std::string_view type, int firstRow, int lastRow,
                        int start, int end, uint32_t flags) {
    value = as_c_text(value);
    VK_TRACE(state,
             "Add barcode <%s>, Gain = %d, nStart = %d, nEnd = %d, lhsRow = %d, rhsRow = %d, angle = %d, "
             "orientation = %d\n",
             std::string(value).c_str(), state.pass.skewSlope, start, end, firstRow, lastRow, state.page.rotation.angle,
             state.pass.kind);
    if (!accepts_linear_report(state, value, type, flags)) return kRefused;

    const Rect hit = hit_rect(state, firstRow, lastRow, start, end);
    bool merged = false;
    for (size_t i = 0; i < state.results->records.size(); ++i) {
        const BarcodeRecord& record = state.results->records[i];
        // No hits marks a record that has lost a conflict and must not be revived. Records from a
        // copy at another angle have coordinates that cannot be compared with this hit.
        if (record.hits == 0 || record.angle != state.page.rotation.angle) continue;
        if (!values_agree(record.value, value) || record.type != type || !_vk_rects_match(state, hit, record)) continue;
        // The loop goes on after a match, because unknown characters let one reading agree with
        // several records, and each of them is confirmed.
        _vk_add_tmp_bar_code(state, i, value, firstRow, lastRow, hit);
        merged = true;
    }
    if (merged) return 0;

    // `end` lies one past the last pixel, hence the 1 taken off. Edges are followed only for a new
    // record; later hits widen its rectangle by their own extent.
    const BarcodeGeometry geometry{.rect = extent_of_bars(state, hit, {start, firstRow}, {end - 1, lastRow})};
    BarcodeRecord& record = _vk_new_tmp_bar_code(state, value, type, geometry, flags);
    note_row(record, state.pass.skewSlope, firstRow);
    record.firstLine = {state.pass.skewSlope, firstRow};
    record.readOnOtherLines = firstRow != lastRow;
    // The line has to be noted before this call. With a PrefOccurrence of 1 or less, a single
    // reading can become a result here.
    promote_newest(state);
    // 0 says that the reading was taken, not that it has become a result.
    return 0;
}

int _vk_add_2d_bar_code(BarcodeState& state, std::string_view value, std::string_view type,
                        const BarcodeGeometry& geometry, int row, uint32_t flags, int quality) {
    // Length and filter are judged on the encoded text, since that is what the record stores.
    const std::string encoded = _vk_encode_value(state, as_c_text(value));
    // The corners follow the last '@' and do not count towards the length, so "ABC" with corners
    // has length 3. Without an '@' the search gives npos, and the minimum falls back to the whole
    // text.
    const size_t cornersStart = state.engine.Show2DCornersInResults ? encoded.rfind('@') : std::string::npos;
    if (!length_is_allowed(*state.settings, std::min(cornersStart, encoded.size()), state.settings->Min2DLength))
        return kRefused;
    if (!passes_filter(state, encoded, type)) return kRefused;
    // Compared with all records, promoted or not, so a symbol read again is refused even if its
    // first report did not become a result.
    const auto isSame = [&](const BarcodeRecord& seen) {
        return seen.type == type && seen.value == encoded && rects_meet(seen.rect, geometry.rect);
    };
    if (std::ranges::any_of(state.results->records, isSame)) return kRefused;

    BarcodeRecord& record = _vk_new_tmp_bar_code(state, encoded, type, geometry, flags);
    note_row(record, 0, row);
    // One 2-D read is worth as many hits as the settings ask for. It is at least 1, as 0 would
    // mark a lost conflict.
    record.hits = std::max<int>(state.settings->PrefOccurrence, 1);
    // A negative quality would make the record pass for a linear read on promotion.
    record.quality = std::max(quality, 0);
    // The new result is the last in `found`, so this is the index that found_on_page takes.
    return promote_newest(state) ? found_count_on_page(state) - 1 : kRefused;
}

// Stores the symbol without trying to promote it, which is why the answer is the same each time.
int _vk_new_tmp_2d_bar_code(BarcodeState& state, std::string_view value, std::string_view type,
                            const BarcodeGeometry& geometry, int row, int hits) {
    BarcodeRecord& record = _vk_new_tmp_bar_code(state, as_c_text(value), type, geometry, 0);
    note_row(record, 0, row);
    record.hits = hits;
    return kRefused;
}

// Counts over the whole scan: the finished pages and the one in progress.
int found_count(const BarcodeState& state) {
    return static_cast<int>(state.results->finished.size()) + found_count_on_page(state);
}

int found_count_on_page(const BarcodeState& state) {
    return static_cast<int>(state.results->found.size());
}

// `index` counts the results of this page and must be below found_count_on_page; the record is
// reached through the index stored there.
BarcodeRecord& found_on_page(BarcodeState& state, int index) {
    return state.results->records[state.results->found[static_cast<size_t>(index)]];
}

bool _vk_near_found_bar_code(const BarcodeState& state, int pixel, int row) {
    const Rect point = _vk_map_skew_rect(state, {pixel, row, pixel, row});
    // Barcodes found in the other orientation are left out, so they do not hide a symbol that
    // crosses them.
    const auto sameOrientation = state.pass.kind == kHorizontalPass ? is_horizontal : is_vertical;
    return std::ranges::any_of(state.results->found, [&](size_t index) {
        const BarcodeRecord& record = state.results->records[index];
        return sameOrientation(record.direction) && centres_are_near(state, point, record.rect);
    });
}

// A skewed line turns each edge of the rectangle into a slope, so both edges are mapped and
// enclosed. In a horizontal pass with slope 2, columns 0 to 80 on rows 100 to 110 give rows 80 to
// 100 for the top and 90 to 110 for the bottom, together 80 to 110.
Rect _vk_map_skew_rect(const BarcodeState& state, const Rect& rect) {
    return clipped_at_zero(union_of(hit_rect(state, rect.top, rect.top, rect.left, rect.right),
                                    hit_rect(state, rect.bottom, rect.bottom, rect.left, rect.right)));
}

}  // namespace vemrak
