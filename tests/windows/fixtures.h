// The documents that the Windows tests scan: drawn on the build machine, read on Windows.
#pragma once

namespace vemrak::windows_test {

struct FormatFixture {
    const char* file;
    const char* value;  // of its one Code 128 symbol
};

constexpr FormatFixture kFormats[] = {
    {"code128.tif", "WIN-TIFF-1"}, {"code128.jpg", "WIN-JPEG-2"}, {"code128.png", "WIN-PNG-3"},
    {"code128.bmp", "WIN-BMP-4"},  {"code128.gif", "WIN-GIF-5"},
};

// Six pages with a barcode on the first and the fourth; the PDF has three, with one on the second.
constexpr const char* kDocumentTiff = "document.tif";
constexpr const char* kDocumentPdf = "document.pdf";
constexpr const char* kDocumentValues[] = {"PART-A", "PART-B"};
constexpr int kDocumentPages[] = {1, 4};
constexpr int kDocumentPageCount = 6;
constexpr const char* kPdfValue = "PDF-PAGE-2";

// A name outside ASCII, in UTF-8: "café 日本.tif".
constexpr const char* kUnicodeFile = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.tif";
constexpr const char* kUnicodeValue = "UNICODE-NAME";

}  // namespace vemrak::windows_test
