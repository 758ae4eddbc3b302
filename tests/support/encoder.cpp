// The only file that knows libzint.
#include <zint.h>

#include <memory>
#include <stdexcept>

#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

using Encoded = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// Statuses below ZINT_ERROR are warnings and pass. From it on, the text that libzint left in the
// symbol goes into the exception.
void check(const Encoded& encoded, int status) {
    if (status >= ZINT_ERROR) throw std::invalid_argument(std::string("libzint: ") + encoded->errtxt);
}

Encoded run_encoder(const Symbol& symbol) {
    Encoded encoded(ZBarcode_Create(), ZBarcode_Delete);
    encoded->symbology = static_cast<int>(symbol.symbology);
    encoded->option_1 = symbol.option1;
    encoded->option_2 = symbol.option2;
    encoded->option_3 = symbol.option3;
    encoded->input_mode = symbol.input == Input::kGs1    ? GS1_MODE
                          : symbol.input == Input::kUtf8 ? UNICODE_MODE
                                                         : DATA_MODE;
    encoded->eci = symbol.eci;
    encoded->structapp.index = symbol.structuredAppend.index;
    encoded->structapp.count = symbol.structuredAppend.count;
    // copy adds no terminator and cuts longer text, so the last byte of each field stays as
    // ZBarcode_Create set it.
    symbol.structuredAppend.id.copy(encoded->structapp.id, sizeof encoded->structapp.id - 1);
    symbol.primary.copy(encoded->primary, sizeof encoded->primary - 1);
    encoded->height = static_cast<float>(symbol.heightModules);
    encoded->show_hrt = 0;
    // Margins are left out so that the grid of encode starts at the first module; draw adds its
    // own.
    encoded->output_options = BARCODE_NO_QUIET_ZONES | COMPLIANT_HEIGHT;
    if (symbol.readerInitialisation) encoded->output_options |= READER_INIT;

    const auto* data = reinterpret_cast<const unsigned char*>(symbol.data.data());
    check(encoded, ZBarcode_Encode(encoded.get(), data, static_cast<int>(symbol.data.size())));
    return encoded;
}

}  // namespace

Image draw(const Symbol& symbol) {
    const Encoded encoded = run_encoder(symbol);
    // libzint draws a module 2 pixels wide at scale 1, so 3 pixels a module need a scale of 1.5.
    encoded->scale = static_cast<float>(symbol.modulePixels) / 2;
    // The bitmap then holds one character a pixel, '1' for ink, instead of three colour bytes; the
    // loop below counts on it.
    encoded->output_options |= OUT_BUFFER_INTERMEDIATE;
    if (symbol.dotDiameter > 0) {
        encoded->output_options |= BARCODE_DOTTY_MODE;
        encoded->dot_size = static_cast<float>(symbol.dotDiameter);
    }
    check(encoded, ZBarcode_Buffer(encoded.get(), 0));

    Image image(encoded->bitmap_width, encoded->bitmap_height);
    const unsigned char* pixel = encoded->bitmap;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.at(x, y) = *pixel++ == '1' ? kBlack : kWhite;
    }
    // 4 quiet modules of 3 pixels each give a margin of 12 pixels on all four sides.
    return image.padded(symbol.quietModules * symbol.modulePixels);
}

ModuleGrid encode(const Symbol& symbol) {
    const Encoded encoded = run_encoder(symbol);
    ModuleGrid grid(encoded->rows, std::string(encoded->width, '.'));
    for (int row = 0; row < encoded->rows; ++row) {
        for (int column = 0; column < encoded->width; ++column) {
            // Eight modules share a byte, lowest bit first: column 10 is bit 2 of byte 1.
            if (encoded->encoded_data[row][column / 8] >> column % 8 & 1) grid[row][column] = '#';
        }
    }
    return grid;
}

}  // namespace vemrak::test
