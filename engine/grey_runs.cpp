#include <algorithm>
#include <bit>

#include "engine/bit_rows.h"
#include "engine/line_buffers.h"
#include "platform/simd.h"

namespace vemrak {
namespace {

constexpr int kFlatThreshold = 128;

// A grey line being cut into runs. Crossing the threshold ends a run only at an edge: a pixel that lies at least
// `edge` levels from the lightest pixel of the space, or from the darkest of the bar.
struct Cutter {
    const uint8_t* pixels;
    int edge;
    RunWriter writer;
    Extremes run;  // of the current run, as far as `measured`
    int measured;
};

void start_run(Cutter& cutter, int x) {
    end_run_at(cutter.writer, x);
    cutter.run = {};
    cutter.measured = x;
}

bool is_edge(Cutter& cutter, int x) {
    const int pixel = cutter.pixels[x];
    const bool inBar = in_bar(cutter.writer);
    const int step = pixel - cutter.pixels[x - 1];
    if ((inBar ? step : -step) >= cutter.edge) return true;

    const Extremes more = extremes_of({cutter.pixels + cutter.measured, cutter.pixels + x});
    cutter.run = {std::min(cutter.run.darkest, more.darkest), std::max(cutter.run.lightest, more.lightest)};
    cutter.measured = x;
    return (inBar ? pixel - cutter.run.darkest : cutter.run.lightest - pixel) >= cutter.edge;
}

// Bit i tells whether pixel i is dark.
uint64_t dark_pixels(const uint8_t* pixels, int count, int threshold) {
    if (threshold > 255) return kAllPixels;
    return platform::mask_below(pixels, count, static_cast<uint8_t>(std::max(threshold, 0)));
}

void cut_chunk(Cutter& cutter, Window chunk, int threshold) {
    for (int block = chunk.start; block < chunk.end; block += 64) {
        const int count = std::min(64, chunk.end - block);
        const uint64_t dark = dark_pixels(cutter.pixels + block, count, threshold);
        uint64_t ahead = kAllPixels >> (64 - count);
        while (const uint64_t crossings = (in_bar(cutter.writer) ? ~dark : dark) & ahead) {
            const int bit = std::countr_zero(crossings);
            const int x = block + bit;
            if (x == chunk.start || cutter.edge == 0 || is_edge(cutter, x)) start_run(cutter, x);
            ahead &= kAllPixels << bit << 1;
        }
    }
}

int chunk_threshold(const BarcodeState& state, Extremes extremes) {
    const int range = extremes.lightest - extremes.darkest;
    if (range < state.settings->MinThresholdDiff) return kFlatThreshold;
    return extremes.darkest + range * state.pass.sliceValue / 100;
}

void measure_chunks(LineBuffers& buffers, const uint8_t* pixels, Window window, int chunkLength, int wholeLine) {
    if (wholeLine >= 0 && wholeLine == buffers.extremesLine) return;
    buffers.chunkExtremes.clear();
    for (int x = window.start; x < window.end; x += chunkLength) {
        buffers.chunkExtremes.push_back(extremes_of({pixels + x, pixels + std::min(x + chunkLength, window.end)}));
    }
    buffers.extremesLine = wholeLine;
}

}  // namespace

Extremes extremes_of(std::span<const uint8_t> pixels) {
    uint8_t darkest = 255, lightest = 0;
    for (const uint8_t pixel : pixels) {
        darkest = std::min(darkest, pixel);
        lightest = std::max(lightest, pixel);
    }
    return {darkest, lightest};
}

void cut_grey_line(BarcodeState& state, const uint8_t* pixels, Window window, int wholeLine, RunWriter& writer) {
    if (window.start == window.end) return;
    const BarcodeSettings& settings = *state.settings;
    const int chunkLength = (window.end - window.start) / std::max<int>(settings.ColorChunks, 1) + 1;
    const int givenThreshold = settings.ColorThreshold ? settings.ColorThreshold : state.pass.lineThreshold;
    if (!givenThreshold) measure_chunks(*state.lines, pixels, window, chunkLength, wholeLine);

    Cutter cutter{.pixels = pixels, .edge = settings.EdgeThreshold, .writer = writer, .measured = window.start};
    int chunks = 0;
    int64_t thresholdSum = 0;
    for (int x = window.start; x < window.end; x += chunkLength, ++chunks) {
        int threshold = givenThreshold;
        if (!givenThreshold) {
            const Extremes extremes = state.lines->chunkExtremes[chunks];
            threshold = chunk_threshold(state, extremes);
            VK_TRACE(state, "av[%d] = %d, min %d max %d\n", chunks, threshold, extremes.darkest, extremes.lightest);
        }
        thresholdSum += threshold;
        const bool allLight = !givenThreshold && state.lines->chunkExtremes[chunks].darkest >= threshold;
        if (!allLight || in_bar(cutter.writer))
            cut_chunk(cutter, {x, std::min(x + chunkLength, window.end)}, threshold);
    }
    state.pass.lineThreshold = static_cast<int32_t>(thresholdSum / chunks);
    writer = cutter.writer;
}

}  // namespace vemrak
