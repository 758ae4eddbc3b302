#include "readers/matrix/datamatrix_edges.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "engine/bit_rows.h"
#include "platform/simd.h"

namespace vemrak {
namespace {

// One unsigned comparison: below 0, y wraps round past any count of lines.
bool is_row(const BarcodeState& state, int y) {
    return static_cast<unsigned>(y) < static_cast<unsigned>(state.pass.lineCount);
}

// The dark pixel nearest to `around` that has a light one on the given side; the left one of two as near.
template <typename IsDark>
[[gnu::always_inline]] inline std::optional<int> nearest_edge(IsDark is_dark, int around, int side, int reach) {
    const auto is_edge = [&](int x) { return is_dark(x) && !is_dark(x + side); };
    if (is_edge(around)) return around;
    for (int distance = 1; distance <= reach; ++distance) {
        if (is_edge(around - distance)) return around - distance;
        if (is_edge(around + distance)) return around + distance;
    }
    return std::nullopt;
}

// The same on the row of `around`. Inlined, so that the tracer's loop keeps the view in registers from row to row.
[[gnu::always_inline]] inline std::optional<int> edge_near(const FinderView& view, Point around, int side, int reach) {
    const FinderRow row = finder_row(view, around.y);
    const bool onGreyPage =
        !row.twoLevel && row.xs.contains(around.x - reach - 1) && row.xs.contains(around.x + reach + 1);
    if (!onGreyPage) return nearest_edge([&](int x) { return is_finder_pixel(row, x); }, around.x, side, reach);
    // The window and its neighbours lie on a grey page, so no pixel needs the tests of is_finder_pixel.
    const auto is_dark = [&](int x) {
        return (row.topRow[row.offset + x * row.stride] < row.threshold) != row.lightOnDark;
    };
    return nearest_edge(is_dark, around.x, side, reach);
}

// Out of line, so that the rare rows at the border leave the tracer's loop its registers.
[[gnu::noinline]] std::optional<int> edge_near_anywhere(const FinderView& view, Point around, int side, int reach) {
    return edge_near(view, around, side, reach);
}

// The rows of a grey page as the tracer reads them: dark is `(pixel ^ flip) < limit`, which takes the polarity in.
struct GreyRows {
    const uint8_t* origin;  // x = 0 of row 0
    ptrdiff_t xStride, yStride;
    Span xs, ys;
    int flip, limit;
};

GreyRows grey_rows(const FinderView& view) {
    return {.origin = view.page.topRow + view.offset,
            .xStride = view.xStride,
            .yStride = view.yStride,
            .xs = view.xs,
            .ys = view.ys,
            .flip = view.lightOnDark ? 0xFF : 0,
            .limit = view.lightOnDark ? 256 - view.threshold : view.threshold};
}

// Where a row of pixels that lie next to each other in memory is read 16 at a time: bit kCentre is the middle of the
// window, and the window with its neighbours fits in the bits either side.
constexpr int kCentre = 8;
constexpr int kWidestByteReach = kCentre - 2;

// What reading 16 pixels at once needs of GreyRows and of the reach, worked out once a trace.
struct ByteWindow {
    platform::Bytes16 flip, limit;
    uint32_t bits;  // of the window
};

ByteWindow byte_window(const GreyRows& rows, int reach) {
    return {.flip = platform::splat16(static_cast<uint8_t>(rows.flip)),
            .limit = platform::splat16(static_cast<uint8_t>(rows.limit)),
            .bits = ((1u << (2 * reach + 1)) - 1) << (kCentre - reach)};
}

// The same as nearest_edge on a row whose x runs along memory by `kXStride`, +1 or -1, 16 pixels at once. `pixel` is
// that of `around`, and the bytes from kCentre before it to 7 after it lie in its row.
template <int kSide, int kXStride>
std::optional<int> nearest_edge_in_bytes(const ByteWindow& window, const uint8_t* pixel, int around) {
    using namespace platform;
    const uint32_t dark = mask_of((load16(pixel - kCentre) ^ window.flip) < window.limit);
    // Bit b is pixel x = around + (b - kCentre) * kXStride, so the neighbour on `kSide` is one bit up or down.
    const uint32_t lightNeighbour = kSide * kXStride > 0 ? ~(dark >> 1) : ~(dark << 1);
    const uint32_t edges = dark & lightNeighbour & window.bits;
    if (edges & (1u << kCentre)) return around;
    if (!edges) return std::nullopt;
    constexpr int kNone = kCentre + 1;
    const uint32_t up = edges >> kCentre, down = edges & ((1u << kCentre) - 1);
    const int upDistance = up ? std::countr_zero(up) : kNone;
    const int downDistance = down ? kCentre + 1 - std::bit_width(down) : kNone;
    // Of two as near, the one with the smaller x: down the bits when x runs up them.
    const bool takeDown = kXStride > 0 ? downDistance <= upDistance : downDistance < upDistance;
    return around + (takeDown ? -downDistance : upDistance) * kXStride;
}

// A Span that tells whether it holds a value by one comparison: below `begin`, the difference wraps round past `size`.
struct Interval {
    uint32_t begin, size;

