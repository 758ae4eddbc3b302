// Copies a range of pages from a TIFF or PDF file into another of either kind.
#pragma once

#include <string_view>

#include "input/export_request.h"

namespace vemrak {

// Every other name is that of a TIFF file.
bool tifIsPdfName(std::string_view name);

// Refuses a target that is the source itself, under whatever name or link. Returns 0 or -1, as below.
int check_target(BarcodeState& state, const ExportRequest& request);

// A range that runs past the source's last page is cut to it. Returns 0, or -1 with the cause in `lastError` when the
// request is refused or any page is missing from the target.
int vemrakTIFExportPages(BarcodeState& state, const ExportRequest& request) noexcept;

}  // namespace vemrak
