/*
 * Scans all pages of a TIFF from a file, a memory block or a descriptor through the common page
 * loop. Each entry point opens the document and, where possible, supplies a way to open it again,
 * so that every other thread gets a handle of its own. The pages are counted first, which leaves
 * the handle at the first directory, and are then loaded by a reader that only moves forward.
 * After a page without barcodes, a configured split value may be added as if it had been found
 * there.
 */
#include "input/tiff_scan.h"

#include <tiffio.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/results.h"
#include "engine/state.h"
#include "input/page_loop.h"
#include "input/split/split_plan.h"
#include "input/tiff_loader.h"
#include "input/tiff_open.h"

namespace vemrak {
namespace {

constexpr size_t kMaxSplitValueLength = 259;

// Opens the same TIFF once more, for another thread.
using Reopen = std::function<TiffFile(const BarcodeState& state)>;

// Spaces are dropped and reading stops at the first character that is no digit, so " 1 2x" gives
// 12. Text without a number, or with one too large, gives 0, which matches no page because pages
// count from 1.
int32_t page_number_in(std::string_view text) {
    std::string digits(text);
    std::erase(digits, ' ');
    int32_t page = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), page);
    return page;
}

// `entries` is a list such as "2=INVOICE,5=LETTER".
std::optional<std::string_view> split_value_of(std::string_view entries, int32_t pageNumber) {
    while (!entries.empty()) {
        const std::string_view entry = entries.substr(0, entries.find(','));
        // The comma goes with its entry; the minimum covers the last entry, which has none. For
        // page 5 in the list above, 10 characters are removed and "5=LETTER" is left.
        entries.remove_prefix(std::min(entry.size() + 1, entries.size()));
        const size_t sign = entry.find('=');
        // Entries without an equals sign are passed over, and the first match wins. Later equals
        // signs belong to the value.
        if (sign != std::string_view::npos && page_number_in(entry.substr(0, sign)) == pageNumber) {
            return entry.substr(sign + 1, kMaxSplitValueLength);
        }
    }
    return std::nullopt;
}

void after_page(BarcodeState& state, int found) {
    if (!is_splitting(state)) return;
    if (state.engine.TifSplitMode & kFixedInterval) {
        VK_TRACE(state, "tifSplitInterval: start\n");
    } else if (found == 0 && state.engine.TifSplitValues) {
        // `source.page` counts from 0, the list from 1.
        const auto value = split_value_of(*state.engine.TifSplitValues, state.source.page + 1);
        if (value) _vk_add_user_bar_code(state, *value, {}, 0);
    }
}

// Steps forward from directory to directory: going to one by its number would walk all those before it again.
PageReader tiff_reader(BarcodeState& state, std::shared_ptr<TIFF> tiff) {
    if (!tiff || (TIFFCurrentDirectory(tiff.get()) != 0 && !TIFFSetDirectory(tiff.get(), 0))) return nullptr;
    // `current` lives on between calls, so pages must be asked for in rising order: a lower number
    // would load the directory already reached. Going from page 0 to page 3 reads three
    // directories. The captured pointer keeps the TIFF open as long as the reader exists.
    return [&state, tiff, current = 0](int32_t page) mutable -> std::optional<LoadedPage> {
        for (; current < page; ++current) {
            if (!TIFFReadDirectory(tiff.get())) return std::nullopt;
        }
        VK_TRACE(state, "vemrakScanBarcodeFromFileTif B: Call vemrakScanBarcodeFromTIF for page %d\n", page + 1);
        return vemrakLoadTifPage(state, tiff.get());
    };
}

int vemrakScanTifPages(BarcodeState& state, TiffFile opened, const Reopen& reopen) {
    if (!opened) return fail_with(state, kGeneralFailure);
    const std::shared_ptr<TIFF> tiff = std::move(opened);
    // The calling state uses the handle that is already open. Another state needs its own, because
    // a handle has a single current directory. The lambda refers to locals, so it must not be used
    // after this function returns.
    const auto open = [&](BarcodeState& own) { return tiff_reader(own, &own == &state ? tiff : reopen(own)); };

    const TiffChain chain = count_tiff_pages(tiff.get());
    if (chain.broken) VK_TRACE(state, "The chain of pages breaks after page %d\n", chain.pages);
    VK_TRACE(state, "vemrakScanBarcodeFromFileTif: Call vemrakResultsInit\n");
    return scan_document(state, {.pageCount = chain.pages,
                                 .brokenOff = chain.broken,
                                 .open = open,
                                 .afterPage = after_page,
                                 .sharable = reopen != nullptr,
                                 .skipsBadPages = true,
                                 .writesSplitFiles = reopen != nullptr});
}

}  // namespace

int vemrakScanBarcodeFromFileTif(BarcodeState& state, const char* path) {
    VK_TRACE(state, "vemrakScanBarcodeFromFileTif: Start: %s\n", path);
    const Reopen open = [path](const BarcodeState& own) { return vemrakTIFFOpen(own, path, "r"); };
    return vemrakScanTifPages(state, open(state), open);
}

int vemrakScanBarcodeFromPtrTif(BarcodeState& state, Bytes bytes) {
    // Each opening gets its own stream, so threads do not move each other's position.
    const Reopen open = [bytes](const BarcodeState& own) { return vemrakTIFFOpenMemory(own, bytes); };
    return vemrakScanTifPages(state, open(state), open);
}

int vemrakScanBarcodeFromFdTif(BarcodeState& state, int descriptor) {
    // A descriptor has one file offset, which several readers would move under each other, so no
    // way to reopen is given; that also turns off split files.
    return vemrakScanTifPages(state, open_tiff_descriptor(state, descriptor), nullptr);
}

}  // namespace vemrak
