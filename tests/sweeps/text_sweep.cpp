// Pages of text, tables of figures and forms without any barcode, in the fonts that the system's font packages install,
// at 200 and 300 dpi, bilevel and grey, straight and skewed, sharp and blurred. Each page is scanned through the
// exported functions with the defaults, and with every reader on but Patch codes and short Code 128, and anything
// reported is a false report. The sweep prints, for each of the two, how many pages reported something and the reports
// by type. From the root of a tree built with the tests:
//
//     cmake --build build --target text_sweep && build/text_sweep
//
// Options: --pages N (2000), --seed N (1), --threads N (all processors), --show (print each report with its page),
// --case N (scan only page N, as --show numbers it) with --trace FILE (the trace of its scan with every reader on) or
// --keep FOLDER (a PNG of the page to look at).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/session.h"
#include "tests/support/text_pages.h"
#include "tests/sweeps/sweep.h"

namespace vemrak::test {
namespace {

struct Reading {
    const char* name;
    const char* settings;
};

constexpr Reading kReadings[] = {
    {"defaults", ""},
    {"every reader", kEveryReaderButPatchAndShortCode128},
};

struct Options {
    int pages = 2000;
    uint32_t seed = 1;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool show = false;
    std::optional<int> only;
    std::string trace, keep;
};

Options options_of(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    while (const auto option = arguments.next()) {
        if (option == "--pages")
            options.pages = std::atoi(arguments.value());
        else if (option == "--seed")
            options.seed = static_cast<uint32_t>(std::strtoul(arguments.value(), nullptr, 10));
        else if (option == "--threads")
            options.threads = std::atoi(arguments.value());
        else if (option == "--show")
            options.show = true;
        else if (option == "--case")
            options.only = std::atoi(arguments.value());
        else if (option == "--trace")
            options.trace = arguments.value();
        else if (option == "--keep")
            options.keep = arguments.value();
        else
            arguments.refuse();
    }
    return options;
}

struct Tally {
    std::mutex lock;
    std::array<int, std::size(kReadings)> pagesWithReports{};
    std::array<std::map<std::string, int>, std::size(kReadings)> reportsByType;
};

void scan_page(const Options& options, int index, Tally& tally) {
    const TextPage page = draw_text_page(options.seed, index);
    if (!options.keep.empty())
        write_file(options.keep + "/text-" + std::to_string(index) + ".png", png_bytes(page.image));
    for (size_t r = 0; r < std::size(kReadings); ++r) {
        const bool traced = !options.trace.empty() && r + 1 == std::size(kReadings);
        Session session(std::string("<MaxThreads>1</>") + kReadings[r].settings +
                        (traced ? "<Debug>" + options.trace + "</>" : ""));
        const Barcodes found = session.scan(page.image, page.depth);
        if (found.empty()) continue;
        const std::lock_guard lock(tally.lock);
        ++tally.pagesWithReports[r];
        for (const Barcode& barcode : found) {
            ++tally.reportsByType[r][barcode.type];
            if (options.show)
                std::printf("case %d, %s: %s \"%s\" at %d,%d-%d,%d (%s)\n", index, kReadings[r].name,
                            barcode.type.c_str(), barcode.value.c_str(), barcode.left, barcode.top, barcode.right,
                            barcode.bottom, page.description.c_str());
        }
    }
}

int sweep(const Options& options) {
    Tally tally;
    std::atomic<int> next = options.only.value_or(0);
    const int end = options.only ? *options.only + 1 : options.pages;
    run_on_threads(options.only ? 1 : options.threads, [&] {
        for (int index = next++; index < end; index = next++) scan_page(options, index, tally);
    });
    int falseReports = 0;
    std::printf("%d pages of text, seed %u\n", end - options.only.value_or(0), options.seed);
    for (size_t r = 0; r < std::size(kReadings); ++r) {
        std::printf("%-13s %4d pages with reports:", kReadings[r].name, tally.pagesWithReports[r]);
        for (const auto& [type, count] : tally.reportsByType[r]) {
            std::printf(" %s %d", type.c_str(), count);
            falseReports += count;
        }
        std::printf("\n");
    }
    return falseReports == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vemrak::test

int main(int argc, char** argv) {
    using namespace vemrak::test;
    return sweep_main("text_sweep", [&] { return sweep(options_of(argc, argv)); });
}
