// Splits random documents and checks what no split may do: lose a page, write one twice, replace a file that it has
// written, or fail to say that a page could not be read or written.
//
// VEMRAK_SPLIT_DOCUMENTS sets how many documents, and VEMRAK_SPLIT_SEED the seed; each failure names its document.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

// A page is known in every file by its width, at 72 dots per inch.
constexpr int kFirstWidth = 300, kWidthStep = 4, kHeight = 150, kMaxPages = 30;
constexpr int kQuickDocuments = 40;
constexpr const char* kValues[] = {"AAAA", "BBBB", "CCCC"};
constexpr const char* kKinds[] = {".tif", ".pdf"};
constexpr int kFixedInterval = 256;
constexpr int kModes[] = {0, 1, 2, 3, 4, kFixedInterval + 1, kFixedInterval + 3, kFixedInterval + 7};
// With and without the number and the value; the last names every document alike.
constexpr const char* kTemplates[] = {"%d_%s", "%s", "%s_%s", "doc%02d", "page", "%d", "same%%"};

int setting_from_environment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

struct Document {
    std::string kind, targetKind, pattern;
    int mode = 0, threads = 1;
    bool valuesFromSettings = false;  // TifSplitValues in place of barcodes
    std::vector<std::string> values;  // of each page, "" for none
    std::vector<bool> damaged;        // pages whose pixels cannot be decoded
};

std::string describe(const Document& document) {
    std::ostringstream text;
    text << document.kind << " to " << document.targetKind << ", mode " << document.mode << ", \"" << document.pattern
         << "\", " << document.threads << " threads"
         << (document.valuesFromSettings ? ", values from the settings" : "") << ", pages";
    for (size_t page = 0; page < document.values.size(); ++page) {
        text << ' ' << (document.values[page].empty() ? "-" : document.values[page].substr(0, 1))
             << (document.damaged[page] ? "!" : "");
    }
    return text.str();
}

Document random_document(std::mt19937& random) {
    const auto pick = [&](size_t count) { return random() % count; };
    const auto one_of = [&](const auto& choices) { return choices[pick(std::size(choices))]; };
    Document document{.kind = one_of(kKinds),
                      .targetKind = one_of(kKinds),
                      .pattern = one_of(kTemplates),
                      .mode = one_of(kModes),
                      .threads = pick(2) ? 4 : 1};
    // The page loop gives a page its value from TifSplitValues in the splits at barcodes only.
    document.valuesFromSettings = document.kind == ".tif" && document.mode < kFixedInterval && pick(4) == 0;
    const size_t pages = 1 + pick(kMaxPages);
    for (size_t page = 0; page < pages; ++page) {
        document.values.push_back(pick(5) < 2 ? "" : one_of(kValues));
        // Only the pixels of a TIFF page can be damaged and leave the file readable.
        document.damaged.push_back(document.kind == ".tif" && !document.valuesFromSettings && pick(12) == 0);
    }
    return document;
}

const Image& symbol_of(const std::string& value) {
    static std::map<std::string, Image> drawn;
    auto [place, isNew] = drawn.try_emplace(value);
    if (isNew) place->second = draw({.data = value, .heightModules = 20});
    return place->second;
}

std::vector<Image> draw_pages(const Document& document) {
    std::vector<Image> pages;
    for (size_t page = 0; page < document.values.size(); ++page) {
        Image image(kFirstWidth + kWidthStep * static_cast<int>(page), kHeight);
        const std::string& value = document.values[page];
        if (!value.empty() && !document.valuesFromSettings) image.paste(symbol_of(value), 10, 10);
        pages.push_back(image);
    }
    return pages;
}

// Every strip of the damaged pages is overwritten, so that the directories stay and the pixels cannot be decoded.
void damage_pages(const std::string& path, const std::vector<bool>& damaged) {
    std::string file = read_file(path);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    for (tdir_t page = 0; page < damaged.size(); ++page) {
        if (!damaged[page] || !TIFFSetDirectory(tiff, page)) continue;
        for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
            std::fill_n(&file[TIFFGetStrileOffset(tiff, strip)], TIFFGetStrileByteCount(tiff, strip), '\0');
        }
    }
    TIFFClose(tiff);
    write_file(path, file);
}

void write_source(const Document& document, const std::string& path) {
    const std::vector<Image> pages = draw_pages(document);
    if (document.kind == ".pdf") {
        std::vector<PdfPage> pdfPages;
        for (const Image& image : pages) pdfPages.push_back({image});
        write_file(path, pdf_document(pdfPages));
        return;
    }
    write_tiff(path, pages, Depth::kBlackAndWhite, 72);
    damage_pages(path, document.damaged);
}

std::string split_values_of(const Document& document) {
    std::string text;
    for (size_t page = 0; page < document.values.size(); ++page) {
        if (document.values[page].empty()) continue;
        text += (text.empty() ? "" : ",") + std::to_string(page + 1) + '=' + document.values[page];
    }
    return text;
}

int page_of_width(int width) {
    return (width - kFirstWidth) / kWidthStep;
}

std::vector<int> pages_of_tiff(const std::string& path) {
    std::vector<int> pages;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff) return pages;
    do {
        uint32_t width = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        pages.push_back(page_of_width(static_cast<int>(width)));
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return pages;
}

