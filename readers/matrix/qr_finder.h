// QR Code finder patterns: the nested squares whose cross-section reads 1:1:3:1:1.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "readers/matrix/qr_image.h"

namespace vemrak {

struct QrFinder {
    Point centre;
    int width = 0, height = 0;  // of all five elements, along the axes of the image
    int threshold = 0;          // at which it was seen; the mean over its hits
    bool inverted = false;
    bool synthesized = false;  // placed by prediction, not seen

    int hits = 1;
    int level = 0;  // the colour-processing level at which it was filed
    int id = 0;
    bool used = false;  // it belongs to a decoded symbol
};

using QrFinderTriple = std::array<QrFinder, 3>;
using QrFinderWidths = std::array<int, 5>;

// What measuring finders needs, and carries from one measurement to the next.
struct QrFinderProbe {
    QrImage image;
    int tolerance = 0;         // QRCodeFinderTolerance
    bool smallFinder = false;  // the last widths tested were too small for gaps in the ink to be bridged
};

// A finder's cross-section along one axis.
struct QrExtent {
    int centre = 0;
    int length = 0;
};

// The sum of the widths when they form a finder pattern, otherwise 0.
int _vk_qr_finder_ratio_test(QrFinderProbe& probe, const QrFinderWidths& widths);

// Measure outwards from a point of a finder's centre square. A `noise` of 3 or more is the number of points of the
// other colour that it takes to end an element.
std::optional<QrExtent> _vk_qr_measure_horizontal(QrFinderProbe& probe, Point start, int noise);
std::optional<QrExtent> _vk_qr_measure_vertical(QrFinderProbe& probe, Point start, int noise);

// The finders seen in a pass, once for each colour-processing level. A level also holds those of the levels below it.
struct QrFinderLists {
    static constexpr int kLevels = 6;
    static constexpr size_t kCapacity = 100;

    std::array<std::vector<QrFinder>, kLevels> levels;
    int nextId = 0;
};

// Files the finder from `level` up, as one more hit where it is known already.
void _vk_qr_store_finder(QrFinderLists& lists, QrFinder finder, int level);

}  // namespace vemrak
