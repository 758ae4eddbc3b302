// PDF documents for tests, written by hand so that they owe nothing to the library that reads them.
#pragma once

#include <string>
#include <vector>

#include "tests/support/image.h"

namespace vemrak::test {

// The pages are their image's size in points, so 72 dots per inch render them pixel for pixel.
struct PdfPage {
    Image image;
    std::string colourSpace = "/DeviceGray";  // of one component
    int bitsPerPixel = 8;                     // or 1, where a set bit is a dark pixel of `image`
    std::string drawing;                      // operators that follow the image
    std::string entries;                      // further entries of the page's dictionary
};

std::string pdf_document(const std::vector<PdfPage>& pages);

}  // namespace vemrak::test
