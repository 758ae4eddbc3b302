// What job_results_test.py needs of the library's side, with the test's own table of cases kept in the script:
//
//   job_files draw PATH VALUE...   writes a document with a labelled page for each value ("" a blank page), in the
//                                  format that the path's extension names; only TIFF holds more than one page
//   job_files run JOB RESULTS      runs a batch job on a new session, quietly
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"

using namespace vemrak::test;

namespace {

Image page_of(const std::string& value) {
    return value.empty() ? blank_page() : labelled_page(value);
}

void draw_document(const std::string& path, const std::vector<std::string>& values) {
    std::vector<Image> pages;
    for (const std::string& value : values) pages.push_back(page_of(value));
    const std::string_view extension = std::string_view(path).substr(path.rfind('.') + 1);
    if (extension == "tif" || extension == "tiff") return write_tiff(path, pages);
    if (pages.size() != 1) throw std::invalid_argument("only a TIFF file holds several pages");
    const Image& page = pages.front();
    if (extension == "jpg" || extension == "jpeg") return write_file(path, jpeg_bytes(page));
    if (extension == "png") return write_file(path, png_bytes(page));
    if (extension == "bmp") return write_file(path, bmp_bytes(page));
    if (extension == "gif") return write_file(path, gif_bytes(page));
    throw std::invalid_argument("no format is called " + std::string(extension));
}

int run_job(const char* job, const char* results) {
    const VemrakSession session = mtCreateBarcodeInstance();
    const int ran = mtProcessXML(session, job, results, /*quiet=*/1);
    mtDestroyBarcodeInstance(session);
    return ran == 1 ? 0 : 1;
}

}  // namespace

int main(int count, char** arguments) try {
    if (count == 4 && std::strcmp(arguments[1], "run") == 0) return run_job(arguments[2], arguments[3]);
    if (count >= 4 && std::strcmp(arguments[1], "draw") == 0) {
        draw_document(arguments[2], std::vector<std::string>(arguments + 3, arguments + count));
        return 0;
    }
    std::fputs("usage: job_files draw PATH VALUE... | job_files run JOB RESULTS\n", stderr);
    return 2;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "job_files: %s\n", failure.what());
    return 1;
}
