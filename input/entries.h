// The entries through which every image but a caller's bitmap reaches the engine. Each is a whole scan: it returns the
// number of barcodes, which engine/results.h then offers, or an EngineError with the cause in `lastError`. They may
// throw std::bad_alloc.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "input/file_kind.h"
#include "input/files.h"
#include "input/loaded_page.h"
#include "input/split/splitter.h"

namespace vemrak {

// Reads JPEG, PNG and PDF, refuses GIF, and takes everything else for TIFF. Without a type the path's end decides.
int VKReadBarCode(BarcodeState& state, const char* path, const char* type);
int VKReadBarCode(BarcodeState& state, const char* path, FileKind kind);

// The same for a file in memory, whose first bytes decide.
int VKReadBarCodeFromMemory(BarcodeState& state, Bytes bytes);

// Reads TIFF only. A null type is refused, as are "jpg", "png" and "gif".
int VKReadBarCodeFromHandle(BarcodeState& state, int descriptor, const char* type);

struct PageCallbacks {
    // Delivers a page, counted from 1. Worker threads call it at the same time, each with a state of its own.
    std::function<std::optional<LoadedPage>(BarcodeState& state, int32_t page)> getPageFunc;

    // Optional. Writes the split files in place of the built-in export.
    SplitFunc splitFunc;
};

// Scans pages that the caller delivers one by one. A page that it cannot deliver ends the scan with -1.
int VKReadBarCodeFromCallBack(BarcodeState& state, std::string_view name, const PageCallbacks& callbacks,
                              int32_t pageCount);

// Forgets the last source with its results and errors, and starts the clock for a new one.
void begin_source(BarcodeState& state, std::string_view name);

}  // namespace vemrak