    explicit Interval(Span span)
        : begin(static_cast<uint32_t>(span.begin)),
          size(span.end > span.begin ? static_cast<uint32_t>(span.end) - begin : 0) {}
    bool contains(int at) const { return static_cast<uint32_t>(at) - begin < size; }
};

// The part of a trace that keeps to a grey page, each row from the pixels alone; the rest goes through edge_near.
// With kXStride +1 or -1, the pixels along x lie next to each other in memory, and the window of each row is read from
// 16 at once; 0 reads them one by one.
template <int kSide, int kXStride>
Point trace_grey_edge(const BarcodeState& state, const FinderView& view, Point start, const EdgeSearch& search) {
    const GreyRows rows = grey_rows(view);
    const int reach = search.halfWindow;
    // Where a window and its neighbours, or the 16 bytes read about its middle, lie on the page: the rows, and the
    // pixels at its middle.
    const Interval ys(overlap(rows.ys, {0, state.pass.lineCount}));
    const int margin = kXStride == 0 ? reach + 1 : kCentre;
    const Interval centres({rows.xs.begin + margin, rows.xs.end - margin});
    // Only a reach that fits the bytes read at once makes a window; a wider one would shift its bits out.
    const ByteWindow window = kXStride != 0 ? byte_window(rows, reach) : ByteWindow{};
    Point end = start;
    int missing = 0;
    for (int y = start.y + search.step; is_row(state, y); y += search.step) {
        std::optional<int> x;
        if (ys.contains(y) && centres.contains(end.x)) {
            const uint8_t* row = rows.origin + y * rows.yStride;
            if constexpr (kXStride != 0) {
                x = nearest_edge_in_bytes<kSide, kXStride>(window, row + end.x * kXStride, end.x);
            } else {
                const auto is_dark = [&](int at) { return (row[at * rows.xStride] ^ rows.flip) < rows.limit; };
                x = nearest_edge(is_dark, end.x, kSide, reach);
            }
        } else {
            x = edge_near_anywhere(view, {end.x, y}, kSide, reach);
        }
        if (x) {
            end = {*x, y};
            missing = 0;
        } else if (++missing > search.gapTolerance) {
            break;
        }
    }
    return end;
}

// Rows of the horizontal pass have their pixels next to each other in memory, those of the vertical pass do not.
template <int kXStride>
Point trace_grey_along(const BarcodeState& state, const FinderView& view, Point start, const EdgeSearch& search) {
    return search.side < 0 ? trace_grey_edge<-1, kXStride>(state, view, start, search)
                           : trace_grey_edge<+1, kXStride>(state, view, start, search);
}

Point trace_grey(const BarcodeState& state, const FinderView& view, Point start, const EdgeSearch& search) {
    // The threshold must fit a byte for the pixels to be compared with it 16 at once.
    const bool byBytes = search.halfWindow <= kWidestByteReach && view.threshold > 0 && view.threshold <= 0xFF;
    if (byBytes && view.xStride == 1) return trace_grey_along<1>(state, view, start, search);
    if (byBytes && view.xStride == -1) return trace_grey_along<-1>(state, view, start, search);
    return trace_grey_along<0>(state, view, start, search);
}

constexpr int kMaskPixels = 64;

// Bit i is set where pixel x + i of the row is not the finder's colour. The row is a grey one whose pixels lie next to
// each other in memory, and pixels x to x + 63 lie on the page.
uint64_t light_pixels64(const FinderRow& row, int x) {
    const bool forwards = row.stride > 0;
    const uint8_t* pixel = row.topRow + row.offset + x * row.stride;
    const uint8_t* first = forwards ? pixel : pixel - (kMaskPixels - 1);
    const uint64_t below = platform::mask_below(first, kMaskPixels, static_cast<uint8_t>(row.threshold));
    const uint64_t inOrder = forwards ? below : mirrored_bits(below);
    return row.lightOnDark ? inOrder : ~inOrder;
}

// Bit i is set where bits i to i + length - 1 of `bits` all are.
uint64_t starts_of_all_set(uint64_t bits, int length) {
    int covered = 1;
    for (; 2 * covered <= length; covered *= 2) bits &= bits >> covered;
    return covered < length ? bits & (bits >> (length - covered)) : bits;
}

// The last dark pixel before a gap of more than `maxGap` light ones; left of the start when there is none. That is
// the pixel before the first `maxGap + 1` light ones in a row from the start on, which a long run of ink on a grey page
// shows 64 pixels at a time.
int end_of_dark_run(const FinderView& view, Point start, int maxGap) {
    constexpr int kWidestGap = 31;
    const FinderRow row = finder_row(view, start.y);
    const bool byMasks = !row.twoLevel && std::abs(row.stride) == 1 && row.threshold > 0 && row.threshold <= 0xFF &&
                         maxGap <= kWidestGap;
    // Each mask tells of the gaps that begin within its first 64 - maxGap pixels.
    for (int x = start.x; byMasks && row.xs.contains(x) && row.xs.contains(x + kMaskPixels - 1);
         x += kMaskPixels - maxGap) {
        if (const uint64_t gaps = starts_of_all_set(light_pixels64(row, x), maxGap + 1))
            return x + std::countr_zero(gaps) - 1;
    }
    // Near the border of the page, pixel by pixel.
    int last = start.x - 1;
    for (int x = start.x; x <= last + maxGap + 1; ++x) {
        if (is_finder_pixel(row, x)) last = x;
    }
    return last;
}

struct GreyEdge {
    int contrast;  // of the steepest slope
    int move;      // towards it: -1, 0 or +1
    int darkest;
};

GreyEdge grey_edge_at(const BarcodeState& state, const dmbar& candidate, Point at, int side) {
    std::array<int, 5> grey{};  // from the light side to the dark one
    for (int i = 0; i < 5; ++i) grey[i] = symbol_grey(state, candidate, at.x + side * (2 - i), at.y);
    const int outer = grey[0] - grey[2];
    const int middle = grey[1] - grey[3];
    const int inner = grey[2] - grey[4];
    const int steepest = std::max({outer, middle, inner});
    return {.contrast = steepest,
            .move = middle == steepest ? 0 : (outer == steepest ? side : -side),
            .darkest = std::ranges::min(grey)};
}

// Once the course of an edge is known, it may drift at up to twice the rate that it has so far.
bool may_drift(int rows, int drift, int rowsSinceMove) {
    constexpr int kSettlingRows = 20;
    return rows < kSettlingRows || drift == 0 || rowsSinceMove >= rows / (2 * drift);
}

}  // namespace

bool _vk_vlineQuickTest_dy(const BarcodeState& state, const dmbar& candidate, Point point, int dy) {
    constexpr int kProbes = 4;
    if (dy <= kProbes || candidate.dots) return true;
    const auto shows_dark = [&](int step) {
        for (int rows = dy - kProbes; rows < dy; ++rows) {
            if (_vk_dm_pixel(state, candidate, point.x, point.y + step * rows)) return true;
        }
        return false;
    };
    return shows_dark(+1) != shows_dark(-1);
}

Point _vk_dm_trace_edge(const BarcodeState& state, const dmbar& candidate, Point start, const EdgeSearch& search) {
    if (candidate.dots) return _vk_dm_trace_edge_grey(state, candidate, start, search);
    const FinderView view = finder_view(state, candidate);
    if (!view.page.twoLevel) return trace_grey(state, view, start, search);
    Point end = start;
    int missing = 0;
    for (int y = start.y + search.step; is_row(state, y); y += search.step) {
        if (const auto x = edge_near(view, {end.x, y}, search.side, search.halfWindow)) {
            end = {*x, y};
            missing = 0;
        } else if (++missing > search.gapTolerance) {
            break;
        }
    }
    return end;
}

Point _vk_dm_trace_edge_grey(const BarcodeState& state, const dmbar& candidate, Point start, const EdgeSearch& search) {
    constexpr int kMinContrast = 10;
    constexpr int kMaxBrightening = 100;
    const int gapTolerance = candidate.dots ? 2 * search.gapTolerance : search.gapTolerance;
    const int firstDarkest = grey_edge_at(state, candidate, start, search.side).darkest;
    int lastDarkest = firstDarkest;
    int lastMove = start.y;
    int missing = 0;
    Point end = start;
    for (int y = start.y + search.step; is_row(state, y); y += search.step) {
        const GreyEdge edge = grey_edge_at(state, candidate, {end.x, y}, search.side);
        if (edge.contrast < kMinContrast || edge.darkest > std::min(firstDarkest, lastDarkest) + kMaxBrightening) {
            if (++missing > gapTolerance) break;
            continue;
        }
        if (edge.move != 0 && may_drift(std::abs(y - start.y), std::abs(end.x - start.x), std::abs(y - lastMove))) {
            end.x += edge.move;
            lastMove = y;
        }
        end.y = y;
        lastDarkest = edge.darkest;
        missing = 0;
    }
    return end;
}

Point findRHS(const BarcodeState& state, const dmbar& candidate, Point corner, int step, int window) {
    VK_TRACE(state, "findRHS from point %d, %d\n", corner.x, corner.y);
    const int module = static_cast<int>(candidate.moduleWidth);
    if (candidate.dots) window *= 2;
    const FinderView view = finder_view(state, candidate, ViewLayout::kAlongLines);
    const auto edge = edge_near(view, corner, -1, window);
    if (!edge) return corner;

    // A gap as wide as a module would let a timing edge pass for a solid leg.
    const int maxGap = std::min(window, candidate.dots ? module - 1 : module / 2);
    const int stride = candidate.dots || module <= 5 ? 1 : module / (module > 10 ? 10 : 5);
    Point end{end_of_dark_run(view, {*edge, corner.y}, candidate.dots ? 0 : module / 5), corner.y};
    for (int y = corner.y + step * stride; is_row(state, y) && std::abs(y - end.y) <= window; y += step * stride) {
        const int x = end_of_dark_run(view, {end.x - 2, y}, maxGap);
        if (x < end.x - 1) break;
        if (x > end.x) end = {x, y};
    }
    return end;
}

}  // namespace vemrak
