#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap.h"
#include "engine/runs.h"
#include "engine/state.h"

// The engine's side of run extraction.
namespace vemrak {

struct Extremes {
    uint8_t darkest = 255, lightest = 0;
};

constexpr size_t kCacheSlots = 4096;

struct CachedLine {
    int32_t line = 0;
    int32_t count = 0;
    size_t offset = 0;
};

// Kept from line to line and from page to page, so that reading a line allocates nothing.
struct LineBuffers {
    // The bitmap under scan, transposed when its first column is read. A band worker reads those of its pass.
    std::shared_ptr<const OwnedBitmap> columns;
    bool columnsGivenUp = false;  // the pass had to end while they were transposed, and tries no more
    std::vector<uint8_t> pixels;  // a line that is not a row in memory: skewed or oversampled

    std::vector<Extremes> chunkExtremes;
    int32_t extremesLine = -1;   // the whole, straight line that `chunkExtremes` describes
    int32_t lastWalkedRow = -1;  // the row of the pass that the walk read last

    RunArray spareRuns;  // of the current pass's capacity, for a reader to borrow; null while borrowed

    std::vector<CachedLine> cachedLines;
    std::vector<Run> cachedRuns;
    std::array<uint16_t, kCacheSlots> cacheIndex{};  // by line, into `cachedLines`; an entry may be stale
};

// Pixels `start` up to `end` of a line, in the order of memory.
struct Window {
    int32_t start = 0, end = 0;
};

// Writes runs from the positions at which the colour changes.
struct RunWriter {
    Run* runs = nullptr;
    int32_t count = 0;
    int32_t position = 0;
};

inline void end_run_at(RunWriter& writer, int position) {
    writer.runs[writer.count++] = static_cast<Run>(position - writer.position);
    writer.position = position;
}

inline bool in_bar(const RunWriter& writer) {
    return writer.count % 2 == 1;
}

// Makes `bitmap` the one under scan. To be called again whenever its pixels have changed.
void set_bitmap_bounds(BarcodeState& state, const BarcodeBitmap& bitmap);

// Prepares for straight, forward lines of the bitmap under scan.
void select_pass(BarcodeState& state, PassKind kind);

// Makes the columns that the vertical pass reads, if they are not made yet. Band workers that read the pass's lines
// share them. False when the pass must end before they are done, and then no line of the pass has runs.
bool transpose_for_pass(BarcodeState& state);

// The number of entries that a buffer for a line of the current pass needs.
inline size_t run_capacity(const BarcodeState& state) {
    return static_cast<size_t>(state.pass.lineLength) + 2 + kRunSlack;
}

// The runs of a whole, straight, forward line of the vertical pass, as _vk_extract_line_runs gives them, from pixels
// that the caller has fetched in the layout of the transposed page's lines.
int extract_fetched_line(BarcodeState& state, const uint8_t* pixels, Run* runs);

// Asks for the pixels of a straight line of a grey page to be brought into the caches, where the pass has them.
void fetch_grey_line(const BarcodeState& state, int line);

// Like _vk_extract_runs, without the cache, and keeping to the window whatever the kind of line.
int extract_window_runs(BarcodeState& state, int line, Run* runs, int start, int end);

// Cuts the window of a grey line at the thresholds of the reading under way. `wholeLine` is its number, for a straight
// line read from end to end, else -1.
void cut_grey_line(BarcodeState& state, const uint8_t* pixels, Window window, int wholeLine, RunWriter& writer);

// The same cut, 16 pixels at a time, and 32 at a time where `wide` (only where platform::has_avx2()): cut_grey_line
// takes the widest that the processor has.
void cut_grey_line_by_blocks(BarcodeState& state, const uint8_t* pixels, Window window, int wholeLine,
                             RunWriter& writer, bool wide);

// The same cut, one pixel at a time: what the ones above must give.
void cut_grey_line_by_pixels(BarcodeState& state, const uint8_t* pixels, Window window, int wholeLine,
                             RunWriter& writer);

Extremes extremes_of(std::span<const uint8_t> pixels);

}  // namespace vemrak
