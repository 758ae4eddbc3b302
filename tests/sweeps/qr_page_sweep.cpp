// QR Codes of every version on A4 pages that went through a scanner a little turned and not quite flat on the glass.
// Each case draws one symbol at 3 to 6 pixels a module, puts it in perspective (the edge furthest from the glass up to
// 3 percent shorter), turns it by quarter turns and then by an angle, and pastes it on a page at 200 or 300 dpi; the
// scanner blurs it, adds noise, and stores the page as a Group 4 TIFF or a grey JPEG, which is scanned from memory with
// the defaults and ReadQRCode 1. It prints the misses by version and angle, from 4 pixels a module and at 3, and the
// misses by keystone, format and resolution. From the root of a tree built with the tests:
//
//     cmake --build build --target qr_page_sweep && build/qr_page_sweep
//
// Options: --cases N (of each version, angle band and module size: 1), --seed N (1), --threads N (all processors),
// --most-angle DEGREES (45), --settings XML (added to those of every scan, such as "<DeskewMode>1</>"), --show (print
// each miss and wrong value), --case N (scan only case N, as --show numbers it) with --trace FILE (the trace of its
// scan) or --keep FOLDER (its page file, and a PNG of it to look at). The status is 1 when anything was read wrong.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "readers/matrix/qr_tables.h"
#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"
#include "tests/sweeps/sweep.h"

