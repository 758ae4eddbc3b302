// A one-off sweep of the PDF417 and MicroPDF417 readers, too long for the test suite: clean symbols drawn by libzint
// at every error correction level 0 to 8 and every column count 1 to 30, full size and compact, and MicroPDF417 of
// every column count and every length, so that all 34 sizes come up. The data is random text, bytes (zero bytes
// among them, compared through mtGetRawBarString) or digits, so that each compaction mode is used, of any length that
// fits. Symbols are drawn 2 to 4 pixels a module, with rows 2 to 5 modules high, in the four orientations, on 1-bit and
// on grey pages, and scanned through the exported functions. It prints how many were read, missed and read wrong per
// level, per column count and per MicroPDF417 size.
//
//     cmake --build build --target pdf417_sweep && build/pdf417_sweep
//
// Options: --repeat N (symbols of each level, column count, kind and mode: 4, one for each orientation), --threads N
// (4), --seed N (1), --kind full|compact|micro (only that kind), --show (print each miss and each wrong value), --case
// N with --trace FILE (scan only case N, as --show numbers it, writing the trace of the scan to FILE), --blots N (paint
// N black and white rectangles on each symbol: then only the wrong values count, the misses are expected).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/readers/pdf417/drawing.h"
#include "tests/support/random.h"
#include "tests/sweeps/sweep.h"

