// The geometry of one QR Code symbol, worked out from its three finders.
#pragma once

#include <optional>

#include "readers/matrix/qr_codewords.h"
#include "readers/matrix/qr_finder.h"
#include "readers/matrix/qr_grid.h"

namespace vemrak {

// Finder centres lie this many modules in from the outermost row and column.
inline constexpr int kQrFinderInset = 3;

// Lengths and places are in points of `image`. "Right" and "bottom" are meant in the symbol's own orientation.
struct QrSymbol {
    QrImage image;
    QrFinderTriple finders;  // once ordered: top left, top right, bottom left

    Direction direction = kRightward;
    bool rotated = false;  // the symbol's rows run more down the image than across it
    double versionEstimate = 0;
    int version = 0;
    int size = 0;
    double moduleWidth = 0, moduleHeight = 0;  // along the axes of the image
    QrModel model = QrModel::k2;               // as the last format read has it
    Rect rect;

    // The fourth reference point: the centre of the bottom right alignment pattern, or else the place where a fourth
    // finder would be.
    bool hasAlignment = false;
    bool anchorFound = false;  // the alignment pattern was seen, not only predicted
    Point anchor;

    QrGrid grid;                       // the last one sampled
    std::optional<QrPayload> payload;  // set once a grid has decoded

    // Modules between the centres of two finders.
    int finder_spacing() const { return size - kQrFinderModules; }
};

// Moves the finder opposite the longest side to the front, puts the others in reading order, and sets the direction.
void _vk_qr_order_finders(QrSymbol& symbol);

// Sets the version that the finders' distance and size suggest. False when they suggest none, or when the two legs
// from the corner finder, as the finders' sizes measure them, do not span alike.
bool _vk_qr_estimate_version(QrSymbol& symbol);

void _vk_qr_set_version(QrSymbol& symbol, int version);

// The centre of a module, if the symbol were a parallelogram.
Point _vk_qr_grid_to_image(const QrSymbol& symbol, int column, int row);

Rect _vk_qr_bounding_box(const QrSymbol& symbol);

}  // namespace vemrak
