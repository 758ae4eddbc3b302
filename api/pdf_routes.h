// A session's way to the two PDF back-ends.
#pragma once

#include <cstdint>

#include "api/session.h"
#include "input/debenu/debenu_library.h"

namespace vemrak {

// A route, as those of scan_routes.h. UsePdfiumDirect and PdfImageRasterOptions choose the back-end.
int16_t mtScanPdfFile(BarcodeInstance& session, const PdfSource& source);

// The session as the Debenu back-end sees it from the thread that `state` belongs to.
DebenuSession debenu_view_of(BarcodeInstance& session, BarcodeState& state);

}  // namespace vemrak
