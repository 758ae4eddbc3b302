// A one-off sweep of the linear readers, too long for the test suite: random clean symbols of every linear kind,
// drawn by libzint (Patch codes element by element), 2 to 5 pixels a module, in the four orientations, scanned through
// the exported functions. For each kind it prints how many symbols were drawn, read, missed and read wrong.
//
//     cmake --build build --target linear_sweep && build/linear_sweep
//
// With --cuts each symbol is cut instead by the page's edge, on each side at every module (at a random pixel within
// it), and each cut page is scanned with the kind's settings, with the defaults and with every linear reader on. Its
// quarter turns bring the cuts to all four edges. A cut may give the whole symbol's value or nothing; it prints for
// each kind how many cuts gave the whole value, nothing, or a wrong value, and how many gave a wrong value with the
// defaults and with every reader. With those, the value of the whole symbol is what they read on the page before it is
// cut.
//
// Options: --count N (symbols of each kind, 1000; 10 with --cuts), --threads N (4), --seed N (1), --kind TEXT (only the
// kind of that name, or else the kinds whose names hold it), --show (print each miss and each wrong value, with what it
// takes to draw it again), --case N with --trace FILE (scan only that symbol of the chosen kinds, tracing the scan with
// the kind's settings into FILE), --cut N with --case (only that cut of the symbol: cuts count from 0, the left edge
// first).
// The exit status is 1 when any value was read wrong.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/readers/linear/retail_samples.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"
#include "tests/sweeps/sweep.h"

