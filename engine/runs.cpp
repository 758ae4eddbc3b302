/*
 * Turns lines of the page under scan into run widths. set_bitmap_bounds installs a page and
 * select_pass then sets up a direction; both come before extraction. A request goes from
 * _vk_extract_runs, by way of the cache if wanted, to extract, which finds the line's pixels, and
 * on to cut_line, which cuts them. Pixels come straight from the page, from its transposed copy,
 * or from the one buffer in state.lines where skewed and oversampled lines are built, so such a
 * pointer is good only until the next line is built. Windows are put into memory order before the
 * cutting, and in a reversed pass the runs are turned round after it.
 */
#include "engine/runs.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/bit_rows.h"
#include "engine/line_buffers.h"
#include "engine/pass.h"
#include "engine/state.h"
#include "engine/time_out.h"
#include "engine/transposition.h"
#include "engine/workers.h"
#include "platform/prefetch.h"
#include "platform/run_lanes.h"

namespace vemrak {
namespace {

constexpr int kOversamplingDistance = 3;
constexpr size_t kMostCachedLines = 1002;
constexpr uint8_t kWhite = 255, kMiddleGrey = 128;

// For each slope, the pixels of a group of 8 after which the line steps to its neighbour; 0x80 is the first.
constexpr uint8_t kSkewStepMasks[] = {0x00, 0x01, 0x11, 0x25, 0x55, 0xD6, 0xDD, 0xFE, 0xFF};

bool is_skewed(const Pass& pass) {
    return pass.skewSlope != 0 || pass.skewHalfStep;
}

// The page's columns, for the band workers of the pass too. They help to transpose a large page, and then give it up
// where the pass must end before they are done, as when the other direction has found what the page needs: null then.
// On one thread, which reads no line once the pass must end, the page is transposed whole.
std::shared_ptr<const OwnedBitmap> transposed_page(BarcodeState& state) {
    const BarcodeBitmap& bitmap = state.page.bitmap;
    // The new bitmap is not filled, so it may be handed out only once each band has been written.
    auto columns =
        std::make_shared<OwnedBitmap>(new_bitmap(bitmap.height, bitmap.width, bitmap.bitsPixel, Fill::kNone));
    const Lines source = image_rows_of(bitmap), target = memory_rows_of(columns->bitmap);
    const int bands = transposed_bands(source);
    std::atomic<bool> givenUp = false;
    _vk_share_work(state, _vk_parts_of_page(state), [&](BarcodeState& own, int part, int parts) {
        // The parts split the bands without gap or overlap, so no two workers write the same one:
        // 10 bands in 4 parts give 0-1, 2-4, 5-6 and 7-9.
        for (int band = bands * part / parts; band < bands * (part + 1) / parts && !givenUp; ++band) {
            // Only the part that runs on the caller's own state looks at the clock; the others see
            // the flag before their next band.
            if (parts > 1 && &own == &state && (_vk_check_timeout(state) || _vk_should_stop(state))) givenUp = true;
            if (!givenUp) transpose(source, target, bitmap.bitsPixel, band, band + 1);
        }
    });
    return givenUp ? nullptr : columns;
}

// Lines whose first is null where there are none.
Lines lines_of_pass(BarcodeState& state) {
    if (state.pass.kind == kHorizontalPass) return memory_rows_of(state.page.bitmap);
    LineBuffers& buffers = *state.lines;
    // The first line asked for in a vertical pass pays for the transposition. The flag keeps later
    // lines from trying again after it was given up.
    if (!buffers.columns && !buffers.columnsGivenUp) {
        buffers.columns = transposed_page(state);
        buffers.columnsGivenUp = !buffers.columns;
    }
    return buffers.columns ? memory_rows_of(buffers.columns->bitmap) : Lines{};
}

// Calls `visit` with each position of the window that the skewed line has inside the image, and the line it lies on.
template <typename Visit>
void walk_skewed_line(const Pass& pass, const Lines& lines, int line, Window window, Visit visit) {
    const uint8_t mask = kSkewStepMasks[std::abs(pass.skewSlope)];
    const int step = pass.skewSlope < 0 ? -1 : 1;
    // With a half step the mask covers only the first 8 pixels of 16. For the other 8 the shifted
    // bit is 0, so the line stays level and rises half as fast.
    const int period = pass.skewHalfStep ? 16 : 8;
    // Starts at the last whole period before the window and walks from there, so that the steps
    // inside that period are counted. With slope 3 and a start of 20, the line moves by 6 for the
    // 16 pixels passed over, then steps once more after x = 18.
    line += window.start / period * pass.skewSlope;
    for (int x = window.start / period * period; x < window.end; ++x) {
        if (x >= window.start && line >= 0 && line < lines.count) visit(x, line_at(lines, line));
        if (mask & (0x80 >> (x & (period - 1)))) line += step;
    }
}

// Out of line, as are the other lines that need a copy, so that a straight line needs no room for their work.
[[gnu::noinline]] const uint8_t* skewed_two_level_line(BarcodeState& state, const Lines& lines, int line,
                                                       Window window) {
    uint8_t* pixels = state.lines->pixels.data();
    // 0 is light here, so whatever the walk does not visit, outside the window or the image, reads
    // as light.
    std::fill_n(pixels, packed_row_bytes(lines.length, 1), 0);
    walk_skewed_line(state.pass, lines, line, window,
                     [&](int x, const uint8_t* row) { pixels[x >> 3] |= row[x >> 3] & (0x80 >> (x & 7)); });
    return pixels;
}

// The majority of three rows; null too close to the edge of the page.
[[gnu::noinline]] const uint8_t* oversampled_row(BarcodeState& state, const Lines& lines, int line) {
    if (line < kOversamplingDistance || line >= lines.count - kOversamplingDistance) return nullptr;
    const uint8_t* below = line_at(lines, line - kOversamplingDistance);
    const uint8_t* middle = line_at(lines, line);
    const uint8_t* above = line_at(lines, line + kOversamplingDistance);
    uint8_t* pixels = state.lines->pixels.data();
    const int64_t bytes = packed_row_bytes(lines.length, 1);
    for (int64_t i = 0; i < bytes; ++i) pixels[i] = (below[i] & above[i]) | (middle[i] & (below[i] | above[i]));
    return pixels;
}

// Gives the packed pixels of a black-and-white line, or null where there are none. Oversampling
// applies to straight rows only: skewed lines and columns are read without it.
const uint8_t* two_level_line(BarcodeState& state, int line, Window window) {
    const Lines lines = lines_of_pass(state);
    if (!lines.first) return nullptr;
    if (is_skewed(state.pass)) return skewed_two_level_line(state, lines, line, window);
    if (state.pass.kind == kHorizontalPass && state.settings->UseOverSampling)
        return oversampled_row(state, lines, line);
    return line_at(lines, line);
}

// Builds a slanted grey line in the shared buffer. Only the window is written, so the rest of the
// buffer may still hold pixels of an earlier line.
[[gnu::noinline]] const uint8_t* skewed_grey_line(BarcodeState& state, const Lines& lines, int line, Window window) {
    const std::span pixels(state.lines->pixels);
    const std::span wanted = pixels.subspan(window.start, window.end - window.start);
    std::ranges::fill(wanted, kWhite);
    const bool isRow = state.pass.kind == kHorizontalPass;
    // Pixels of a row beside the scan area stay white and do not count towards the contrast
    // measured below.
    if (isRow)
        window = {std::max(window.start, state.page.scanArea.left), std::min(window.end, state.page.scanArea.right)};

    Extremes seen;
    walk_skewed_line(state.pass, lines, line, window, [&](int x, const uint8_t* row) {
        pixels[x] = row[x];
        seen = {std::min(seen.darkest, row[x]), std::max(seen.lightest, row[x])};
    });
    // A row with too little contrast becomes one even grey, which leaves no edges within the
    // window.
    if (isRow && seen.lightest - seen.darkest < state.settings->MinThresholdDiff)
        std::ranges::fill(wanted, kMiddleGrey);
    return pixels.data();
}

// Null for a row outside the scan area.
const uint8_t* grey_line(BarcodeState& state, int line, Window window) {
    const Lines lines = lines_of_pass(state);
    if (!lines.first) return nullptr;
    if (is_skewed(state.pass)) return skewed_grey_line(state, lines, line, window);
    const Rect& area = state.page.scanArea;
    if (state.pass.kind == kHorizontalPass && (line < area.bottom || line > area.top)) return nullptr;
    return line_at(lines, line);
}

// Clamps a window given in reading order and mirrors it for a reversed pass: on a line of 1000,
// 100 to 300 becomes 700 to 900. An end before the start, other than -1, gives an empty window.
Window window_in_memory(const Pass& pass, int start, int end) {
    start = std::clamp(start, 0, pass.lineLength);
    end = end == -1 ? pass.lineLength : std::clamp(end, start, pass.lineLength);
    return pass.reversedLength ? Window{pass.lineLength - end, pass.lineLength - start} : Window{start, end};
}

// Cuts the window of a line's pixels into runs. `wholeLine` as for cut_grey_line.
int cut_line(BarcodeState& state, const uint8_t* pixels, int wholeLine, Run* runs, Window window) {
    const Pass& pass = state.pass;
    const bool isGrey = state.page.bitmap.bitsPixel != 1;
    RunWriter writer{.runs = runs};
    if (isGrey) {
        cut_grey_line(state, pixels, window, wholeLine, writer);
    } else {
        for_each_edge(pixels, window.start, window.end, [&](int x) { end_run_at(writer, x); });
    }
    // A bar that reaches the window's edge is closed there, so that the rest of the line reads as
    // a space. A space needs no such cut and simply runs on to the line's end.
    if (in_bar(writer) && window.end < pass.lineLength) end_run_at(writer, window.end);
    end_run_at(writer, pass.lineLength);

    int count = writer.count;
    // One zero more than the slack, because reverse_runs may turn the first of them into a run,
    // and kRunSlack zeros must still follow.
    std::fill_n(runs + count, kRunSlack + 1, 0);
    if (pass.reversedLength) {
        reverse_runs(runs, count);
        // An even count means that the line ended in a bar, and reversing has put an empty space
        // before it. Thus 5, 3, 4, 2 becomes 0, 2, 4, 3, 5, and the count goes from 4 to 5.
        if (!isGrey) count |= 1;
    }
    return count;
}

int extract(BarcodeState& state, int line, Run* runs, Window window) {
    const Pass& pass = state.pass;
    // Makes a return of 0 leave a valid empty line, which write_cache copies along with its slack.
    std::fill_n(runs, kRunSlack, 0);
    // A skewed line may start outside the image and still enter it, so only straight lines are
    // turned away here.
    if (!is_skewed(pass) && (line < 0 || line >= pass.lineCount)) return 0;
    const bool isGrey = state.page.bitmap.bitsPixel != 1;
    const uint8_t* pixels = isGrey ? grey_line(state, line, window) : two_level_line(state, line, window);
    if (!pixels) return 0;
    const bool isWhole = !is_skewed(pass) && window.end - window.start == pass.lineLength;
    return cut_line(state, pixels, isWhole ? line : -1, runs, window);
}

// Reverses `runs[lo]` up to before `runs[hi]`, eight from each end at a time. A stretch of 8 to 16 in the middle is
// done by two blocks that overlap: where both are stored, both hold what the reversed run should be there.
void reverse_by_blocks(Run* runs, int lo, int hi) {
    using namespace platform;
    // Both blocks are loaded before either is stored, since they may overlap. With 11 runs,
    // entries 0-7 and 3-10 are loaded, and the second store overwrites 3-7 with the same values.
    for (; hi - lo >= kRunLanes; lo += kRunLanes, hi -= kRunLanes) {
        const Runs8 front = reversed_lanes(load_runs8(runs + lo));
        const Runs8 back = reversed_lanes(load_runs8(runs + hi - kRunLanes));
        store_runs8(runs + lo, back);
        store_runs8(runs + hi - kRunLanes, front);
    }
    for (--hi; lo < hi; ++lo, --hi) std::swap(runs[lo], runs[hi]);  // fewer than 8
}

// The cast keeps the slot in range for the negative line numbers that skewed lines can have.
size_t cache_slot(int line) {
    return static_cast<unsigned>(line) % kCacheSlots;
}

// Slots are not reset when the cache is freed, and lines can share one, so an index counts only if
// it is in range and its entry names this line. The line number is the whole key: after a change
// of slope, threshold or window, the cache must be freed or bypassed.
std::optional<int> read_cache(const LineBuffers& buffers, int line, Run* runs) {
    const size_t index = buffers.cacheIndex[cache_slot(line)];
    if (index >= buffers.cachedLines.size() || buffers.cachedLines[index].line != line) return std::nullopt;
    const CachedLine& entry = buffers.cachedLines[index];
    std::copy_n(buffers.cachedRuns.data() + entry.offset, entry.count + kRunSlack, runs);
    return entry.count;
}

void write_cache(BarcodeState& state, int line, const Run* runs, int count) {
    LineBuffers& buffers = *state.lines;
    // Empties the cache as a whole rather than line by line. At most 1003 entries are held, so an
    // index fits its 16 bits.
    if (buffers.cachedLines.size() > kMostCachedLines) _vk_free_run_cache(state);
    const size_t offset = buffers.cachedRuns.size();
    buffers.cachedRuns.insert(buffers.cachedRuns.end(), runs, runs + count + kRunSlack);
    buffers.cacheIndex[cache_slot(line)] = static_cast<uint16_t>(buffers.cachedLines.size());
    buffers.cachedLines.push_back({.line = line, .count = count, .offset = offset});
}

}  // namespace

// Drops the transposed copy of the page before. The pass measures and cached runs still belong to
// that page until select_pass is called.
void set_bitmap_bounds(BarcodeState& state, const BarcodeBitmap& bitmap) {
    state.page.bitmap = bitmap;
    state.lines->columns = nullptr;
    state.lines->columnsGivenUp = false;
}

// Sets up a direction with a fresh Pass, so slope and reversal must be set after this call.
// Transposed columns are kept for the next vertical pass, and one that was given up may be tried
// again.
void select_pass(BarcodeState& state, PassKind kind) {
    const BarcodeBitmap& bitmap = state.page.bitmap;
    const bool rows = kind == kHorizontalPass;
    state.pass = {.kind = kind,
                  .lineCount = rows ? bitmap.height : bitmap.width,
                  .lineLength = rows ? bitmap.width : bitmap.height};
    state.lines->pixels.resize(static_cast<size_t>(state.pass.lineLength));
    state.lines->extremesLine = -1;
    state.lines->lastWalkedRow = -1;
    state.lines->columnsGivenUp = false;
    state.lines->spareRuns = nullptr;  // it may be too short for these lines
    _vk_free_run_cache(state);
}

// Transposes the page now if a vertical pass still needs it. After a false, further calls stay
// false until select_pass or set_bitmap_bounds clears the flag.
bool transpose_for_pass(BarcodeState& state) {
    return lines_of_pass(state).first != nullptr;
}

RunArray _vk_new_run_array(const BarcodeState& state) {
    return std::make_unique_for_overwrite<Run[]>(run_capacity(state));
}

// Borrowing empties the spare, so a second borrower gets a newly allocated array.
RunArray borrow_run_array(BarcodeState& state) {
    RunArray& spare = state.lines->spareRuns;
    return spare ? std::move(spare) : _vk_new_run_array(state);
}

// Do not give back an array from before select_pass if the lines have grown longer since: the next
// borrower would get it as it is.
void give_back_run_array(BarcodeState& state, RunArray runs) {
    if (runs) state.lines->spareRuns = std::move(runs);
}

int line_of_row(const BarcodeState& state, int row) {
    return state.pass.lineCount - 1 - row;
}

// Only a hint to the memory system. It reads the columns directly, since lines_of_pass would start
// the transposition.
void fetch_grey_line(const BarcodeState& state, int line) {
    const Pass& pass = state.pass;
    const BarcodeBitmap& bitmap = state.page.bitmap;
    if (bitmap.bitsPixel == 1 || is_skewed(pass) || line < 0 || line >= pass.lineCount) return;
    const std::shared_ptr<const OwnedBitmap>& columns = state.lines->columns;
    if (pass.kind == kVerticalPass && !columns) return;  // not transposed yet
    const Lines lines = memory_rows_of(pass.kind == kHorizontalPass ? bitmap : columns->bitmap);
    platform::prefetch(line_at(lines, line), static_cast<size_t>(pass.lineLength));
}

// Unlike _vk_extract_runs, neither uses the cache nor widens the window of a black-and-white row.
int extract_window_runs(BarcodeState& state, int line, Run* runs, int start, int end) {
    return extract(state, line, runs, window_in_memory(state.pass, start, end));
}

// Cuts pixels that the caller already has, in memory order and for the full line length. No line
// number is known, hence the -1.
int extract_fetched_line(BarcodeState& state, const uint8_t* pixels, Run* runs) {
    std::fill_n(runs, kRunSlack, 0);
    return cut_line(state, pixels, -1, runs, window_in_memory(state.pass, 0, -1));
}

int _vk_extract_runs(BarcodeState& state, int line, Run* runs, bool useCache, int start, int end) {
    useCache = useCache && state.engine.UseRunCache;
    if (const std::optional<int> count = useCache ? read_cache(*state.lines, line, runs) : std::nullopt) return *count;
    VK_TRACE(state, "start = %d, end = %d\n", start, end);

    const Pass& pass = state.pass;
    const BarcodeBitmap& bitmap = state.page.bitmap;
    Window window = window_in_memory(pass, start, end);
    if (bitmap.bitsPixel == 1 && pass.kind == kHorizontalPass && !is_skewed(pass) && !state.settings->UseOverSampling) {
        if (window.start != 0) {
            VK_TRACE(state, "start = %d, end = %d, width %d, widthBytes = %d\n", window.start, window.end, bitmap.width,
                     bitmap.widthBytes);
        }
        // Start and end are in memory order by now, so in a reversed pass the left edge is the end
        // of the reading window. On a line of 1000, 21 to 60 becomes 16 to 1000.
        window = {window.start / 8 * 8, pass.lineLength};
    }
    const int count = extract(state, line, runs, window);
    if (useCache) write_cache(state, line, runs, count);
    return count;
}

void _vk_free_run_cache(BarcodeState& state) {
    state.lines->cachedLines.clear();
    state.lines->cachedRuns.clear();
}

// The result points into the transposed bitmap without owning it, so it must not outlive those
// columns. When false is returned, `columns` is untouched.
bool transposed_grey_page(const BarcodeState& state, GreyPage& columns) {
    const OwnedBitmap* transposed = state.lines->columns.get();
    const GreyPage& page = state.page.grey;
    if (!transposed || page.twoLevel) return false;
    const BarcodeBitmap& bitmap = transposed->bitmap;
    if (bitmap.bitsPixel != 8 || bitmap.width != page.height || bitmap.height != page.width) return false;
    columns = {.topRow = bitmap.bits, .rowStep = bitmap.widthBytes, .width = bitmap.width, .height = bitmap.height};
    return true;
}

// Works in place, since `kept` never passes `i`. The first space, the first bar and a closing
// space always stay. With limit 2, 10, 3, 1, 2, 5, 3, 9 becomes 10, 6, 5, 3, 9, and the sum is
// still 33.
int merge_narrow_runs(Run* runs, int count, int limit) {
    if (limit < 2 || count < 3) return count;
    int kept = 2, i = 2;
    for (; i + 1 < count; i += 2) {
        if (runs[i] < limit) {
            runs[kept - 1] = static_cast<Run>(runs[kept - 1] + runs[i] + runs[i + 1]);
        } else {
            runs[kept++] = runs[i];
            runs[kept++] = runs[i + 1];
        }
    }
    if (i < count) runs[kept++] = runs[i];
    // Clears what the merge left behind, but nothing past the old count, where the line's own
    // slack already begins.
    std::fill(runs + kept, runs + std::min(count, kept + kRunSlack + 1), 0);
    return kept;
}

// Needs room for one entry past an even `count`.
void reverse_runs(Run* runs, int count) {
    if (count % 2 == 0) runs[count++] = 0;
    reverse_by_blocks(runs, 0, count);
}

// Rows count against lines, so the slope that walk_skewed_line adds is subtracted here. From row
// 100 with slope 3, position 40 is on row 85, or with a half step on 92, cut down from 92.5. In a
// reversed pass `startRow` belongs to the far end of the reading.
int _vk_skew_row_at(const BarcodeState& state, int x, int startRow) {
    const Pass& pass = state.pass;
    const double forwardX = pass.reversedLength ? pass.reversedLength - x : x;
    return static_cast<int>(startRow - pass.skewSlope * forwardX / (pass.skewHalfStep ? 16.0 : 8.0));
}

}  // namespace vemrak
