// What the QR Code reader remembers during a pass.
#pragma once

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

struct QrState {
    QrFinderLists finders;
    bool foundOnLine = false;        // a symbol was decoded from a scan line, ahead of the page pass
    std::vector<Rect> decodedAreas;  // so that the next lines do not decode the same symbols again
    std::vector<QrRead> parts;       // of structured-append sequences, waiting for the page pass
};

}  // namespace vemrak
