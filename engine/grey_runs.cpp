#include <algorithm>
#include <array>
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

// Sixteen or 32 pixels at a time. Each pixel is seen from the side of the run under way, inverted in a bar, so that the
// extreme of a run is always its largest value.
struct VectorCutter {
    const uint8_t* pixels;
    Bytes16 edge;
    RunWriter writer;
    Bytes16 flip;      // 255 in a bar, 0 in a space
    int32_t bar;       // all ones in a bar, 0 in a space
    Bytes16 lastDark;  // the lightest grey below the threshold of the chunk
    Bytes16 seen;      // lane by lane, the largest value of the run so far
    bool wide;         // to cut 32 pixels at a time where it can
};

[[gnu::always_inline]] inline void start_run(VectorCutter& cutter, ptrdiff_t x) {
    end_run_at(cutter.writer, static_cast<int>(x));
    cutter.flip = ~cutter.flip;
    cutter.bar = ~cutter.bar;
    cutter.seen = Bytes16{};
}

// Whether the crossing at x is a step as steep as an edge, which needs no look further back: the pixel before lies in
// the run.
[[gnu::always_inline]] inline bool is_steep(const VectorCutter& cutter, ptrdiff_t x) {
    const int fall = cutter.pixels[x - 1] - cutter.pixels[x];
    return ((fall ^ cutter.bar) - cutter.bar) >= cutter.edge[0];  // the fall, or in a bar the rise
}

// Looks at `count` pixels from x on, at most 16, and returns where the cut goes on: at the first crossing that is an
// edge, which starts a run there, or after the last of them.
[[gnu::always_inline]] inline ptrdiff_t cut_block(VectorCutter& cutter, ptrdiff_t x, Bytes16 pixels, int count) {
    using namespace platform;
    const uint32_t dark = mask_of(pixels <= cutter.lastDark);
    const uint32_t crossings = (dark ^ static_cast<uint32_t>(cutter.bar)) & ((1u << count) - 1);
    const Bytes16 values = pixels ^ cutter.flip;
    if (crossings) {
        const ptrdiff_t first = x + std::countr_zero(crossings);
        if (is_steep(cutter, first)) {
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

#if defined(VEMRAK_AVX2)
// All ones in lanes `lane` and up, 0 below, for `lane` from 0 to 32.
VEMRAK_AVX2 __m256i lanes_from(int lane) {
    static constexpr auto kOnesFrom = [] {
        std::array<uint8_t, 64> ones{};
        std::fill(ones.begin() + 32, ones.end(), 0xFF);
        return ones;
    }();
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kOnesFrom.data() + 32 - lane));
}

// The smallest of 16 bytes.
VEMRAK_AVX2 uint8_t smallest_of(__m128i bytes) {
    const __m128i pairs = _mm_min_epu8(bytes, _mm_srli_epi16(bytes, 8));  // each word's low byte: the smaller of two
    return static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(_mm_and_si128(pairs, _mm_set1_epi16(0xFF)))));
}

// The largest of the 32 lanes of `values`, kept in a Bytes16 as VectorCutter::seen is.
VEMRAK_AVX2 Bytes16 fold_into16(__m256i values) {
    return reinterpret_cast<Bytes16>(_mm_max_epu8(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1)));
}

// Moves what a wide cut has seen of the run into the cutter, which takes it 16 lanes at a time.
VEMRAK_AVX2 void add_seen(VectorCutter& cutter, __m256i& seen) {
    cutter.seen = platform::max16(cutter.seen, fold_into16(seen));
    seen = _mm256_setzero_si256();
}

// The largest value of the run so far: what the wide cut has seen of it, and what the cutter held before.
VEMRAK_AVX2 int largest_seen(const VectorCutter& cutter, __m256i seen) {
    const Bytes16 largest = platform::max16(cutter.seen, fold_into16(seen));
    return static_cast<uint8_t>(~smallest_of(reinterpret_cast<__m128i>(~largest)));
}