namespace vemrak::test {
namespace {

using enum Symbology;
using Random = std::mt19937;

// Bytes 1 to 127, with runs of digits now and then so that Code 128 changes to Code Set C.
std::string ascii(Random& random, int length) {
    std::string result;
    while (std::ssize(result) < length) {
        if (random() % 6 == 0) {
            result += random_text_of(random, random_between(random, 2, 8), "0123456789");
        } else {
            result += static_cast<char>(random_between(random, 1, 127));
        }
    }
    result.resize(length);
    return result;
}

std::string replaced(std::string value, const std::function<char(char)>& replace) {
    std::ranges::transform(value, value.begin(), replace);
    return value;
}

constexpr char kCode39Characters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

Sample code39(Random& random) {
    const std::string data = random_text_of(random, random_between(random, 4, 40), kCode39Characters);
    return {.symbol = {.symbology = kCode39, .data = data}, .value = data};
}

// Full ASCII leaves DEL, and NUL, without a character of their own.
Sample code39_full_ascii(Random& random) {
    std::string data = ascii(random, random_between(random, 4, 30));
    data[random() % data.size()] = static_cast<char>(random_between(random, 'a', 'z'));
    const std::string value = replaced(data, [](char c) { return c == 0x7F ? '\xB1' : c; });
    return {.symbol = {.symbology = kCode39Extended, .data = data}, .value = value};
}

Sample code93(Random& random) {
    const std::string data = ascii(random, random_between(random, 4, 30));
    const std::string value = replaced(data, [](char c) { return c == 0x7F ? '\xB1' : c; });
    return {.symbol = {.symbology = kCode93, .data = data}, .value = value};
}

// Control characters and DEL come out as spaces.
Sample code128(Random& random) {
    const std::string data = ascii(random, random_between(random, 4, 40));
    const std::string value = replaced(data, [](char c) { return c < ' ' || c == 0x7F ? ' ' : c; });
    return {.symbol = {.symbology = kCode128, .data = data}, .value = value};
}

// Values are at least MinLength (4) long. The value has no parentheses, and FNC1 (the byte 1) after each field of
// variable length but the last.
Sample gs1_128(Random& random) {
    constexpr std::string_view kDigits = "0123456789";
    constexpr std::string_view kAlphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr std::string_view kGs1 =
        "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    struct Field {
        const char* ai;
        bool fixed;
        std::function<std::string(Random&)> make;
    };
    const Field fields[] = {
        {"01", true,
         [&](Random& r) {
             const std::string n = random_text_of(r, 13, kDigits);
             return n + gs1_check_digit(n);
         }},
        {"11", true,
         [&](Random& r) {
             return random_text_of(r, 2, kDigits) + "0" + random_text_of(r, 1, "123456789") + "1" +
                    random_text_of(r, 1, "0123456789");
         }},
        {"3103", true, [&](Random& r) { return random_text_of(r, 6, kDigits); }},
        {"10", false, [&](Random& r) { return random_text_of(r, random_between(r, 2, 12), kAlphanumeric); }},
        {"21", false, [&](Random& r) { return random_text_of(r, random_between(r, 2, 12), kGs1); }},
        {"30", false, [&](Random& r) { return random_text_of(r, random_between(r, 2, 8), kDigits); }},
        {"400", false, [&](Random& r) { return random_text_of(r, random_between(r, 1, 12), kGs1); }},
    };
    std::string data, value;
    const int count = random_between(random, 1, 3);
    for (int k = 0; k < count; ++k) {
        const Field& field = fields[random() % std::size(fields)];
        const std::string content = field.make(random);
        data += std::string("[") + field.ai + "]" + content;
        value += field.ai + content;
        if (!field.fixed && k + 1 < count) value += '\x01';
    }
    return {.symbol = {.symbology = kGs1_128, .data = data, .input = Input::kGs1}, .value = value};
}

constexpr std::array<std::pair<const char*, std::array<int, 7>>, 6> kPatchTypes = {{
    {"Type I", {5, 2, 5, 2, 2, 2, 2}},
    {"Type II", {5, 2, 2, 2, 2, 2, 5}},
    {"Type III", {5, 2, 2, 2, 5, 2, 2}},
    {"Type IV", {2, 2, 5, 2, 5, 2, 2}},
    {"Type VI", {2, 2, 2, 2, 5, 2, 5}},
    {"Type T", {2, 2, 5, 2, 2, 2, 5}},
}};

struct Kind {
    std::string name;
    const char* type;
    std::string settings;
    std::function<Sample(Random&)> make;
    bool patch = false;  // drawn element by element, and read only along its bars' order
};

std::vector<Kind> kinds() {
    std::vector<Kind> result;
    // The generic reader, and the readers of their own.
    for (const std::string algorithm : {"", " own"}) {
        const std::string own = algorithm.empty() ? "<UseOld1DAlgorithms>1</>" : "<UseOld1DAlgorithms>0</>";
        result.push_back({"Code39" + algorithm, "CODE39", own, code39});
        result.push_back(
            {"Code39FullAscii" + algorithm, "CODE39 EXTENDED", own + "<ExtendedCode39>1</>", code39_full_ascii});
        result.push_back({"Code128" + algorithm, "CODE128", own, code128});
        result.push_back({"Gs1_128" + algorithm, "GS1-128", own, gs1_128});
    }
    result.push_back({"Code128 ratios", "CODE128", "<UseOldCode128Algorithm>1</>", code128});
    result.push_back({"Gs1_128 ratios", "GS1-128", "<UseOldCode128Algorithm>1</>", gs1_128});
    result.push_back({"Code93", "CODE93", "<ReadCode93>1</>", code93});
    for (const SampleKind& kind : kRetailKinds) result.push_back({kind.name, kind.type, kind.settings, kind.make});
    result.push_back({"Patch", "PATCH", "<ReadPatchCodes>1</>", nullptr, true});
    return result;
}

struct Options {
    int count = 0;  // 0: the default of the mode
    int threads = 4;
    unsigned seed = 1;
    std::string kind;
    bool show = false;
    int onlyCase = -1;
    int onlyCut = -1;
    bool cuts = false;
    std::string trace;
};

std::string printable(const std::string& text) {
    std::string result;
    for (const unsigned char c : text) {
        if (c >= ' ' && c < 0x7F && c != '\\') {
            result += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            result += escaped;
        }
    }
    return result;
}

struct Case {
    Image page;            // before its quarter turns
    std::string expected;  // type:value
    std::string description;
    int turns = 0;
    int modulePixels = 0;
};

Case make_case(const Kind& kind, int kindIndex, int number, unsigned seed) {
    Random random(seed * 7919u + static_cast<unsigned>(kindIndex) * 100003u + static_cast<unsigned>(number));
    Case result;
    result.turns = number % 4;
    const int modulePixels = random_between(random, 2, 5);
    result.modulePixels = modulePixels;
    if (kind.patch) {
        const auto& [name, widths] = kPatchTypes[random() % kPatchTypes.size()];
        result.page = draw_elements({widths.begin(), widths.end()}, modulePixels, 200);
        result.expected = std::string("PATCH:") + name;
        result.description = name + std::string(", ") + std::to_string(modulePixels) + " pixels a unit";
        return result;
    }
    for (;;) {
        Sample sample = kind.make(random);
        sample.symbol.modulePixels = modulePixels;
        try {
            result.page = draw(sample.symbol);
        } catch (const std::invalid_argument&) {
            continue;  // data that the encoder refuses
        }
        result.expected = kind.type + (':' + sample.value);
        result.description = "\"" + printable(sample.symbol.data) + "\", option2 " +
                             std::to_string(sample.symbol.option2) + ", " + std::to_string(modulePixels) +
                             " pixels a module";
        return result;
    }
}

struct Tally {
    std::atomic<int> drawn = 0, read = 0, missed = 0, wrong = 0;
    std::array<std::atomic<int>, 2> wrongByOthers{};  // with --cuts: with each of kOtherSettings
};

// What --cuts scans each page with besides the kind's own settings: the defaults, and every linear reader but Patch
// codes and short Code 128, which read almost any fragment.
struct OtherSettings {
    const char* name;
    const char* settings;
};
constexpr OtherSettings kOtherSettings[] = {
    {"defaults", ""},
    {"every",
     "<ReadCode25>1</><ReadCode25ni>1</><ReadCodabar>1</><ReadCode93>1</><ReadDatabar>1</>"
     "<DatabarOptions>511</><ReadUPCA>1</><ReadEAN13Supplemental>1</><MaxBarcodesPerPage>0</>"},
};
static_assert(std::size(kOtherSettings) == std::tuple_size_v<decltype(Tally::wrongByOthers)>);
constexpr int kOwnSettings = -1;

std::vector<int> chosen_kinds(const std::vector<Kind>& all, const std::string& wanted) {
    const bool exact = std::ranges::any_of(all, [&](const Kind& kind) { return kind.name == wanted; });
    std::vector<int> chosen;
    for (int k = 0; k < std::ssize(all); ++k) {
        if (exact ? all[k].name == wanted : all[k].name.find(wanted) != std::string::npos) chosen.push_back(k);
    }
    return chosen;
}

// What one thread scans with: a session for each kind, orientation and choice of settings.
class Sessions {
public:
    Sessions(const std::vector<Kind>& kinds, const Options& options) : kinds_(kinds), options_(options) {}

