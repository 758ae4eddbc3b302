// Times whole scans, from the bytes of a file to the results, on letters that it draws itself. Not a test: the figures
// depend on the machine. Run it with scripts/benchmark.
//
// Each figure is also given in yardsticks: the time that zlib takes to compress a fixed MiB of letters, measured in
// the same run, so that figures from different machines compare.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/formats.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

// A4 at 200 dots per inch.
constexpr int kPageWidth = 1654, kPageHeight = 2338;
constexpr int kMargin = 160, kLineHeight = 36, kGlyphHeight = 22;

enum class Content { kLinear, kMatrix, kNothing };

// Lines of word-like blots: enough edges to give the readers the false starts of a real letter.
Image letter(uint32_t seed) {
    Image page(kPageWidth, kPageHeight);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> glyph(8, 18), wordLength(2, 9),
        lineEnd(kPageWidth * 2 / 3, kPageWidth - kMargin);
    for (int top = kMargin; top + kLineHeight < kPageHeight - kMargin; top += kLineHeight) {
        const int end = lineEnd(random);
        for (int x = kMargin; x < end;) {
            for (int letters = wordLength(random); letters > 0 && x < end; --letters) {
                const int width = glyph(random);
                page.fill(x, top + kLineHeight - kGlyphHeight, width - 3, kGlyphHeight, kBlack);
                page.fill(x + 2, top + kLineHeight - kGlyphHeight + 3, width - 7, kGlyphHeight - 6, kWhite);
                x += width;
            }
            x += 14;
        }
    }
    return page;
}

Image page_with(Content content, uint32_t seed) {
    Image page = letter(seed);
    if (content == Content::kLinear) {
        page.fill(1000, 140, 520, 180, kWhite).paste(draw({.data = "INV-" + std::to_string(seed)}), 1000, 140);
    } else if (content == Content::kMatrix) {
        page.fill(1200, 140, 300, 300, kWhite)
            .paste(draw({Symbology::kQrCode, "https://example.com/" + std::to_string(seed)}), 1200, 140);
    }
    return page;
}

// As a scanner gives it: Group 4 at one bit, or a grey JPEG with some blur and noise.
std::string page_file(Content content, Depth depth, uint32_t seed = 1) {
    const Image page = page_with(content, seed);
    if (depth == Depth::kGrey) return jpeg_bytes(page.blurred(0.7).noisy(4, seed), Depth::kGrey);
    return tiff_bytes({{.image = page, .compression = TiffCompression::kGroup4}});
}

// A document with a barcode on every third page.
std::string document_file(int pages) {
    std::vector<TiffPage> tiff;
    for (int i = 0; i < pages; ++i) {
        const Content content = i % 3 == 0 ? Content::kLinear : Content::kNothing;
        tiff.push_back(
            {.image = page_with(content, static_cast<uint32_t>(i)), .compression = TiffCompression::kGroup4});
    }
    return tiff_bytes(tiff);
}

double yardstick_seconds() {
    std::mt19937 random(1);
    std::string letters(1 << 20, 'a');
    for (char& c : letters) c = static_cast<char>('a' + random() % 16);
    std::vector<Bytef> packed(compressBound(letters.size()));
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        uLongf size = packed.size();
        const auto start = std::chrono::steady_clock::now();
        compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(letters.data()), letters.size(), 1);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Measured once, when the first scan is timed and the processor has woken up.
double yardstick() {
    static const double seconds = yardstick_seconds();
    return seconds;
}

void scan_file_bytes(benchmark::State& timer, const std::string& file, const std::string& settings, int pages) {
    Session session(settings);
    int found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : timer) {
        found = mtScanBarCodeFromString(session.handle(), file.data(), file.size());
        benchmark::DoNotOptimize(found);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (found < 0) timer.SkipWithError("the scan failed");
    const double pageSeconds = seconds / std::max<double>(1, static_cast<double>(timer.iterations()) * pages);
    timer.counters["barcodes"] = found;
    timer.counters["ms_a_page"] = 1000 * pageSeconds;
    timer.counters["yardsticks_a_page"] = pageSeconds / yardstick();
    timer.counters["yardstick_ms"] = 1000 * yardstick();
}

std::string threads(int count) {
    return count ? "<MaxThreads>" + std::to_string(count) + "</>" : "";
}

constexpr const char* kAllReaders =
    "<ReadCode93>1</><ReadDatabar>1</><ReadPDF417>1</><ReadDataMatrix>1</><ReadQRCode>1</>";

// Arguments: depth (1 or 8), content, all readers, threads (0: the default).
void BM_Page(benchmark::State& timer) {
    const auto depth = static_cast<Depth>(timer.range(0));
    const auto content = static_cast<Content>(timer.range(1));
    std::string settings = threads(static_cast<int>(timer.range(3)));
    if (timer.range(2) || content == Content::kMatrix) settings += kAllReaders;
    scan_file_bytes(timer, page_file(content, depth), settings, 1);
}

// Arguments: pages, threads.
void BM_Document(benchmark::State& timer) {
    const std::string file = document_file(static_cast<int>(timer.range(0)));
    scan_file_bytes(timer, file, threads(static_cast<int>(timer.range(1))), static_cast<int>(timer.range(0)));
}

void page_cases(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"bits", "content", "all", "threads"});
    for (const int bits : {1, 8}) {
        for (const int threadCount : {1, 0}) {
            benchmark->Args({bits, static_cast<int>(Content::kLinear), 0, threadCount});
            benchmark->Args({bits, static_cast<int>(Content::kMatrix), 1, threadCount});
            benchmark->Args({bits, static_cast<int>(Content::kNothing), 0, threadCount});
            benchmark->Args({bits, static_cast<int>(Content::kNothing), 1, threadCount});
        }
    }
}

BENCHMARK(BM_Page)->Apply(page_cases)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Document)
    ->ArgNames({"pages", "threads"})
    ->ArgsProduct({{12, 48}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace vemrak::test

BENCHMARK_MAIN();