// Thirty-two pixels at a time, up to the last whole block before `end`, from x > 0. Where every change of colour
// between neighbours in a block is as steep as an edge, each starts a run: the next block starts 32 pixels on whatever
// this one holds, rather than at its first crossing, so that it need not wait for this one's cut. A gentle change,
// whose test needs the extreme of the run so far, starts a run where its pixel lies an edge from that extreme; from one
// that does not, whose later crossings need the extremes lane by lane, the block goes to cut_block.
VEMRAK_AVX2 ptrdiff_t cut_wide_blocks(VectorCutter& shared, ptrdiff_t x, ptrdiff_t end) {
    using namespace platform;
    VectorCutter cutter = shared;  // in registers while it runs, as it is out of line
    const __m256i lastDark = _mm256_set1_epi8(static_cast<char>(cutter.lastDark[0]));
    const __m256i edge = _mm256_set1_epi8(static_cast<char>(cutter.edge[0]));
    // As cutter.flip and cutter.seen, in 32 lanes; `seen` is added to cutter.seen before cut_block needs it.
    __m256i flip = _mm256_set1_epi8(static_cast<char>(cutter.bar)), seen = _mm256_setzero_si256();
    while (x + 32 <= end) {
        const uint8_t* at = cutter.pixels + x;
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i darkLanes = _mm256_cmpeq_epi8(_mm256_min_epu8(pixels, lastDark), pixels);
        const auto dark = static_cast<uint32_t>(_mm256_movemask_epi8(darkLanes));
        // Most blocks, of paper or of ink, lie wholly on the side of the run under way.
        if (dark == static_cast<uint32_t>(cutter.bar)) {
            seen = _mm256_max_epu8(seen, _mm256_xor_si256(pixels, flip));
            x += 32;
            continue;
        }
        // Changes of colour, each against the pixel before: lane 0 against the run under way.
        uint32_t changes = dark ^ (dark << 1 | (static_cast<uint32_t>(cutter.bar) & 1));
        // Into a bar, the fall from the pixel before; into a space, the rise.
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        const __m256i step = _mm256_subs_epu8(_mm256_xor_si256(pixels, darkLanes), _mm256_xor_si256(before, darkLanes));
        const auto steep = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(edge, step), _mm256_setzero_si256())));
        const uint32_t gentle = changes & ~steep;
        const int stop = gentle ? std::countr_zero(gentle) : 32;
        if (stop < 32) changes &= (1u << stop) - 1;

        int last = 0;  // the lane where the run under way starts, or 0
        if (changes) {
            for (; changes; changes &= changes - 1) {
                last = std::countr_zero(changes);
                end_run_at(cutter.writer, static_cast<int>(x + last));
            }
            cutter.bar = -static_cast<int32_t>(dark >> last & 1);
            flip = _mm256_set1_epi8(static_cast<char>(cutter.bar));
            cutter.seen = Bytes16{};
            seen = _mm256_setzero_si256();
        }
        __m256i inRun = lanes_from(last);
        if (stop < 32) inRun = _mm256_andnot_si256(lanes_from(stop), inRun);
        seen = _mm256_max_epu8(seen, _mm256_and_si256(_mm256_xor_si256(pixels, flip), inRun));
        x += stop;
        if (stop == 32) continue;
        const int value = cutter.pixels[x] ^ (cutter.bar & 0xFF);
        if (std::max(largest_seen(cutter, seen) - value, 0) >= cutter.edge[0]) {
            end_run_at(cutter.writer, static_cast<int>(x));
            cutter.bar = ~cutter.bar;
            flip = _mm256_set1_epi8(static_cast<char>(cutter.bar));
            cutter.seen = Bytes16{};
            seen = _mm256_setzero_si256();
            continue;
        }
        if (x + 16 > end) break;
        cutter.flip = reinterpret_cast<Bytes16>(_mm256_castsi256_si128(flip));
        add_seen(cutter, seen);
        x = cut_block(cutter, x, load16(cutter.pixels + x), 16);
        flip = _mm256_set1_epi8(static_cast<char>(cutter.bar));
    }
    cutter.flip = reinterpret_cast<Bytes16>(_mm256_castsi256_si128(flip));
    add_seen(cutter, seen);
    shared = cutter;
    return x;
}
#else
ptrdiff_t cut_wide_blocks(VectorCutter&, ptrdiff_t x, ptrdiff_t) {
    return x;
}
#endif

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
    // The wide cut looks at the pixel before each block.
    if (cutter.wide && x == 0 && chunk.end >= 16) x = cut_block(cutter, x, platform::load16(cutter.pixels), 16);
    if (cutter.wide) x = cut_wide_blocks(cutter, x, chunk.end);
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

#if defined(VEMRAK_AVX2)
VEMRAK_AVX2 __m256i load32(const uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Thirty-two pixels at a time, the last 32 taken whole even where they overlap those before.
VEMRAK_AVX2 Extremes wide_extremes_of(std::span<const uint8_t> pixels) {
    __m256i darkest = load32(pixels.data()), lightest = darkest;
    for (size_t i = 32; i < pixels.size(); i += 32) {
        const __m256i next = load32(&pixels[std::min(i, pixels.size() - 32)]);
        darkest = _mm256_min_epu8(darkest, next);
        lightest = _mm256_max_epu8(lightest, next);
    }
    const __m128i darkHalf = _mm_min_epu8(_mm256_castsi256_si128(darkest), _mm256_extracti128_si256(darkest, 1));
    const __m128i lightHalf = _mm_max_epu8(_mm256_castsi256_si128(lightest), _mm256_extracti128_si256(lightest, 1));
    return {smallest_of(darkHalf), static_cast<uint8_t>(~smallest_of(~lightHalf))};
}
#endif

}  // namespace

Extremes extremes_of(std::span<const uint8_t> pixels) {
#if defined(VEMRAK_AVX2)
    if (pixels.size() >= 32 && platform::has_avx2()) return wide_extremes_of(pixels);
#endif
    uint8_t darkest = 255, lightest = 0;
    for (const uint8_t pixel : pixels) {
        darkest = std::min(darkest, pixel);
        lightest = std::max(lightest, pixel);
    }
    return {darkest, lightest};
}

void cut_grey_line(BarcodeState& state, const uint8_t* pixels, Window window, int wholeLine, RunWriter& writer) {
    cut_grey_line_by_blocks(state, pixels, window, wholeLine, writer, platform::has_avx2());
}

void cut_grey_line_by_blocks(BarcodeState& state, const uint8_t* pixels, Window window, int wholeLine,
                             RunWriter& writer, bool wide) {
    const int edge = state.settings->EdgeThreshold;
    if (edge < 0 || edge > 255) return cut_grey_line_by_pixels(state, pixels, window, wholeLine, writer);
    if (window.start == window.end) return;
    const bool inBar = in_bar(writer);
    VectorCutter cutter{.pixels = pixels,
                        .edge = platform::splat16(static_cast<uint8_t>(edge)),
                        .writer = writer,
                        .flip = platform::splat16(inBar ? 0xFF : 0),
                        .bar = inBar ? ~0 : 0,
                        .wide = wide};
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
