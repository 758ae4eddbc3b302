// Caller's bitmaps of every depth, stride and orientation, scanned under arbitrary settings.
#include <vemrak/barcode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/session_settings.h"

namespace {

constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
constexpr int kMaxSide = 320;

struct Layout {
    int width, height, depth, planes, stride;
};

Layout take_layout(vemrak::fuzz::FuzzInput& input) {
    Layout layout{};
    layout.width = input.take_in(0, kMaxSide);
    layout.height = input.take_in(-kMaxSide, kMaxSide);
    const int depthChoice = input.take_in(0, 7);
    layout.depth = depthChoice < 6 ? kDepths[depthChoice] : input.take_in(0, 64);
    layout.planes = input.take_in(0, 15) == 0 ? input.take_in(0, 3) : 1;
    const int rowBytes = (layout.width * layout.depth + 7) / 8;
    // Mostly strides that fit the row, some of them padded; now and then one too short for it.
    layout.stride = rowBytes + input.take_in(-2, 9);
    return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vemrak::fuzz::FuzzInput input{{data, size}};
    const VemrakSession session = vemrak::fuzz::new_fuzzing_session();
    vemrak::fuzz::set_arbitrary_settings(session, input, input.take_in(0, 6));
    const Layout layout = take_layout(input);

    // Room for every row at the larger of the stride and the row's own length, so that only the library can overrun.
    const int rowBytes = (layout.width * layout.depth + 7) / 8;
    const size_t rows = static_cast<size_t>(std::abs(layout.height));
    std::vector<uint8_t> pixels(rows * static_cast<size_t>(std::max({layout.stride, rowBytes, 1})), 0xFF);
    const std::span<const uint8_t> pattern = input.take_bytes(input.bytes.size());
    for (size_t i = 0; i < pixels.size() && !pattern.empty(); ++i) pixels[i] = pattern[i % pattern.size()];

    mtScanBarCodeFromBitmapA(session, 0, layout.width, layout.height, layout.stride, layout.planes, layout.depth,
                             pixels.data());
    mtDestroyBarcodeInstance(session);
    return 0;
}
