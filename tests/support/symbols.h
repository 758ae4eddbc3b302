// Draws barcodes: with libzint, an encoder that shares nothing with the readers, or element by element.
#pragma once

#include <string>
#include <vector>

#include "tests/support/image.h"

namespace vemrak::test {

// The numbers are libzint's; any other of its symbologies can be had by a cast.
enum class Symbology {
    kCode25Matrix = 2,
    kCode25Interleaved = 3,
    kCode25Iata = 4,
    kCode25DataLogic = 6,
    kCode25Industrial = 7,
    kCode39 = 8,
    kCode39Extended = 9,
    kEan = 13,  // EAN-13 or EAN-8 by the length of the data; "+12" appends a supplement
    kGs1_128 = 16,
    kCodabar = 18,
    kCode128 = 20,
    kCode93 = 25,
    kDataBar = 29,
    kDataBarLimited = 30,
    kDataBarExpanded = 31,
    kUpcA = 34,
    kUpcE = 37,
    kPdf417 = 55,
    kPdf417Compact = 56,
    kQrCode = 58,
    kCode128B = 60,
    kDataMatrix = 71,
    kDataBarStacked = 79,
    kDataBarStackedOmni = 80,
    kDataBarExpandedStacked = 81,
    kMicroPdf417 = 84,
    kItf14 = 89,
    kDataBarComposite = 132,
    kDataBarLimitedComposite = 133,
    kDataBarExpandedComposite = 134,
    kDataBarStackedComposite = 137,
};

enum class Input {
    kBytes,  // encoded as they stand
    kUtf8,   // converted to the symbology's character set, or to that of `eci`
    kGs1,    // "[01]09501101530003[10]AB"
};

struct StructuredAppend {
    int index = 0;  // from 1
    int count = 0;  // 0: not part of a sequence
    std::string id;
};

struct Symbol {
    Symbology symbology = Symbology::kCode128;
    std::string data;

    // As in libzint's manual: mostly the error-correction level, the size, and a symbology's own extra.
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
    Input input = Input::kBytes;
    int eci = 0;
    StructuredAppend structuredAppend;
    std::string primary;  // the linear part of a composite
    bool readerInitialisation = false;

    int modulePixels = 3;
    int quietModules = 12;   // on all four sides
    int heightModules = 0;   // of a linear or stacked symbol; 0 is the encoder's choice
    double dotDiameter = 0;  // in modules; above 0, a matrix symbol is drawn as round dots
};

// Black on white, without human-readable text. Throws std::invalid_argument when the encoder refuses.
Image draw(const Symbol& symbol);

// One string a row, '#' for a dark module and '.' for a light one. Tests edit it to damage a symbol precisely.
using ModuleGrid = std::vector<std::string>;

ModuleGrid encode(const Symbol& symbol);
Image draw_modules(const ModuleGrid& grid, int modulePixels = 3, int quietModules = 12);

// Bars and spaces in turn, beginning with a bar; widths are in modules.
Image draw_elements(const std::vector<int>& widths, int modulePixels = 3, int heightPixels = 90, int quietModules = 12);

}  // namespace vemrak::test
