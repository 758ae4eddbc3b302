// Copies a range of pages from a TIFF or PDF file into another of either kind.
#pragma once

#include <string_view>

#include "input/export_request.h"

namespace vemrak {

// Every other name is that of a TIFF file.
bool tifIsPdfName(std::string_view name);

// Refuses a target that is the source itself, under whatever name or link. Returns 0 or -1, as below.
int check_target(BarcodeState& state, const ExportRequest& request);

// A range that runs past the last page of a TIFF source is cut to it; from a PDF source, the pages there are are
// written and the export fails with VEMRAK_ERROR_PDF_PAGE. Returns 0, or -1 with the cause in `lastError` when the
// request is refused or any page is missing from the target.
int vemrakTIFExportPages(BarcodeState& state, const ExportRequest& request) noexcept;

}  // namespace vemrak
