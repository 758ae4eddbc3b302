// The one walk over the pages of a document, whatever they are read from and on however many threads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "input/loaded_page.h"
#include "input/split/splitter.h"

namespace vemrak {

// Loads one page, counted from 0; it is asked for pages in rising order. On failure it leaves the cause in `lastError`
// of the state that it was opened for. The pixels may stay the reader's: a page is done with before the next is asked
// for.
using PageReader = std::function<std::optional<LoadedPage>(int32_t page)>;

struct Document {
    int32_t pageCount = 0;
    bool brokenOff = false;  // pages after these could not be reached: the document is cut short or damaged

    // Called once by each scanning thread, with that thread's state. An empty reader is a failure.
    std::function<PageReader(BarcodeState& state)> open;

    // Optional. Called on the scanning thread after each page that was scanned, with its number of barcodes.
    std::function<void(BarcodeState& state, int found)> afterPage;

    bool sharable = true;        // may be open on several threads at once
    bool skipsBadPages = false;  // a page that fails does not end the scan, and fails it only if nothing is found

    bool writesSplitFiles = true;
    SplitFunc splitFunc;  // optional; writes them in place of the built-in export
};

// A whole scan of the pages that some settings block asks for, from vemrakResultsInit to vemrakCreateResults. Returns
// the number of barcodes or an EngineError, with the cause in `lastError`; the results of the pages before a failure
// are built all the same. A document broken off, or a page skipped as bad, leaves VEMRAK_WARNING_DAMAGED_DOCUMENT; a
// page, or a step of one, that memory ran out for leaves kOutOfMemory beside the count. It
// ends with the split files; one that cannot be written leaves its cause in `lastError` beside the count.
int scan_document(BarcodeState& state, const Document& document);

}  // namespace vemrak
