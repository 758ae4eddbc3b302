// What the QR Code reader remembers during a pass.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "readers/matrix/qr_data.h"
#include "readers/matrix/qr_finder.h"

namespace vemrak {

// A decoded symbol, ready to be reported.
struct QrRead {
    QrMessage message;
    Rect rect;
    Direction direction = kRightward;
    int quality = 0;
};

// What decoding three finders depends on within a pass, beside the settings: the image as the reader sees it, and the
// finders' places and sizes as given.
struct QrAttempt {
    const uint8_t* page = nullptr;
    int threshold = 0;
    bool inverted = false;
    int scale = 0;
    std::array<int32_t, 4 * 3> finders{};  // the centre's x and y, the width and the height of each
    std::array<bool, 3> synthesized{};

    bool operator==(const QrAttempt&) const = default;
};

// An attempt that decoded nothing, and the symbol it reported unread, if any.
struct QrFailure {
    QrAttempt attempt;
    std::optional<Rect> unread;
};

struct QrState {
    QrFinderLists finders;
    // The lines that cross a pair of finders one after the other, and the page pass after them, meet the same
    // triples again; the same attempt gives the same grids, which did not decode before either.
    std::vector<QrFailure> failures;
    bool foundOnLine = false;        // a symbol was decoded from a scan line, ahead of the page pass
    std::vector<Rect> decodedAreas;  // so that the next lines do not decode the same symbols again
    std::vector<QrRead> parts;       // of structured-append sequences, waiting for the page pass
};

}  // namespace vemrak
