/*
 * Paints symbols in whole modules from coordinate 0 and adds the quiet zone last, so that the
 * drawing need not reckon with it.
 */
#include "tests/support/symbols.h"

#include <numeric>

namespace vemrak::test {

Image draw_modules(const ModuleGrid& grid, int modulePixels, int quietModules) {
    const auto rows = static_cast<int>(grid.size());
    // The first row sets the width. An empty grid or a shorter later row throws std::out_of_range;
    // what a longer row has in excess is ignored.
    const auto columns = static_cast<int>(grid.at(0).size());
    Image image(columns * modulePixels, rows * modulePixels);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (grid[row].at(column) != '#') continue;
            image.fill(column * modulePixels, row * modulePixels, modulePixels, modulePixels, kBlack);
        }
    }
    return image.padded(quietModules * modulePixels);
}

Image draw_elements(const std::vector<int>& widths, int modulePixels, int heightPixels, int quietModules) {
    Image image(std::accumulate(widths.begin(), widths.end(), 0) * modulePixels, heightPixels);
    int left = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        // Even entries are bars: widths 2, 1, 1 at 3 pixels give black 0 to 5, white 6 to 8 and
        // black 9 to 11.
        if (i % 2 == 0) image.fill(left, 0, widths[i] * modulePixels, heightPixels, kBlack);
        left += widths[i] * modulePixels;
    }
    return image.padded(quietModules * modulePixels);
}

}  // namespace vemrak::test