namespace vemrak::test {
namespace {

using Random = std::mt19937;

struct PageSize {
    int dotsPerInch, width, height;
};
constexpr PageSize kPageSizes[] = {{200, 1654, 2339}, {300, 2480, 3508}};  // A4
constexpr int kMargin = 60;
constexpr int kFewestModulePixels = 3, kMostModulePixels = 6;
constexpr double kMostKeystone = 0.03;
constexpr int kQuietModules = 4;
constexpr int kCharacterLimit = 4085;  // a longer text does not fit the reader's value

// Bands of degrees, the upper bound of each.
constexpr double kAngleBands[] = {1, 2, 3, 5, 10, 20, 30, 45};
constexpr int kVersionBands[] = {6, 11, 19, 25, 32, 40};  // the last version of each
constexpr double kKeystoneBands[] = {0.01, 0.02, 0.03};

int between(Random& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

double uniform(Random& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

int band_of(double value, std::span<const double> bands) {
    const auto band = std::ranges::find_if(bands, [&](double bound) { return value <= bound; });
    return static_cast<int>(std::min(band - bands.begin(), std::ssize(bands) - 1));
}

int version_band(int version) {
    return static_cast<int>(std::ranges::find_if(kVersionBands, [&](int last) { return version <= last; }) -
                            std::begin(kVersionBands));
}

// Words of letters and digits, which the encoder may put in any of its modes, filling 60 to 95 percent of what the
// symbol holds as bytes.
std::string data_for(Random& random, int version, QrLevel level) {
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const int countBits = version <= 9 ? 8 : 16;
    const int bytes = (8 * qr_capacity(QrModel::k2, version, level).data_codewords() - 4 - countBits) / 8;
    const int length = std::clamp(static_cast<int>(bytes * uniform(random, 0.6, 0.95)), 1, kCharacterLimit);
    std::string text;
    while (std::ssize(text) < length) {
        text += std::ssize(text) % 9 == 8 ? ' ' : kLetters[random() % (random() % 4 == 0 ? 10 : kLetters.size())];
    }
    return text;
}

struct Case {
    int number = 0;
    int version = 0;
    QrLevel level = QrLevel::kL;
    int modulePixels = 0;
    double angle = 0;  // degrees, clockwise
    int quarterTurns = 0;
    double keystone = 0;
    bool jpeg = false;
    PageSize page{};
    double blur = 0, noise = 0;
    int threshold = 128;
    std::string data;
};

Case make_case(int number, int version, int angleBand, int modulePixels, uint32_t seed, double mostAngle) {
    Random random(seed * 1000003u + static_cast<uint32_t>(number));
    const double low = angleBand == 0 ? 0 : kAngleBands[angleBand - 1];
    const double angle = uniform(random, low, std::min(kAngleBands[angleBand], mostAngle));
    Case made{.number = number,
              .version = version,
              .level = static_cast<QrLevel>(random() % 4),
              .modulePixels = modulePixels,
              .angle = random() % 2 == 0 ? angle : -angle,
              .quarterTurns = between(random, 0, 3),
              .keystone = uniform(random, 0, kMostKeystone),
              .jpeg = random() % 2 == 0,
              .page = kPageSizes[random() % std::size(kPageSizes)],
              .blur = uniform(random, 0.4, 1.0),
              .noise = uniform(random, 3, 10),
              .threshold = between(random, 110, 150)};
    made.data = data_for(random, version, made.level);
    return made;
}

// The symbol as the scanner saw it: in perspective, turned, blurred and noisy, on a white ground.
Image scanned_symbol(const Case& made) {
    const Symbol symbol{.symbology = Symbology::kQrCode,
                        .data = made.data,
                        .option1 = static_cast<int>(made.level) + 1,
                        .option2 = made.version,
                        .option3 = (made.number % 8 + 1) << 8,
                        .modulePixels = made.modulePixels,
                        .quietModules = kQuietModules};
    return draw(symbol)
        .keystoned(made.keystone)
        .turned(made.quarterTurns)
        .rotated(made.angle)
        .faded(30, 240)
        .blurred(made.blur)
        .noisy(made.noise, made.number);
}

// The bytes of the page file. The page is paper grey but for the symbol, which lies wherever it fits.
std::string page_file(const Case& made, const Image& symbol, Image* picture) {
    Image page(made.page.width, made.page.height, 240);
    Random random(made.number);
    const int left = between(random, kMargin, std::max(kMargin, made.page.width - kMargin - symbol.width()));
    const int top = between(random, kMargin, std::max(kMargin, made.page.height - kMargin - symbol.height()));
    page.paste(symbol, left, top);
    if (!made.jpeg) page = page.thresholded(static_cast<uint8_t>(made.threshold));
    if (picture) *picture = page;
    if (made.jpeg) return jpeg_bytes(page, Depth::kGrey);
    const auto dpi = static_cast<float>(made.page.dotsPerInch);
    return tiff_bytes(
        {{.image = page, .compression = TiffCompression::kGroup4, .xResolution = dpi, .yResolution = dpi}});
}

std::string describe(const Case& made) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "case %d: version %d-%c, %d pixels a module, %.2f degrees, %d quarter turns, keystone %.1f%%, %s at "
                  "%d dpi, %zu characters",
                  made.number, made.version, "LMQH"[static_cast<int>(made.level)], made.modulePixels, made.angle,
                  made.quarterTurns, 100 * made.keystone, made.jpeg ? "jpeg" : "group 4", made.page.dotsPerInch,
                  made.data.size());
    return text;
}

enum class Outcome { kRead, kMissed, kWrong };

struct Options {
    int cases = 1;
    uint32_t seed = 1;
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    double mostAngle = 45;
    bool show = false;
    int onlyCase = -1;
    std::string trace;
    std::string keep;
    std::string extra;  // settings added to every scan's
};

Outcome scan_case(const Case& made, const Options& options, std::mutex& printing) {
    Image picture;
    const std::string file = page_file(made, scanned_symbol(made), options.keep.empty() ? nullptr : &picture);
    if (!options.keep.empty()) {
        const std::string path = options.keep + "/case-" + std::to_string(made.number);
        write_file(path + (made.jpeg ? ".jpg" : ".tif"), file);
        write_file(path + ".png", png_bytes(picture));
    }
    std::string settings = "<ReadQRCode>1</><MaxThreads>1</>" + options.extra;
    if (!options.trace.empty()) settings += "<Debug>" + options.trace + "</>";
    Session session(settings);
    std::string note;
    Outcome outcome = Outcome::kMissed;
    try {
        const Barcodes found = session.results(mtScanBarCodeFromString(session.handle(), file.data(), file.size()));
        for (const Barcode& barcode : found) {
            if (barcode.type == "QRCODE" && barcode.value == made.data) {
                if (outcome == Outcome::kMissed) outcome = Outcome::kRead;
            } else {
                outcome = Outcome::kWrong;
                note += " WRONG " + barcode.type + " \"" + barcode.value.substr(0, 40) + "\"";
            }
        }
    } catch (const std::exception& error) {
        note = std::string(" the scan failed: ") + error.what();
    }
    if (options.show && outcome != Outcome::kRead) {
        std::lock_guard lock(printing);
        std::printf("%s:%s\n", describe(made).c_str(), note.empty() ? " missed" : note.c_str());
    }
    return outcome;
}

struct Tally {
    int cases = 0, missed = 0, wrong = 0;

