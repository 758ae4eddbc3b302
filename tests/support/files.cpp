/*
 * Gives tests a scratch folder on disk and reads and writes whole files, among them TIFFs made
 * from pictures. Paths travel as UTF-8 strings and become filesystem paths just before use. A TIFF
 * is written page by page: the tags first, then the packed rows, then the directory that closes
 * the page.
 */
#include "tests/support/files.h"

#include <tiffio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vemrak::test {
namespace {

namespace fs = std::filesystem;

// A u8string tells the path constructor that the bytes are UTF-8; a plain string would be read in
// the platform's narrow encoding.
fs::path from_utf8(const std::string& path) {
    return std::u8string(path.begin(), path.end());
}

std::string to_utf8(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return {text.begin(), text.end()};
}

bool write_tiff_page(TIFF* tiff, const Image& page, Depth depth, int dotsPerInch) {
    const bool bilevel = depth == Depth::kBlackAndWhite;
    const bool colour = depth == Depth::kColour;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height());
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.height());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, colour ? 3 : 1);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Image::packed sets a bit for black, so 1 has to mean black in bilevel pages.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 bilevel ? PHOTOMETRIC_MINISWHITE : (colour ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(dotsPerInch));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(dotsPerInch));

    PackedRows rows = page.packed(depth, RowOrder::kTopDown);
    for (int y = 0; y < rows.height; ++y) {
        // Rows are padded to 4 bytes, but libtiff takes just the bytes that the width needs.
        if (TIFFWriteScanline(tiff, &rows.bytes[static_cast<size_t>(y) * rows.bytesPerRow], y) < 0) return false;
    }
    return TIFFWriteDirectory(tiff) != 0;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    // create_directory returns false if the name is taken, which draws another number; other
    // failures throw.
    do {
        path_ = to_utf8(fs::temp_directory_path() / ("vemrak-test-" + std::to_string(random())));
    } while (!fs::create_directory(from_utf8(path_)));
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(from_utf8(path_), ignored);
}

std::vector<std::string> TemporaryFolder::names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(from_utf8(path_)))
        names.push_back(to_utf8(entry.path().filename()));
    std::ranges::sort(names);
    return names;
}

std::string read_file(const std::string& path) {
    std::ifstream file(from_utf8(path), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    // An empty file sets the fail bit of content, which does no harm: the result is an empty
    // string.
    content << file.rdbuf();
    return content.str();
}

void write_file(const std::string& path, std::string_view content) {
    std::ofstream file(from_utf8(path), std::ios::binary);
    // Without the flush, a failure to write buffered bytes would pass unnoticed in the destructor.
    if (!(file << content).flush()) throw std::runtime_error("cannot write " + path);
}

void write_tiff(const std::string& path, const std::vector<Image>& pages, Depth depth, int dotsPerInch) {
    const std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
    for (const Image& page : pages) {
        if (!tiff || !write_tiff_page(tiff.get(), page, depth, dotsPerInch)) {
            throw std::runtime_error("cannot write " + path);
        }
    }
}

}  // namespace vemrak::test
