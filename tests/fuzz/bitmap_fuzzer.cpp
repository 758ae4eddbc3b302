// Caller's bitmaps of every depth, stride and orientation, scanned under arbitrary settings.
#include <vemrak/barcode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/session_settings.h"

namespace {

constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
constexpr int kMaxSide = 320;
constexpr int kLargestSide = 65535;
constexpr size_t kMaxBytes = 64 << 20;
// Sides that a caller may claim: the library refuses those above kLargestSide before it reads a pixel.
constexpr int kClaimedSides[] = {kLargestSide, kLargestSide + 1, 1 << 20, INT32_MAX, -1, INT32_MIN};

int take_side(vemrak::fuzz::FuzzInput& input, int low) {
    if (input.take_in(0, 31) != 0) return input.take_in(low, kMaxSide);
    return kClaimedSides[input.take_in(0, static_cast<int>(std::size(kClaimedSides)) - 1)];
}

struct Layout {
    int width, height, depth, planes, stride;
};

int64_t row_bytes(const Layout& layout) {
    return (static_cast<int64_t>(layout.width) * layout.depth + 7) / 8;
}

bool fits_in_memory(const Layout& layout) {
    return std::abs(static_cast<int64_t>(layout.width)) <= kLargestSide &&
           std::abs(static_cast<int64_t>(layout.height)) <= kLargestSide;
}

Layout take_layout(vemrak::fuzz::FuzzInput& input) {
    Layout layout{};
    layout.width = take_side(input, 0);
    layout.height = take_side(input, -kMaxSide);
    const int depthChoice = input.take_in(0, 7);
    layout.depth = depthChoice < 6 ? kDepths[depthChoice] : input.take_in(0, 64);
    layout.planes = input.take_in(0, 15) == 0 ? input.take_in(0, 3) : 1;
    // Mostly strides that fit the row, some of them padded; now and then one too short for it.
    layout.stride = static_cast<int>(row_bytes(layout) + input.take_in(-2, 9));
    return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vemrak::fuzz::FuzzInput input{{data, size}};
    const VemrakSession session = vemrak::fuzz::new_fuzzing_session();
    vemrak::fuzz::set_arbitrary_settings(session, input, input.take_in(0, 6));
    const Layout layout = take_layout(input);

    // Room for every row at the larger of the stride and the row's own length, so that only the library can overrun.
    // A bitmap of a side that the library must refuse gets a token buffer.
    const size_t rows = fits_in_memory(layout) ? static_cast<size_t>(std::abs(layout.height)) : 1;
    const int64_t rowBytes = fits_in_memory(layout) ? row_bytes(layout) : 1;
    const size_t bytes = rows * static_cast<size_t>(std::max<int64_t>({layout.stride, rowBytes, 1}));
    if (bytes > kMaxBytes) {
        mtDestroyBarcodeInstance(session);
        return 0;
    }
    std::vector<uint8_t> pixels(bytes, 0xFF);
    const std::span<const uint8_t> pattern = input.take_bytes(input.bytes.size());
    for (size_t i = 0; i < pixels.size() && !pattern.empty(); ++i) pixels[i] = pattern[i % pattern.size()];

    mtScanBarCodeFromBitmapA(session, 0, layout.width, layout.height, layout.stride, layout.planes, layout.depth,
                             pixels.data());
    mtDestroyBarcodeInstance(session);
    return 0;
}