    void add(Outcome outcome) {
        ++cases;
        missed += outcome == Outcome::kMissed;
        wrong += outcome == Outcome::kWrong;
    }
};

struct Tallies {
    std::map<std::array<int, 3>, Tally> byVersionAndAngle;  // module size 3 or more, version band, angle band
    std::map<std::string, Tally> byCondition;
    Tally total;
};

void add(Tallies& tallies, const Case& made, Outcome outcome) {
    const int angleBand = band_of(std::abs(made.angle), kAngleBands);
    tallies.byVersionAndAngle[{made.modulePixels > kFewestModulePixels, version_band(made.version), angleBand}].add(
        outcome);
    char keystone[40];
    const int keystoneBand = band_of(made.keystone, kKeystoneBands);
    std::snprintf(keystone, sizeof keystone, "keystone %.0f-%.0f%%",
                  keystoneBand == 0 ? 0 : 100 * kKeystoneBands[keystoneBand - 1], 100 * kKeystoneBands[keystoneBand]);
    tallies.byCondition[keystone].add(outcome);
    tallies.byCondition[made.jpeg ? "grey jpeg" : "group 4"].add(outcome);
    tallies.byCondition[std::to_string(made.page.dotsPerInch) + " dpi"].add(outcome);
    tallies.byCondition[std::to_string(made.modulePixels) + " pixels a module"].add(outcome);
    tallies.total.add(outcome);
}

std::string cell(const Tally& tally) {
    if (tally.cases == 0) return "";
    char text[24];
    std::snprintf(text, sizeof text, "%d/%d%s", tally.missed, tally.cases, tally.wrong ? "!" : "");
    return text;
}

void print_table(const Tallies& tallies, bool fromFour) {
    std::printf("\nMissed/cases (! marks a wrong value), %s\nversions  ",
                fromFour ? "from 4 pixels a module" : "at 3 pixels a module");
    for (size_t band = 0; band < std::size(kAngleBands); ++band) {
        char heading[40];
        std::snprintf(heading, sizeof heading, "%g-%g deg", band == 0 ? 0 : kAngleBands[band - 1], kAngleBands[band]);
        std::printf("%10s", heading);
    }
    std::printf("\n");
    for (size_t row = 0; row < std::size(kVersionBands); ++row) {
        std::printf("%3d to %-3d", row == 0 ? 1 : kVersionBands[row - 1] + 1, kVersionBands[row]);
        for (int column = 0; column < std::ssize(kAngleBands); ++column) {
            const auto tally = tallies.byVersionAndAngle.find({fromFour, static_cast<int>(row), column});
            std::printf("%10s", tally == tallies.byVersionAndAngle.end() ? "" : cell(tally->second).c_str());
        }
        std::printf("\n");
    }
}

Options parse(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    while (const std::optional<std::string_view> option = arguments.next()) {
        if (*option == "--cases")
            options.cases = std::atoi(arguments.value());
        else if (*option == "--seed")
            options.seed = static_cast<uint32_t>(std::atol(arguments.value()));
        else if (*option == "--threads")
            options.threads = std::atoi(arguments.value());
        else if (*option == "--most-angle")
            options.mostAngle = std::atof(arguments.value());
        else if (*option == "--case")
            options.onlyCase = std::atoi(arguments.value());
        else if (*option == "--trace")
            options.trace = arguments.value();
        else if (*option == "--keep")
            options.keep = arguments.value();
        else if (*option == "--settings")
            options.extra = arguments.value();
        else if (*option == "--show")
            options.show = true;
        else
            arguments.refuse();
    }
    return options;
}

int run(const Options& options) {
    struct Planned {
        int number, version, angleBand, modulePixels;
    };
    std::vector<Planned> work;
    for (int version = 1; version <= kQrMaxVersion; ++version) {
        for (int band = 0; band < std::ssize(kAngleBands); ++band) {
            if (band > 0 && kAngleBands[band - 1] >= options.mostAngle) continue;
            for (int pixels = kFewestModulePixels; pixels <= kMostModulePixels; ++pixels) {
                for (int i = 0; i < options.cases; ++i) {
                    // Case numbers do not depend on --cases or --most-angle, so that a case shown once can be scanned
                    // again alone.
                    const int number = ((version * 10 + band) * 10 + pixels) * 1000 + i;
                    if (options.onlyCase < 0 || options.onlyCase == number)
                        work.push_back({number, version, band, pixels});
                }
            }
        }
    }

    Tallies tallies;
    std::mutex mutex, printing;
    std::atomic<size_t> next{0};
    run_on_threads(options.threads, [&] {
        for (size_t i; (i = next++) < work.size();) {
            const Planned& plan = work[i];
            const Case made = make_case(plan.number, plan.version, plan.angleBand, plan.modulePixels, options.seed,
                                        options.mostAngle);
            const Outcome outcome = scan_case(made, options, printing);
            std::lock_guard lock(mutex);
            add(tallies, made, outcome);
        }
    });

    print_table(tallies, true);
    print_table(tallies, false);
    std::printf("\n");
    for (const auto& [condition, tally] : tallies.byCondition) {
        std::printf("%-20s %s\n", condition.c_str(), cell(tally).c_str());
    }
    std::printf("\n%d cases: %d read, %d missed, %d wrong\n", tallies.total.cases,
                tallies.total.cases - tallies.total.missed - tallies.total.wrong, tallies.total.missed,
                tallies.total.wrong);
    return tallies.total.wrong == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vemrak::test

int main(int argc, char** argv) {
    using namespace vemrak::test;
    return sweep_main("qr_page_sweep", [&] { return run(parse(argc, argv)); });
}
