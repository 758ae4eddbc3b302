// Which pages of a scanned document go into which split file.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/record.h"
#include "input/export_request.h"

namespace vemrak {

// The values of TifSplitMode. A barcode page is a page with at least one result.
enum SplitMode : int16_t {
    kBarcodeStartsDocument = 0,
    kBarcodeEndsDocument = 1,
    kBarcodeSeparatesDocuments = 2,  // the barcode pages are dropped
    kBarcodePagesOnly = 3,
    kNewValueStartsDocument = 4,
    kFixedInterval = 0x100,  // plus the number of pages in a document
};

struct SplitDocument {
    PageRange pages;
    std::string_view value;  // of the barcode that names it; points into the results
};

// The documents in the order of their numbers, for TifSplitMode and the page count of the state's source.
std::vector<SplitDocument> plan_split(const BarcodeState& state, std::span<const BarcodeRecord> results);

}  // namespace vemrak
