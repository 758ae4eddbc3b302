// Writes the documents that windows_test scans into the current folder.
#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/pdf.h"
#include "tests/support/symbols.h"
#include "tests/windows/fixtures.h"

using namespace vemrak::test;
using namespace vemrak::windows_test;

namespace {

// The 40 pixels of padding leave a blank border round the symbol, which a reader needs to find
// where the bars begin and end.
Image label(const char* value) {
    return draw({.data = value}).padded(40);
}

// Every page starts as a blank 400 by 300 image. kDocumentPages counts from 1, hence the
// subtraction: pages 1 and 4 land at indexes 0 and 3.
std::vector<Image> document_pages() {
    std::vector<Image> pages(kDocumentPageCount, Image(400, 300));
    for (int i = 0; i < 2; ++i) pages[kDocumentPages[i] - 1] = label(kDocumentValues[i]);
    return pages;
}

}  // namespace

int main() {
    // Each encoder is paired with an entry of kFormats by index, so reordering that table would
    // put, say, JPEG bytes under a .png name.
    write_tiff(kFormats[0].file, {label(kFormats[0].value)});
    write_file(kFormats[1].file, jpeg_bytes(label(kFormats[1].value)));
    write_file(kFormats[2].file, png_bytes(label(kFormats[2].value)));
    write_file(kFormats[3].file, bmp_bytes(label(kFormats[3].value)));
    write_file(kFormats[4].file, gif_bytes(label(kFormats[4].value)));

    write_tiff(kDocumentTiff, document_pages());
    write_file(kDocumentPdf, pdf_document({{Image(300, 200)}, {label(kPdfValue)}, {Image(300, 200)}}));
    write_tiff(kUnicodeFile, {label(kUnicodeValue)});
}