// Through the library's own PDF back-end: rendered at 72 dots per inch, a page is as wide in pixels as in points.
std::vector<int> pages_of_pdf(VemrakSession session, const std::string& path) {
    std::vector<int> pages;
    int count = 0;
    if (VemrakBitmapHandle first = mtLoadPDFImageH(session, path.c_str(), 1, &count, nullptr)) vkLibBarCodeFree(first);
    for (int page = 1; page <= count; ++page) {
        VemrakBitmap* bitmap = mtLoadPDFImage(session, path.c_str(), static_cast<int16_t>(page), nullptr, nullptr);
        pages.push_back(bitmap ? page_of_width(bitmap->bmWidth) : -1);
        if (!bitmap) continue;
        vkLibBarCodeFree(bitmap->bmBits);
        vkLibBarCodeFree(bitmap);
    }
    return pages;
}

// The pages that the split must write: mode 2 drops its separators, and mode 3 keeps nothing else.
std::set<int> pages_to_write(const Document& document, const std::set<int>& barcodePages) {
    std::set<int> pages;
    for (int page = 0; page < static_cast<int>(document.values.size()); ++page) {
        const bool isBarcodePage = barcodePages.contains(page);
        if ((document.mode == 2 && isBarcodePage) || (document.mode == 3 && !isBarcodePage)) continue;
        pages.insert(page);
    }
    return pages;
}

// The results that the scan must give: every value, on its page, unless that page is damaged.
std::multiset<std::string> expected_results(const Document& document) {
    std::multiset<std::string> results;
    for (size_t page = 0; page < document.values.size(); ++page) {
        if (!document.values[page].empty() && !document.damaged[page]) {
            results.insert(std::to_string(page + 1) + ':' + document.values[page]);
        }
    }
    return results;
}

// Each page lands in one file at the most, and a file holds a run of pages that lacks none that could be read.
std::map<int, std::string> file_of_each_page(const Document& document, VemrakSession handle,
                                             const TemporaryFolder& targets, bool said) {
    std::map<int, std::string> fileOfPage;
    for (const std::string& name : targets.names()) {
        const std::string path = targets.file(name);
        const std::vector<int> pages = document.targetKind == ".pdf" ? pages_of_pdf(handle, path) : pages_of_tiff(path);
        EXPECT_FALSE(pages.empty()) << name;
        for (size_t i = 0; i < pages.size(); ++i) {
            const auto [place, isNew] = fileOfPage.try_emplace(pages[i], name);
            EXPECT_TRUE(isNew) << "page " << pages[i] << " is in " << place->second << " and in " << name;
            // A page is left out of its run only when it could not be read, and that has been said.
            for (int gap = i ? pages[i - 1] + 1 : pages[i]; gap < pages[i]; ++gap) {
                EXPECT_TRUE(document.damaged.at(gap) && said) << name << " lacks page " << gap;
            }
            if (i > 0) {
                EXPECT_LT(pages[i - 1], pages[i]) << name;
            }
        }
    }
    return fileOfPage;
}

void check_split(const Document& document) {
    SCOPED_TRACE(describe(document));
    const TemporaryFolder sources, targets;
    const std::string source = sources.file("source" + document.kind);
    write_source(document, source);

    Session session("<PdfDpi>72</><MaxThreads>" + std::to_string(document.threads) + "</><TifSplitMode>" +
                    std::to_string(document.mode) + "</><TifSplitPath>" +
                    targets.file(document.pattern + document.targetKind) + "</>");
    if (document.valuesFromSettings) mtSetTifSplitValues(session.handle(), split_values_of(document).c_str());
    const VemrakSession handle = session.handle();
    const int count = mtScanBarCode(handle, source.c_str());
    const bool anyDamaged = std::ranges::find(document.damaged, true) != document.damaged.end();
    if (count < 0) {
        // A document whose pages hold no barcode but for those that do not decode fails as a whole, and says why.
        EXPECT_TRUE(anyDamaged && mtGetLastError(handle) != 0) << "error " << mtGetLastError(handle);
        return;
    }

    std::multiset<std::string> results;
    std::set<int> barcodePages;
    for (const Barcode& barcode : session.results(count)) {
        results.insert(std::to_string(barcode.page) + ':' + barcode.value);
        barcodePages.insert(barcode.page - 1);
    }
    EXPECT_EQ(results, expected_results(document));

    const bool said = mtGetLastError(handle) != 0 || mtGetLastWarning(handle) != 0;
    EXPECT_EQ(said, anyDamaged) << "error " << mtGetLastError(handle) << ", warning " << mtGetLastWarning(handle);

    const std::map<int, std::string> fileOfPage = file_of_each_page(document, handle, targets, said);
    for (const int page : pages_to_write(document, barcodePages)) {
        EXPECT_TRUE(fileOfPage.contains(page) || (document.damaged[page] && said)) << "page " << page << " is lost";
    }
    for (const auto& [page, name] : fileOfPage) {
        EXPECT_TRUE(pages_to_write(document, barcodePages).contains(page)) << "page " << page << " is in " << name;
    }
}

TEST(SplitProperties, NoPageIsLostWrittenTwiceOrLostWithoutAWord) {
    const int documents = setting_from_environment("VEMRAK_SPLIT_DOCUMENTS", kQuickDocuments);
    const int seed = setting_from_environment("VEMRAK_SPLIT_SEED", 1);
    for (int n = 0; n < documents && !testing::Test::HasFatalFailure(); ++n) {
        std::mt19937 random(static_cast<uint32_t>(seed * 100003 + n));
        SCOPED_TRACE("document " + std::to_string(n) + " of seed " + std::to_string(seed));
        check_split(random_document(random));
    }
}

}  // namespace
}  // namespace vemrak::test
