// The TIFF files that exports write to.
#pragma once

#include "input/export_request.h"
#include "input/tiff_open.h"

namespace vemrak {

// Opens the target for writing, or for appending when the request says so. A file to append to that cannot be read to
// its last page is left as it is: the new pages would go where no reader finds them. Null, with the cause in
// `lastError`, on failure.
TiffFile open_tiff_target(BarcodeState& state, const ExportRequest& request);

}  // namespace vemrak
