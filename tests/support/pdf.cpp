/*
 * Assembles a PDF in memory as a list of object bodies, then joins them with a table of their byte
 * offsets. Each page adds three bodies in a fixed order (page, contents, image), and an object's
 * number follows from its place in the list. Offsets and lengths are taken from the finished
 * strings, so they follow a change to a body.
 */
#include "tests/support/pdf.h"

#include <iomanip>
#include <sstream>

namespace vemrak::test {
namespace {

template <typename... Parts>
std::string text(const Parts&... parts) {
    std::ostringstream stream;
    (stream << ... << parts);
    return stream.str();
}

std::string stream_object(const std::string& entries, const std::string& data) {
    // The length counts the data alone, without the line break before endstream.
    return text("<<", entries, "/Length ", data.size(), ">>\nstream\n", data, "\nendstream");
}

std::string image_object(const PdfPage& page) {
    const PackedRows rows = page.image.packed(static_cast<Depth>(page.bitsPerPixel), RowOrder::kTopDown);
    std::string samples;
    // PDF rows end at a whole byte, so the padding to four is dropped: 451 pixels at one bit keep
    // 57 of 60 bytes.
    for (auto row = rows.bytes.begin(); row != rows.bytes.end(); row += rows.bytesPerRow) {
        samples.append(row, row + (rows.width * page.bitsPerPixel + 7) / 8);
    }
    return stream_object(text("/Subtype/Image/Width ", rows.width, "/Height ", rows.height, "/ColorSpace",
                              page.colourSpace, "/BitsPerComponent ", page.bitsPerPixel),
                         samples);
}

// Object 1 is the catalogue.
std::string file_of(const std::vector<std::string>& objects) {
    std::string file = "%PDF-1.4\n";
    std::string offsets = "0000000000 65535 f \n";
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended; the first offset is 9, the header's length. Ten
        // digits keep each entry at the 20 bytes that the format demands.
        offsets += text(std::setfill('0'), std::setw(10), file.size(), " 00000 n \n");
        file += text(i + 1, " 0 obj\n", objects[i], "\nendobj\n");
    }
    // One more than the objects, for the free entry 0.
    const size_t count = objects.size() + 1;
    return file + text("xref\n0 ", count, "\n", offsets, "trailer\n<</Size ", count, "/Root 1 0 R>>\nstartxref\n",
                       file.size(), "\n%%EOF\n");
}

}  // namespace

std::string pdf_document(const std::vector<PdfPage>& pages) {
    std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>", ""};
    std::string kids;
    for (const PdfPage& page : pages) {
        const int width = page.image.width(), height = page.image.height();
        // Pages become objects 3, 6, 9 and so on.
        const size_t number = objects.size() + 1;
        kids += text(number, " 0 R ");
        objects.push_back(text("<</Type/Page/Parent 2 0 R/MediaBox[0 0 ", width, " ", height, "]/Contents ", number + 1,
                               " 0 R/Resources<</XObject<</Picture ", number + 2, " 0 R>>>>", page.entries, ">>"));
        objects.push_back(
            stream_object("", text("q ", width, " 0 0 ", height, " 0 0 cm /Picture Do Q ", page.drawing)));
        objects.push_back(image_object(page));
    }
    // The slot was reserved at the start, since the kids are known only now.
    objects[1] = text("<</Type/Pages/Count ", pages.size(), "/Kids[", kids, "]>>");
    return file_of(objects);
}

}  // namespace vemrak::test
