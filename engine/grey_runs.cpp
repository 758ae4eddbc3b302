#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/line_buffers.h"
#include "platform/simd.h"

// Crossing the threshold ends a run only at an edge: a pixel that lies at least `edge` levels from the lightest pixel
// of the space so far, or from the darkest of the bar. The first pixel of a chunk needs no edge, and neither does any
// pixel when `edge` is 0.
namespace vemrak {
namespace {

using platform::Bytes16;

constexpr int kFlatThreshold = 128;

// One pixel at a time.
struct PixelCutter {
    const uint8_t* pixels;
    int edge;
    RunWriter writer;
    Extremes run;  // of the current run, as far as the pixel under test
};

void cut_chunk(PixelCutter& cutter, Window chunk, int threshold) {
    for (int x = chunk.start; x < chunk.end; ++x) {
        const uint8_t pixel = cutter.pixels[x];
        const bool inBar = in_bar(cutter.writer);
        if ((pixel < threshold) != inBar) {
            const int margin = inBar ? pixel - cutter.run.darkest : cutter.run.lightest - pixel;
            if (x == chunk.start || cutter.edge == 0 || margin >= cutter.edge) {
                end_run_at(cutter.writer, x);
                cutter.run = {};
            }
        }
        cutter.run = {std::min(cutter.run.darkest, pixel), std::max(cutter.run.lightest, pixel)};
    }
}

// A chunk of a space that holds no pixel below the threshold adds only its extremes to the space.
void pass_light_chunk(PixelCutter& cutter, Extremes chunk) {
    cutter.run = {std::min(cutter.run.darkest, chunk.darkest), std::max(cutter.run.lightest, chunk.lightest)};
}

// Sixteen pixels at a time. Each pixel is seen from the side of the run under way, inverted in a bar, so that the
// extreme of a run is always its largest value.
struct VectorCutter {
    const uint8_t* pixels;
    Bytes16 edge;
    RunWriter writer;
    Bytes16 flip;      // 255 in a bar, 0 in a space
    int32_t bar;       // all ones in a bar, 0 in a space
    Bytes16 lastDark;  // the lightest grey below the threshold of the chunk
    Bytes16 seen;      // lane by lane, the largest value of the run so far
};

void start_run(VectorCutter& cutter, ptrdiff_t x) {
    end_run_at(cutter.writer, static_cast<int>(x));
    cutter.flip = ~cutter.flip;
    cutter.bar = ~cutter.bar;
    cutter.seen = Bytes16{};
}

// Looks at `count` pixels from x on, at most 16, and returns where the cut goes on: at the first crossing that is an
// edge, which starts a run there, or after the last of them.
ptrdiff_t cut_block(VectorCutter& cutter, ptrdiff_t x, Bytes16 pixels, int count) {
    using namespace platform;
    const uint32_t dark = mask_of(pixels <= cutter.lastDark);
    const uint32_t crossings = (dark ^ static_cast<uint32_t>(cutter.bar)) & ((1u << count) - 1);
    const Bytes16 values = pixels ^ cutter.flip;
    if (crossings) {
        // A step as steep as an edge needs no look further back: the pixel before lies in the run.
        const ptrdiff_t first = x + std::countr_zero(crossings);
        const int fall = cutter.pixels[first - 1] - cutter.pixels[first];
        if (((fall ^ cutter.bar) - cutter.bar) >= cutter.edge[0]) {  // the fall, or in a bar the rise
            start_run(cutter, first);
            return first;
        }
        // Lane i: the largest value of the run before pixel i.
        const Bytes16 before = max_up_to_each(max16(shifted_up<1>(values), max_into_first(cutter.seen)));
        if (const uint32_t edges =
                crossings & mask_of(minus_or_zero(cutter.edge, minus_or_zero(before, values)) == 0)) {
            x += std::countr_zero(edges);
            start_run(cutter, x);
            return x;
        }
    }
    cutter.seen = max16(cutter.seen, values);
    return x + count;
}

void cut_chunk(VectorCutter& cutter, Window chunk, int threshold) {
    const bool firstIsDark = cutter.pixels[chunk.start] < threshold;
    if (firstIsDark != in_bar(cutter.writer)) start_run(cutter, chunk.start);
    if (threshold <= 0) {
        // No pixel is dark: from its first pixel on, the chunk is one space.
        const Extremes space = extremes_of({cutter.pixels + chunk.start, cutter.pixels + chunk.end});
        cutter.seen = platform::max16(cutter.seen, platform::splat16(space.lightest));
        return;
    }
    cutter.lastDark = platform::splat16(static_cast<uint8_t>(std::min(threshold - 1, 255)));

    ptrdiff_t x = chunk.start;
    for (const ptrdiff_t lastBlock = chunk.end - 16; x <= lastBlock;)
        x = cut_block(cutter, x, platform::load16(cutter.pixels + x), 16);
    while (x < chunk.end) {
        // Past the end, pixels that become 0 from the run's side: they neither cross nor count.
        Bytes16 tail = cutter.flip;
        const int count = static_cast<int>(chunk.end - x);
        std::memcpy(&tail, cutter.pixels + x, static_cast<size_t>(count));
        x = cut_block(cutter, x, tail, count);
    }
}

void pass_light_chunk(VectorCutter& cutter, Extremes chunk) {
    cutter.seen = platform::max16(cutter.seen, platform::splat16(chunk.lightest));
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

template <typename Cutter>
void cut_chunks(BarcodeState& state, Window window, int wholeLine, Cutter& cutter) {
    const BarcodeSettings& settings = *state.settings;
    const int chunkLength = (window.end - window.start) / std::max<int>(settings.ColorChunks, 1) + 1;
    const int givenThreshold = settings.ColorThreshold ? settings.ColorThreshold : state.pass.lineThreshold;
    if (!givenThreshold) measure_chunks(*state.lines, cutter.pixels, window, chunkLength, wholeLine);

    int chunks = 0;
    int64_t thresholdSum = 0;
    for (int x = window.start; x < window.end; x += chunkLength, ++chunks) {
        int threshold = givenThreshold;
        Extremes extremes;
        if (!givenThreshold) {
            extremes = state.lines->chunkExtremes[chunks];
            threshold = chunk_threshold(state, extremes);
            VK_TRACE(state, "av[%d] = %d, min %d max %d\n", chunks, threshold, extremes.darkest, extremes.lightest);
        }
        thresholdSum += threshold;
        if (!givenThreshold && extremes.darkest >= threshold && !in_bar(cutter.writer)) {
            pass_light_chunk(cutter, extremes);
        } else {
            cut_chunk(cutter, {x, std::min(x + chunkLength, window.end)}, threshold);
        }
    }
    state.pass.lineThreshold = static_cast<int32_t>(thresholdSum / chunks);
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
    const int edge = state.settings->EdgeThreshold;
    if (edge < 0 || edge > 255) return cut_grey_line_by_pixels(state, pixels, window, wholeLine, writer);
    if (window.start == window.end) return;
    const bool inBar = in_bar(writer);
    VectorCutter cutter{.pixels = pixels,
                        .edge = platform::splat16(static_cast<uint8_t>(edge)),
                        .writer = writer,
                        .flip = platform::splat16(inBar ? 0xFF : 0),
                        .bar = inBar ? ~0 : 0};
    cut_chunks(state, window, wholeLine, cutter);
    writer = cutter.writer;
}

void cut_grey_line_by_pixels(BarcodeState& state, const uint8_t* pixels, Window window, int wholeLine,
                             RunWriter& writer) {
    if (window.start == window.end) return;
    PixelCutter cutter{.pixels = pixels, .edge = state.settings->EdgeThreshold, .writer = writer};
    cut_chunks(state, window, wholeLine, cutter);
    writer = cutter.writer;
}

}  // namespace vemrak
