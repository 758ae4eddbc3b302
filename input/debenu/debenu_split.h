#pragma once

#include "input/debenu/debenu_library.h"
#include "input/export_request.h"

namespace vemrak {

// Writes pages of the source to a TIFF file, when the target ends in ".tif" or ".tiff", or else to a PDF document. The
// target may be longer than the paths that the library itself can write to.
bool debenuSplitPDFLongPath(DebenuSession& session, const PdfSource& source, const char* target, PageRange pages);

}  // namespace vemrak
