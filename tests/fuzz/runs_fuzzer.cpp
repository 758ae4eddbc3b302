// Lines of bars and spaces of any widths, for the linear and PDF417 readers. The input is read as bands of rows: a
// height, then widths up to a zero, from a light space on. A page of bands gives the stacked readers rows that differ;
// the bands repeat until the page is tall enough for a reader to see a line more than once.
#include <vemrak/barcode.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/session_settings.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kMinHeight = 120;
constexpr int kMaxHeight = 400;

// One row of a band: 0 is black, 255 white. Widths past the right edge are cut off.
std::vector<uint8_t> take_row(vemrak::fuzz::FuzzInput& input) {
    std::vector<uint8_t> row(kWidth, 255);
    bool dark = false;
    for (int x = 0; !input.empty();) {
        const int width = input.take_byte();
        if (width == 0) break;
        for (int end = std::min(kWidth, x + width); x < end; ++x) row[x] = dark ? 0 : 255;
        dark = !dark;
    }
    return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const VemrakSession session = vemrak::fuzz::new_fuzzing_session();
    vemrak::fuzz::FuzzInput input{{data, size}};
    std::vector<uint8_t> page;
    while (!input.empty() && page.size() < static_cast<size_t>(kWidth) * kMaxHeight) {
        const int height = input.take_in(1, 32);
        const std::vector<uint8_t> row = take_row(input);
        for (int i = 0; i < height; ++i) page.insert(page.end(), row.begin(), row.end());
    }
    if (page.empty()) return 0;
    const std::vector<uint8_t> bands = page;
    while (page.size() < static_cast<size_t>(kWidth) * kMinHeight) page.insert(page.end(), bands.begin(), bands.end());
    const int height = static_cast<int>(page.size() / kWidth);
    mtScanBarCodeFromBitmapA(session, 0, kWidth, height, kWidth, 1, 8, page.data());
    return 0;
}
