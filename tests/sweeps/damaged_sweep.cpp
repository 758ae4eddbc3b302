// Damaged multi-page TIFF files, too many for the test suite: 1 to 12 labelled pages (a few of them blank), of Group 4,
// LZW and tiled LZW, with one kind of damage each: none, a link to the next page that leads past the end or back to an
// earlier page, the file cut short anywhere, or LZW pages whose strips do not decode, wholly or in part, with or
// without a broken link. Each file is scanned from memory and from its path, on one and on four threads, counted, and
// split at every label. The sweep counts, per kind of damage, the pages drawn, the labels read, and the failures of
// what must hold: no value that is not the label of its page; a lost label only beside the warning or an error; a sound
// file without either; one result on one thread and on four; the pages that the count names all in the split files,
// which are written without an error of their own. From the root of a tree built with the tests:
//
//     cmake --build build --target damaged_sweep && build/damaged_sweep
//
// Options: --documents N (of each kind of damage: 400), --seed N (1), --show (print each failure).
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"
#include "tests/support/session.h"
#include "tests/sweeps/sweep.h"

namespace vemrak::test {
namespace {

enum class Damage { kNone, kLinkPastEnd, kLinkBack, kCutShort, kLostStrips, kLostStripsAndLink };
constexpr Damage kDamages[] = {Damage::kNone,     Damage::kLinkPastEnd, Damage::kLinkBack,
                               Damage::kCutShort, Damage::kLostStrips,  Damage::kLostStripsAndLink};
constexpr const char* kDamageNames[] = {"none",      "link past end", "link back",
                                        "cut short", "lost strips",   "lost strips, link past end"};

struct Options {
    int documents = 400;
    unsigned seed = 1;
    bool show = false;
};

struct Tally {
    int documents = 0, pages = 0, labels = 0, read = 0, warned = 0;
    int wrong = 0, silentLoss = 0, falseAlarm = 0, threadsDiffer = 0, splitLoss = 0;
};

struct Document {
    std::string bytes;
    Texts labels;  // of each page, "" for a blank one
    bool damaged = false;
};

Document draw_document(std::mt19937& random, Damage damage, int number) {
    Document document;
    const int pageCount = std::uniform_int_distribution(1, 12)(random);
    const int kind = std::uniform_int_distribution(0, 2)(random);
    std::vector<TiffPage> pages;
    for (int page = 0; page < pageCount; ++page) {
        const bool blank = std::uniform_int_distribution(0, 5)(random) == 0;
        document.labels.push_back(blank ? "" : "D" + std::to_string(number) + "P" + std::to_string(page + 1));
        TiffPage tiffPage{blank ? blank_page() : labelled_page(document.labels.back())};
        tiffPage.compression = kind == 0 ? TiffCompression::kGroup4 : TiffCompression::kLzw;
        tiffPage.tiled = kind == 2;
        pages.push_back(tiffPage);
    }
    const int victim = std::uniform_int_distribution(0, pageCount - 1)(random);
    if (damage == Damage::kLostStrips || damage == Damage::kLostStripsAndLink) {
        for (TiffPage& page : pages) {
            if (&page != &pages[victim] && std::uniform_int_distribution(0, 3)(random) != 0) continue;
            page.firstLostRow = std::uniform_int_distribution(0, 1)(random) * 100;
            page.tiled = false;  // strips are what can be lost
            // Lost Group 4 data is all ones, which decodes as white rows without an error.
            page.compression = TiffCompression::kLzw;
        }
    }
    document.bytes = tiff_bytes(pages);
    const std::vector<uint32_t> directories = tiff_directories(document.bytes);
    switch (damage) {
        case Damage::kLinkPastEnd:
        case Damage::kLostStripsAndLink:
            if (pageCount > 1) relink_tiff_page(document.bytes, victim, document.bytes.size() + 64);
            break;
        case Damage::kLinkBack:
            if (pageCount > 1)
                relink_tiff_page(document.bytes, victim, directories[std::uniform_int_distribution(0, victim)(random)]);
            break;
        case Damage::kCutShort:
            document.bytes.resize(std::uniform_int_distribution<size_t>(16, document.bytes.size() - 1)(random));
            break;
        default:
            break;
    }
    document.damaged = damage != Damage::kNone;
    return document;
}

int count_pages_of_files(const TemporaryFolder& folder) {
    int pages = 0;
    for (const std::string& name : folder.names())
        pages += static_cast<int>(tiff_directories(read_file(folder.file(name))).size());
    return pages;
}

void sweep_document(const Document& document, Tally& tally, const Options& options, const std::string& name) {
    const auto fail = [&](int& count, const std::string& what) {
        ++count;
        if (options.show) std::printf("%s: %s\n", name.c_str(), what.c_str());
    };
    ++tally.documents;
    tally.pages += static_cast<int>(document.labels.size());
    Texts expected;
    for (size_t page = 0; page < document.labels.size(); ++page) {
        if (!document.labels[page].empty()) expected.push_back(std::to_string(page + 1) + ':' + document.labels[page]);
    }
    tally.labels += static_cast<int>(expected.size());

    Session alone("<MaxThreads>1</>"), threaded("<MaxThreads>4</>");
    const int count = scan_bytes(alone, document.bytes);
    const Texts found = count < 0 ? Texts{} : paged_values(alone.results(count));
    const int warning = mtGetLastWarning(alone.handle()), error = mtGetLastError(alone.handle());
    const int threadedCount = scan_bytes(threaded, document.bytes);
    if (threadedCount != count || (count >= 0 && paged_values(threaded.results(threadedCount)) != found) ||
        mtGetLastWarning(threaded.handle()) != warning) {
        fail(tally.threadsDiffer, "four threads differ");
    }

    int read = 0;
    for (const std::string& value : found) {
        if (std::find(expected.begin(), expected.end(), value) == expected.end())
            fail(tally.wrong, "read " + value);
        else
            ++read;
    }
    tally.read += read;
    const bool told = warning == VEMRAK_WARNING_DAMAGED_DOCUMENT || count < 0;
    tally.warned += told;
    if (read < std::ssize(expected) && !told) fail(tally.silentLoss, "lost labels without a word");
    if (!document.damaged && (warning != 0 || error != 0))
        fail(tally.falseAlarm, "a sound file said " + std::to_string(error));

    const TemporaryFolder folder;
    const std::string path = folder.file("document.tif");
    write_file(path, document.bytes);
    const int pageCount = vkGetTIFPageCount(path.c_str());
    const TemporaryFolder split;
    Session splitter("<TifSplitPath>" + split.file("%d.tif") + "</>");
    const int splitCount = mtScanBarCode(splitter.handle(), path.c_str());
    if (splitCount != count) fail(tally.threadsDiffer, "a file scan differs from a memory scan");
    const int splitError = mtGetLastError(splitter.handle());
    if (splitCount >= 0 && (count_pages_of_files(split) != pageCount || (splitError != 0 && splitError != warning))) {
        fail(tally.splitLoss, "split " + std::to_string(count_pages_of_files(split)) + " of " +
                                  std::to_string(pageCount) + " pages, error " +
                                  std::to_string(mtGetLastError(splitter.handle())));
    }
}

Options parse(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    while (const auto option = arguments.next()) {
        if (*option == "--documents") {
            options.documents = std::stoi(arguments.value());
        } else if (*option == "--seed") {
            options.seed = static_cast<unsigned>(std::stoul(arguments.value()));
        } else if (*option == "--show") {
            options.show = true;
        } else {
            arguments.refuse();
        }
    }
    return options;
}

int run(const Options& options) {
    std::mt19937 random(options.seed);
    std::printf("%-27s %9s %6s %7s %6s %7s %6s %6s %7s %8s %6s\n", "damage", "documents", "pages", "labels", "read",
                "warned", "wrong", "silent", "alarms", "threads", "split");
    int failures = 0;
    for (const Damage damage : kDamages) {
        Tally tally;
        for (int number = 0; number < options.documents; ++number) {
            const Document document = draw_document(random, damage, number);
            sweep_document(document, tally, options,
                           std::string(kDamageNames[static_cast<int>(damage)]) + " #" + std::to_string(number));
        }
        std::printf("%-27s %9d %6d %7d %6d %7d %6d %6d %7d %8d %6d\n", kDamageNames[static_cast<int>(damage)],
                    tally.documents, tally.pages, tally.labels, tally.read, tally.warned, tally.wrong, tally.silentLoss,
                    tally.falseAlarm, tally.threadsDiffer, tally.splitLoss);
        failures += tally.wrong + tally.silentLoss + tally.falseAlarm + tally.threadsDiffer + tally.splitLoss;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vemrak::test

int main(int argc, char** argv) {
    using namespace vemrak::test;
    return sweep_main("damaged_sweep", [&] { return run(parse(argc, argv)); });
}