    // `choice`: kOwnSettings, or an index of kOtherSettings.
    Session& of(int kindIndex, int turns, int choice) {
        auto& session = sessions_[(kindIndex * 4 + turns) * 4 + choice + 1];
        if (!session) {
            const Kind& kind = kinds_[kindIndex];
            const bool own = choice == kOwnSettings;
            std::string settings = own ? kind.settings : kOtherSettings[choice].settings;
            if (kind.patch && own) settings += "<ScanDirection>" + std::to_string(1 << turns) + "</>";
            if (own && !options_.trace.empty()) settings += "<Debug>" + options_.trace + "</>";
            session = std::make_unique<Session>(settings);
        }
        return *session;
    }

private:
    const std::vector<Kind>& kinds_;
    const Options& options_;
    std::map<int, std::unique_ptr<Session>> sessions_;
};

void print_found(const Texts& found) {
    for (const std::string& t : found) std::printf(" %s", printable(t).c_str());
    std::printf("\n");
}

struct Sweep {
    const std::vector<Kind>& kinds;
    const Options& options;
    std::vector<Tally>& tallies;
    std::mutex& printing;
};

void scan_whole(const Sweep& sweep, Sessions& sessions, int kindIndex, int number, const Case& c) {
    const Kind& kind = sweep.kinds[kindIndex];
    const Depth depth = number % 8 < 4 ? Depth::kBlackAndWhite : Depth::kGrey;
    const Texts found = typed_values(sessions.of(kindIndex, c.turns, kOwnSettings).scan(c.page.turned(c.turns), depth));
    Tally& tally = sweep.tallies[kindIndex];
    ++tally.drawn;
    const bool read = std::ranges::find(found, c.expected) != found.end();
    const bool wrong = std::ranges::any_of(found, [&](const std::string& t) { return t != c.expected; });
    if (wrong) {
        ++tally.wrong;
    } else if (read) {
        ++tally.read;
    } else {
        ++tally.missed;
    }
    if (sweep.options.show && (wrong || !read)) {
        std::lock_guard lock(sweep.printing);
        std::printf("%s case %d (%s, %d quarter turns): %s, expected %s, read", kind.name.c_str(), number,
                    c.description.c_str(), c.turns, wrong ? "WRONG" : "missed", printable(c.expected).c_str());
        print_found(found);
    }
}

// Cut n keeps the page right of module n / 2 + 1 when n is even, else left of it; `offset` pixels into the module.
Image cut_page(const Image& page, int cut, int modulePixels, int offset) {
    const int x = (cut / 2 + 1) * modulePixels + offset;
    return cut % 2 == 0 ? page.cropped(x, 0, page.width() - x, page.height()) : page.cropped(0, 0, x, page.height());
}

int cut_count(const Case& c) {
    return 2 * (c.page.width() / c.modulePixels - 1);
}

bool holds_only(const Texts& found, const Texts& whole) {
    return std::ranges::all_of(found, [&](const std::string& t) { return std::ranges::find(whole, t) != whole.end(); });
}

void scan_cuts(const Sweep& sweep, Sessions& sessions, int kindIndex, int number, const Case& c) {
    const Kind& kind = sweep.kinds[kindIndex];
    Session& own = sessions.of(kindIndex, c.turns, kOwnSettings);
    std::array<Texts, std::size(kOtherSettings)> wholeByOthers;
    for (size_t k = 0; k < wholeByOthers.size(); ++k) {
        Session& other = sessions.of(kindIndex, c.turns, static_cast<int>(k));
        wholeByOthers[k] = typed_values(other.scan(c.page.turned(c.turns), Depth::kBlackAndWhite));
    }
    Random random(static_cast<unsigned>(number) * 31u + static_cast<unsigned>(kindIndex));
    Tally& tally = sweep.tallies[kindIndex];
    const int cuts = cut_count(c);
    for (int cut = 0; cut < cuts; ++cut) {
        const int offset = random_between(random, 0, c.modulePixels - 1);
        if (sweep.options.onlyCut >= 0 && cut != sweep.options.onlyCut) continue;
        const Image page = cut_page(c.page, cut, c.modulePixels, offset).turned(c.turns);
        const Depth depth = cut % 4 < 2 ? Depth::kBlackAndWhite : Depth::kGrey;
        const Texts found = typed_values(own.scan(page, depth));
        ++tally.drawn;
        const bool wrong = !holds_only(found, {c.expected});
        if (wrong) {
            ++tally.wrong;
        } else if (found.empty()) {
            ++tally.missed;
        } else {
            ++tally.read;
        }
        std::array<Texts, std::size(kOtherSettings)> foundByOthers;
        bool anyWrong = wrong;
        for (size_t k = 0; k < foundByOthers.size(); ++k) {
            foundByOthers[k] = typed_values(sessions.of(kindIndex, c.turns, static_cast<int>(k)).scan(page, depth));
            const bool wrongByOther = !holds_only(foundByOthers[k], wholeByOthers[k]);
            if (wrongByOther) ++tally.wrongByOthers[k];
            anyWrong |= wrongByOther;
        }
        if (sweep.options.show && anyWrong) {
            std::lock_guard lock(sweep.printing);
            std::printf("%s case %d cut %d (%s, %d quarter turns, %s edge at pixel %d): expected %s, read",
                        kind.name.c_str(), number, cut, c.description.c_str(), c.turns, cut % 2 == 0 ? "left" : "right",
                        (cut / 2 + 1) * c.modulePixels + offset, printable(c.expected).c_str());
            print_found(found);
            for (size_t k = 0; k < foundByOthers.size(); ++k) {
                std::printf("    with %s, whole:", kOtherSettings[k].name);
                print_found(wholeByOthers[k]);
                std::printf("    with %s, cut:", kOtherSettings[k].name);
                print_found(foundByOthers[k]);
            }
        }
    }
}

void print_tallies(const std::vector<Kind>& all, const std::vector<int>& chosen, const std::vector<Tally>& tallies,
                   bool cuts) {
    if (cuts) {
        std::printf("%-30s %7s %7s %7s %7s", "kind", "cuts", "whole", "nothing", "wrong");
        for (const OtherSettings& other : kOtherSettings) std::printf(" %9s", other.name);
        std::printf("\n");
    } else {
        std::printf("%-30s %7s %7s %7s %7s\n", "kind", "drawn", "read", "missed", "wrong");
    }
    for (const int k : chosen) {
        const Tally& t = tallies[k];
        std::printf("%-30s %7d %7d %7d %7d", all[k].name.c_str(), t.drawn.load(), t.read.load(), t.missed.load(),
                    t.wrong.load());
        if (cuts) {
            for (const std::atomic<int>& wrong : t.wrongByOthers) std::printf(" %9d", wrong.load());
        }
        std::printf("\n");
    }
}

int run(const Options& options) {
    const std::vector<Kind> all = kinds();
    const std::vector<int> chosen = chosen_kinds(all, options.kind);
    std::vector<Tally> tallies(all.size());
    std::mutex printing;
    const Sweep sweep{.kinds = all, .options = options, .tallies = tallies, .printing = printing};
    std::atomic<long> next = 0;
    const long first = options.onlyCase < 0 ? 0 : options.onlyCase;
    const long perKind = options.onlyCase >= 0 ? 1 : options.count > 0 ? options.count : options.cuts ? 10 : 1000;
    const long total = perKind * std::ssize(chosen);

    const auto work = [&] {
        Sessions sessions(all, options);
        for (long item; (item = next++) < total;) {
            const int kindIndex = chosen[item / perKind];
            const int number = static_cast<int>(first + item % perKind);
            const Case c = make_case(all[kindIndex], kindIndex, number, options.seed);
            if (options.cuts) {
                scan_cuts(sweep, sessions, kindIndex, number, c);
            } else {
                scan_whole(sweep, sessions, kindIndex, number, c);
            }
        }
    };
    run_on_threads(options.threads, work);
    print_tallies(all, chosen, tallies, options.cuts);
    const bool anyWrong = std::ranges::any_of(chosen, [&](int k) {
        const Tally& t = tallies[k];
        return t.wrong > 0 || std::ranges::any_of(t.wrongByOthers, [](const auto& wrong) { return wrong > 0; });
    });
    return anyWrong ? 1 : 0;
}

Options parse(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    while (const std::optional<std::string_view> option = arguments.next()) {
        const auto value = [&] { return arguments.value(); };
        if (*option == "--count") {
            options.count = std::atoi(value());
        } else if (*option == "--threads") {
            options.threads = std::atoi(value());
        } else if (*option == "--seed") {
            options.seed = static_cast<unsigned>(std::atol(value()));
        } else if (*option == "--kind") {
            options.kind = value();
        } else if (*option == "--show") {
            options.show = true;
        } else if (*option == "--cuts") {
            options.cuts = true;
        } else if (*option == "--cut") {
            options.onlyCut = std::atoi(value());
        } else if (*option == "--case") {
            options.onlyCase = std::atoi(value());
        } else if (*option == "--trace") {
            options.trace = value();
        } else {
            arguments.refuse();
        }
    }
    if (!options.trace.empty() && options.onlyCase < 0) throw std::invalid_argument("--trace needs --case");
    if (options.onlyCut >= 0 && (options.onlyCase < 0 || !options.cuts))
        throw std::invalid_argument("--cut needs --cuts and --case");
    return options;
}

}  // namespace
}  // namespace vemrak::test

int main(int argc, char** argv) {
    using namespace vemrak::test;
    return sweep_main("linear_sweep", [&] { return run(parse(argc, argv)); });
}