namespace vemrak::test {
namespace {

enum class Kind { kFull, kCompact, kMicro };
enum class Mode { kText, kBytes, kDigits };

constexpr std::string_view kKindNames[] = {"full", "compact", "micro"};
constexpr std::string_view kModeNames[] = {"text", "bytes", "digits"};

constexpr int kMostRows = 90;
constexpr int kMostCodewords = 928;
constexpr int kMicroColumns = 4;

// What one codeword holds at most, in characters of each mode.
constexpr double kCharactersPerCodeword[] = {2, 1.2, 2.9};

// Bytes of any value, and a zero byte in most.
std::string bytes(Random& random, int length) {
    std::string data;
    while (std::ssize(data) < length) data += static_cast<char>(random() % 256);
    if (random() % 4 != 0) data[random() % data.size()] = '\0';
    return data;
}

std::string digits(Random& random, int length) {
    std::string data;
    while (std::ssize(data) < length) data += static_cast<char>('0' + random() % 10);
    return data;
}

std::string data_of(Random& random, Mode mode, int length) {
    switch (mode) {
        case Mode::kText:
            return random_text(random, length);
        case Mode::kBytes:
            return bytes(random, length);
        default:
            return digits(random, length);
    }
}

// The data codewords of a full-size symbol, besides its length descriptor.
int data_capacity(int level, int columns) {
    return std::min(kMostRows * columns, kMostCodewords) - (2 << level) - 1;
}

struct Case {
    Kind kind = Kind::kFull;
    Mode mode = Mode::kText;
    int level = 0;    // full size and compact only
    int columns = 0;  // data columns
    int turns = 0;
    int modulePixels = 3;
    int rowModules = 3;  // the height of a row
    Depth depth = Depth::kBlackAndWhite;
    std::string data;
    ModuleGrid rows;
    unsigned seed = 0;  // of the blots
};

// The cases in a fixed order: for each kind, mode and repeat, every level and column count (MicroPDF417: every column
// count, with lengths that reach its largest sizes often enough).
struct Plan {
    Kind kind;
    Mode mode;
    int level, columns, repeat;
};

std::vector<Plan> plans(int repeats, std::string_view onlyKind) {
    std::vector<Plan> all;
    for (const Kind kind : {Kind::kFull, Kind::kCompact, Kind::kMicro}) {
        if (!onlyKind.empty() && kKindNames[static_cast<int>(kind)] != onlyKind) continue;
        for (const Mode mode : {Mode::kText, Mode::kBytes, Mode::kDigits}) {
            for (int repeat = 0; repeat < repeats; ++repeat) {
                if (kind == Kind::kMicro) {
                    // Nine lengths for each column count and repeat: the sizes grow with the length.
                    for (int columns = 1; columns <= kMicroColumns; ++columns) {
                        for (int step = 0; step < 9; ++step) all.push_back({kind, mode, step, columns, repeat});
                    }
                    continue;
                }
                for (int level = 0; level <= 8; ++level) {
                    for (int columns = 1; columns <= 30; ++columns) {
                        if (data_capacity(level, columns) >= 1) all.push_back({kind, mode, level, columns, repeat});
                    }
                }
            }
        }
    }
    return all;
}

Symbol symbol_of(const Case& c) {
    switch (c.kind) {
        case Kind::kFull:
            return pdf417(c.data, c.level, c.columns);
        case Kind::kCompact:
            return compact_pdf417(c.data, c.level, c.columns);
        default:
            return micro_pdf417(c.data, c.columns);
    }
}

// The encoder takes more columns than asked for when the data does not fit, so they are counted from the width.
int data_columns_of(Kind kind, int modules) {
    constexpr int kCharacter = 17;
    switch (kind) {
        case Kind::kFull:
            return (modules - 1) / kCharacter - 4;  // start, stop and two row indicators
        case Kind::kCompact:
            return (modules - 1) / kCharacter - 2;
        default:
            return modules < 55 ? 1 : modules < 82 ? 2 : modules < 99 ? 3 : 4;  // 38, 55, 82 or 99 modules
    }
}

// MicroPDF417 holds at most 150 bytes, 250 text characters or 366 digits; a length that is too long is halved.
int micro_length(Random& random, const Plan& plan) {
    constexpr int kMostCharacters[3][kMicroColumns] = {{38, 72, 162, 250}, {20, 48, 110, 150}, {55, 105, 237, 366}};
    const int most = kMostCharacters[static_cast<int>(plan.mode)][plan.columns - 1];
    const int low = most * plan.level / 9, high = most * (plan.level + 1) / 9;
    return between(random, std::max(low, 1), std::max(high, 1));
}

Case make_case(const Plan& plan, int number, unsigned seed) {
    Random random(seed * 7919u + static_cast<unsigned>(number));
    Case c{.kind = plan.kind,
           .mode = plan.mode,
           .level = plan.level,
           .columns = plan.columns,
           .seed = static_cast<unsigned>(random())};
    c.turns = (plan.repeat + number) % 4;
    c.modulePixels = between(random, 2, 4);
    c.rowModules = between(random, 2, 5);
    c.depth = number % 2 ? Depth::kGrey : Depth::kBlackAndWhite;
    int length = plan.kind == Kind::kMicro
                     ? micro_length(random, plan)
                     : between(random, 1,
                               std::max(1, static_cast<int>(data_capacity(plan.level, plan.columns) *
                                                            kCharactersPerCodeword[static_cast<int>(plan.mode)])));
    for (;; length = std::max(1, length / 2)) {
        c.data = data_of(random, plan.mode, length);
        try {
            c.rows = encode(symbol_of(c));
            c.columns = data_columns_of(c.kind, static_cast<int>(c.rows[0].size()));
            return c;
        } catch (const std::invalid_argument&) {
            if (length == 1) throw;  // refused even the shortest data
        }
    }
}

struct Tally {
    int read = 0, missed = 0, wrong = 0;
};

std::string printable(const std::string& text) {
    std::string result;
    for (const unsigned char c : text.substr(0, 60)) {
        if (c >= ' ' && c < 0x7F && c != '\\') {
            result += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            result += escaped;
        }
    }
    return text.size() > 60 ? result + "..." : result;
}

struct Options {
    int repeat = 4;
    int threads = 4;
    unsigned seed = 1;
    std::string kind;
    bool show = false;
    int onlyCase = -1;
    int blots = 0;
    std::string trace;
};

enum Outcome { kRead, kMissed, kWrong };

// Black and white rectangles of up to 40 by 30 pixels, anywhere on the symbol.
Image blotted(Image page, int blots, unsigned seed) {
    Random random(seed);
    for (int blot = 0; blot < blots; ++blot) {
        const int left = kMargin + between(random, 0, page.width() - 2 * kMargin - 1);
        const int top = kMargin + between(random, 0, page.height() - 2 * kMargin - 1);
        page.fill(left, top, between(random, 3, 40), between(random, 3, 30), blot % 2 ? kBlack : kWhite);
    }
    return page;
}

// Byte data is compared byte for byte, since a value holds each byte as a character. The linear readers are on, as
// they are by default; what they make of a symbol is counted apart.
Outcome scan(Session& session, const Case& c, int blots, std::string& seen, int& others) {
    ModuleGrid modules;
    for (const std::string& row : c.rows) modules.insert(modules.end(), c.rowModules, row);
    const Image page = blotted(draw_modules(modules, c.modulePixels, 0).padded(kMargin), blots, c.seed).turned(c.turns);
    const Barcodes found = session.scan(page, c.depth);
    Outcome outcome = kMissed;
    for (int i = 0; i < std::ssize(found); ++i) {
        const std::string value = c.mode == Mode::kBytes ? session.raw_value(i + 1) : found[i].value;
        seen += " " + found[i].type + ":" + printable(value);
        if (found[i].type != "PDF417") {
            ++others;
        } else if (value != c.data) {
            return kWrong;
        } else {
            outcome = kRead;
        }
    }
    return outcome;
}

void print_table(const char* heading, const std::map<std::string, Tally>& tallies) {
    std::printf("\n%-24s %7s %7s %7s\n", heading, "read", "missed", "wrong");
    for (const auto& [name, t] : tallies) std::printf("%-24s %7d %7d %7d\n", name.c_str(), t.read, t.missed, t.wrong);
}

std::string two_digits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

int run(const Options& options) {
    const std::vector<Plan> all = plans(options.repeat, options.kind);
    const int first = options.onlyCase < 0 ? 0 : options.onlyCase;
    const int last = options.onlyCase < 0 ? static_cast<int>(all.size()) : options.onlyCase + 1;
    std::map<std::string, Tally> byLevel, byColumns, bySize, byMode;
    Tally total;
    std::atomic<int> others = 0;
    std::atomic<int> next = first;
    std::mutex lock;

    const auto work = [&] {
        // Random bytes now and then spell UTF-8, which PDF417AutoUTF8 would take for text; a host that reads binary
        // data turns it off. Sessions are made when needed, so that only one writes to the trace.
        std::unique_ptr<Session> sessions[2];
        for (int number; (number = next++) < last;) {
            const Case c = make_case(all[number], number, options.seed);
            const bool binary = c.mode == Mode::kBytes;
            if (!sessions[binary]) {
                sessions[binary] = std::make_unique<Session>(kBothReaders + (binary ? "<PDF417AutoUTF8>0</>" : ""));
                if (!options.trace.empty()) mtSetDebugTraceFile(sessions[binary]->handle(), options.trace.c_str());
            }
            std::string seen;
            int otherKinds = 0;
            const Outcome outcome = scan(*sessions[binary], c, options.blots, seen, otherKinds);
            others += otherKinds;
            const std::string kind(kKindNames[static_cast<int>(c.kind)]);
            const std::lock_guard guard(lock);
            const auto count = [&](Tally& t) {
                ++(outcome == kRead ? t.read : outcome == kMissed ? t.missed : t.wrong);
            };
            count(total);
            count(byMode[kind + " " + std::string(kModeNames[static_cast<int>(c.mode)])]);
            if (c.kind == Kind::kMicro) {
                count(bySize[std::to_string(c.columns) + " x " + two_digits(static_cast<int>(c.rows.size()))]);
            } else {
                count(byLevel[kind + " level " + std::to_string(c.level)]);
                count(byColumns[kind + " " + two_digits(c.columns) + " columns"]);
            }
            if (options.show && outcome != kRead) {
                std::printf(
                    "case %d: %s, %s %s, level %d, %d columns, %zu rows, %d pixels, rows %d high, %d turns, %s: "
                    "expected %s, "
                    "read%s\n",
                    number, outcome == kWrong ? "WRONG" : "missed", kind.c_str(),
                    kModeNames[static_cast<int>(c.mode)].data(), c.level, c.columns, c.rows.size(), c.modulePixels,
                    c.rowModules, c.turns, c.depth == Depth::kGrey ? "grey" : "1-bit", printable(c.data).c_str(),
                    seen.c_str());
            }
        }
    };
    run_on_threads(options.threads, work);

    print_table("level", byLevel);
    print_table("columns", byColumns);
    print_table("MicroPDF417 size", bySize);
    print_table("kind and mode", byMode);
    std::printf("\n%-24s %7d %7d %7d\n", "all", total.read, total.missed, total.wrong);
    std::printf("other kinds of barcode read in the symbols: %d\n", others.load());
    return total.wrong == 0 ? 0 : 1;
}

Options parse(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    while (const std::optional<std::string_view> option = arguments.next()) {
        const auto value = [&] { return arguments.value(); };
        if (*option == "--repeat") {
            options.repeat = std::atoi(value());
        } else if (*option == "--threads") {
            options.threads = std::atoi(value());
        } else if (*option == "--seed") {
            options.seed = static_cast<unsigned>(std::atol(value()));
        } else if (*option == "--kind") {
            options.kind = value();
        } else if (*option == "--show") {
            options.show = true;
        } else if (*option == "--blots") {
            options.blots = std::atoi(value());
        } else if (*option == "--case") {
            options.onlyCase = std::atoi(value());
        } else if (*option == "--trace") {
            options.trace = value();
        } else {
            arguments.refuse();
        }
    }
    if (!options.trace.empty() && options.onlyCase < 0) throw std::invalid_argument("--trace needs --case");
    return options;
}

}  // namespace
}  // namespace vemrak::test

int main(int argc, char** argv) {
    using namespace vemrak::test;
    return sweep_main("pdf417_sweep", [&] { return run(parse(argc, argv)); });
}
