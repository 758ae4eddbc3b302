#include <gtest/gtest.h>

#include <vector>

#include "readers/matrix/datamatrix_grid.h"
#include "readers/matrix/datamatrix_sizes.h"

namespace vemrak::test {
namespace {

constexpr int kPage = 120;
constexpr int kPaper = 230, kInk = 20;

// A 10 x 10 candidate of 8-pixel modules, its corner c at the bottom left; the check of its frame walks the top row
// first and the bottom row last.
constexpr dmbar kCandidate{.a = {20, 20}, .b = {99, 99}, .c = {20, 99}, .entry = {20, 60}, .moduleWidth = 8};
constexpr int kBottomRowTop = 91;  // in pixels: the first row of the candidate's bottom row of modules

struct FrameCase {
    const char* name;
    bool inkBelow;  // ink from the top of the bottom row of modules down, or else above it
};

// Both frames fail long before their last row, which alone brings the share of dark modules within the bounds.
constexpr FrameCase kFrames[] = {
    {.name = "paper but for the solid bottom row", .inkBelow = true},
    {.name = "ink but for the solid bottom row", .inkBelow = false},
};

TEST(DataMatrixGrid, AFrameThatFailsEarlyStillTellsTheShareOfItsDarkModules) {
    BarcodeSettings settings;
    settings.DataMatrixSearchLevel = 4;  // which looks at every row of a frame that fails its first
    for (const FrameCase& frame : kFrames) {
        SCOPED_TRACE(frame.name);
        std::vector<uint8_t> pixels(kPage * kPage);
        for (int y = 0; y < kPage; ++y) {
            const bool ink = (y >= kBottomRowTop) == frame.inkBelow;
            std::fill_n(pixels.begin() + y * kPage, kPage, static_cast<uint8_t>(ink ? kInk : kPaper));
        }
        BarcodeState state;
        state.settings = &settings;
        state.page.grey = {.topRow = pixels.data(), .rowStep = kPage, .width = kPage, .height = kPage};
        state.pass = {.kind = kHorizontalPass, .lineCount = kPage, .lineLength = kPage, .lineThreshold = 128};
        dmbar candidate = kCandidate;
        EXPECT_FALSE(createDataGrid(state, candidate, kDataMatrixSquares.front()));
        EXPECT_GE(candidate.darkPercent, kFewestDarkPercent);
        EXPECT_LE(candidate.darkPercent, kMostDarkPercent);
    }
}

}  // namespace
}  // namespace vemrak::test
