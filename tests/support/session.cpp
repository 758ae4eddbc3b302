/*
 * Drives one library handle from creation to destruction and turns its answers into plain values.
 * Each scan passes its return code to results(), which throws on a failure and otherwise copies
 * the findings out of the session one by one. Settings go through load(), whether they come from
 * the constructor, from set() or from a test.
 */
#include "tests/support/session.h"

#include <ostream>
#include <stdexcept>

namespace vemrak::test {

std::ostream& operator<<(std::ostream& stream, const Barcode& barcode) {
    return stream << barcode.type << " \"" << barcode.value << "\" on page " << barcode.page << " at (" << barcode.left
                  << ", " << barcode.top << ")-(" << barcode.right << ", " << barcode.bottom << "), direction "
                  << barcode.direction << ", " << barcode.hits << " hits, quality " << barcode.quality;
}

Texts values(const Barcodes& barcodes) {
    Texts texts;
    for (const Barcode& barcode : barcodes) texts.push_back(barcode.value);
    return texts;
}

Texts typed_values(const Barcodes& barcodes) {
    Texts texts;
    for (const Barcode& barcode : barcodes) texts.push_back(barcode.type + ':' + barcode.value);
    return texts;
}

Session::Session(const std::string& settings) : handle_(mtCreateBarcodeInstance()) {
    if (!handle_) throw std::runtime_error("no session");
    load(settings);
}

Session::~Session() {
    mtDestroyBarcodeInstance(handle_);
}

Session& Session::load(const std::string& settings) {
    constexpr int kQuiet = 1;
    // An empty text is not passed on at all; a return of 0 counts as a refusal.
    if (!settings.empty() && mtLoadXMLSettings(handle_, settings.c_str(), kQuiet) == 0) {
        throw std::invalid_argument("settings refused: " + settings);
    }
    return *this;
}

Session& Session::set(const std::string& key, int value) {
    // A refused key or value throws here as it does in load().
    return load('<' + key + '>' + std::to_string(value) + "</>");
}

Barcodes Session::scan(const Image& page, Depth depth) {
    // Kept in a local because the library reads the rows through a pointer during the call.
    const PackedRows rows = page.packed(depth, RowOrder::kTopDown);
    return results(mtScanBarCodeFromBitmapA(handle_, 0, rows.width, rows.height, rows.bytesPerRow, 1, rows.bitsPerPixel,
                                            rows.bytes.data()));
}

Barcodes Session::scan_file(const std::string& path) {
    return results(mtScanBarCode(handle_, path.c_str()));
}

Barcodes Session::results(int count) const {
    // Only negative codes are failures; 0 gives an empty list.
    if (count < 0) {
        throw std::runtime_error("the scan returned " + std::to_string(count) + " with the last error " +
                                 std::to_string(mtGetLastError(handle_)));
    }
    Barcodes barcodes(count);
    for (int index = 1; index <= count; ++index) {
        // The library counts from 1 and the vector from 0, so index 1 fills slot 0.
        Barcode& barcode = barcodes[index - 1];
        barcode.type = mtGetBarStringType(handle_, index);
        barcode.value = mtGetBarString(handle_, index);
        // The page is the return value, while the four edges are written through the pointers.
        barcode.page = mtGetBarStringPos(handle_, index, &barcode.left, &barcode.top, &barcode.right, &barcode.bottom);
        barcode.direction = mtGetBarStringDirection(handle_, index);
        barcode.hits = mtGetBarCodeConfidence(handle_, index);
        barcode.quality = mtGetBarStringQualityScore(handle_, index);
    }
    return barcodes;
}

std::string Session::raw_value(int index) const {
    // With no buffer the call only tells the size; the second call then fills a string of exactly
    // that many bytes.
    const int size = mtGetRawBarString(handle_, index, nullptr, 0);
    if (size < 0) throw std::runtime_error("no raw value at index " + std::to_string(index));
    std::string bytes(size, '\0');
    mtGetRawBarString(handle_, index, bytes.data(), size);
    return bytes;
}

}  // namespace vemrak::test
