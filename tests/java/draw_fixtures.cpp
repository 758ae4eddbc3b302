// Writes the documents that BarcodeTest.java scans into the current folder.
#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/symbols.h"

using namespace vemrak::test;

int main() {
    write_tiff("pages.tif", {Image(300, 200), draw({.data = "JAVA-1"}).padded(30)});
    // Its link to the second page leads past the end of the file.
    std::string broken = tiff_bytes({{draw({.data = "JAVA-1"}).padded(30)}, {Image(300, 200)}});
    relink_tiff_page(broken, 0, static_cast<uint32_t>(broken.size()));
    write_file("broken.tif", broken);
    write_tiff("unicode.tif", {draw({Symbology::kDataMatrix, "caf\xC3\xA9 \xF0\x9F\x93\xA6"}).padded(30)});
    write_tiff("binary.tif", {draw({Symbology::kDataMatrix, {"\xFF\0\xE9z\xF0\x9F", 6}}).padded(30)});
}
