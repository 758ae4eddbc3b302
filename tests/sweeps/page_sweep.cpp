// Scanned-like pages, too many for the test suite: A4 letters at 200 dpi with a clutter of text-like blocks, rules and
// boxes, and one or two barcodes of a kind at 3 to 5 pixels a module; labels stuck on a letter at any angle, read with
// DeskewMode 6; and letters with no barcode, read with the defaults and with every reader on. The scanner skews each
// page up to 2 degrees (or --most-skew), blurs it and adds noise, and stores it as a Group 4 TIFF or a grey JPEG. With
// --bare the symbols lie on paper with nothing else, as on a page that holds only a symbol. Each page is scanned
// through the exported functions, and the sweep prints per page kind and symbology how many symbols were drawn, read,
// missed and read wrong, how many were read at the wrong place or in the wrong direction, and on pages with no
// barcode, how many reported nothing. From the root of a tree built with the tests:
//
//     cmake --build build --target page_sweep && build/page_sweep
//
// Options: --pages N (of each page kind and symbology: 20), --seed N (1), --threads N (3), --only NAME (the page
// kind or symbology of that name), --settings XML (added to those of every scan, such as "<DeskewMode>1</>"), --show
// (print each miss, wrong value and misplaced result), --case N (scan only case N, as --show numbers it) with --trace
// FILE (the trace of its scan) or --keep FOLDER (its page file, and a PNG of it to look at), --most-skew DEGREES (2),
// --bare.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/random.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"
#include "tests/sweeps/sweep.h"

namespace vemrak::test {
namespace {

constexpr int kPageWidth = 1654;  // A4 at 200 dpi
constexpr int kPageHeight = 2339;
constexpr int kMargin = 150;
constexpr int kShortest = 4;  // MinLength: a shorter linear value is not read by default, start and stop aside

// How the pages are made: how far the scanner skews them, in degrees either way, and whether the symbols lie on a
// letter or on bare paper.
struct PageStyle {
    double mostSkew = 2;
    bool bare = false;
};

enum class PageKind { kScanned, kTilted, kEmpty };
constexpr std::string_view kPageKindNames[] = {"scanned", "tilted", "empty"};

struct Kind {
    std::string_view name;
    Symbology symbology;
    std::string_view type;  // as the library names it
    std::string_view settings;
    bool linear;
};

// The settings are those a user needs for the kind: the linear kinds that are read by default need none.
constexpr Kind kKinds[] = {
    {"code39", Symbology::kCode39, "CODE39", "", true},
    {"code128", Symbology::kCode128, "CODE128", "", true},
    {"2of5-interleaved", Symbology::kCode25Interleaved, "CODE25", "", true},
    {"codabar", Symbology::kCodabar, "CODABAR", "<ShowCodabarStartStop>3</>", true},
    {"ean13", Symbology::kEan, "EAN13", "<ShowCheckDigit>1</>", true},
    {"code93", Symbology::kCode93, "CODE93", "<ReadCode93>1</>", true},
    {"databar", Symbology::kDataBar, "DATABAR", "<ReadDatabar>1</>", true},
    {"pdf417", Symbology::kPdf417, "PDF417", "<ReadPDF417>1</>", false},
    {"datamatrix", Symbology::kDataMatrix, "DATAMATRIX", "<ReadDataMatrix>1</>", false},
    {"qr", Symbology::kQrCode, "QRCODE", "<ReadQRCode>1</>", false},
};
constexpr std::string_view kTiltedKinds[] = {"code39", "code128", "pdf417", "datamatrix", "qr"};
constexpr std::string_view kEverythingOn =
    "<ReadCode93>1</><ReadDatabar>1</><ReadPDF417>1</><ReadDataMatrix>1</><ReadQRCode>1</>";

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Words of letters, of digits or of both, as the data of a document's 2-D symbol.
std::string words(Random& random, int length) {
    std::string text;
    while (std::ssize(text) < length) {
        if (!text.empty()) text += ' ';
        const int size = between(random, 3, 18);
        switch (random() % 3) {
            case 0:
                text += from(random, kDigits, size);
                break;
            case 1:
                text += from(random, kUpper, size);
                break;
            default:
                text += from(random, kAlphanumeric, size);
        }
    }
    return text;
}

// The GS1 check digit of `digits`, weights 3 and 1 from the right.
char gs1_check_digit(std::string_view digits) {
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        const int weight = (digits.size() - i) % 2 == 1 ? 3 : 1;
        sum += (digits[i] - '0') * weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

struct Data {
    std::string encoded;
    std::string value;  // as the library reports it
};

Data data_for(const Kind& kind, Random& random) {
    switch (kind.symbology) {
        case Symbology::kCode39: {
            std::string data = from(random, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-", between(random, kShortest, 12));
            if (chance(random, 0.3))
                data[between(random, 1, static_cast<int>(data.size()) - 2)] = ".$/+% "[random() % 6];
            return {data, data};
        }
        case Symbology::kCode128: {
            std::string data = from(random, std::string(kAlphanumeric) + ".-/", between(random, 2, 8));
            data += from(random, kDigits, between(random, std::max(0, kShortest - static_cast<int>(data.size())), 10));
            return {data, data};
        }
        case Symbology::kCode25Interleaved: {
            const std::string data = from(random, kDigits, 2 * between(random, 3, 7));
            return {data, data};
        }
        case Symbology::kCodabar: {
            const std::string data = std::string(1, "ABCD"[random() % 4]) +
                                     from(random, "0123456789-$:/.+", between(random, kShortest, 12)) +
                                     "ABCD"[random() % 4];
            return {data, data};
        }
        case Symbology::kEan: {
            const std::string data = from(random, kDigits, 12);
            return {data, data + gs1_check_digit(data)};
        }
        case Symbology::kCode93: {
            const std::string data = from(random, kAlphanumeric, between(random, kShortest, 12));
            return {data, data};
        }
        case Symbology::kDataBar: {
            const std::string data = from(random, kDigits, 13);
            return {data, "01" + data + gs1_check_digit(data)};
        }
        default: {
            const int length =
                kind.symbology == Symbology::kPdf417 ? between(random, 20, 160) : between(random, 20, 220);
            const std::string data = words(random, length);
            return {data, data};
        }
    }
}

// Where a symbol lies, as the corners of its modules without the quiet zone.
using Corners = std::array<std::array<double, 2>, 4>;

Corners box(double left, double top, double right, double bottom) {
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

Corners moved(Corners corners, double dx, double dy) {
    for (auto& corner : corners) corner = {corner[0] + dx, corner[1] + dy};
    return corners;
}

// Where Image::rotated takes a point of an image `width` by `height`.
Corners rotated(Corners corners, int width, int height, double degrees) {
    const double cosine = std::cos(degrees * std::numbers::pi / 180);
    const double sine = std::sin(degrees * std::numbers::pi / 180);
    const double newWidth = std::lround(width * std::abs(cosine) + height * std::abs(sine));
    const double newHeight = std::lround(width * std::abs(sine) + height * std::abs(cosine));
    for (auto& corner : corners) {
        const double dx = corner[0] - width / 2.0, dy = corner[1] - height / 2.0;
        corner = {newWidth / 2.0 + dx * cosine - dy * sine, newHeight / 2.0 + dx * sine + dy * cosine};
    }
    return corners;
}

// Where Image::turned(1) takes a point of an image `height` high.
Corners turned_once(Corners corners, int height) {
    for (auto& corner : corners) corner = {height - corner[1], corner[0]};
    return corners;
}

// Text-like marks: glyphs of thin strokes in words and lines, rules, boxes and a letterhead.
struct Pen {
    Image& page;
    Random& random;
    int stroke = 2;

    void bar(int left, int top, int width, int height) { page.fill(left, top, width, height, kBlack); }

    int glyph(int x, int baseline, int xHeight) {
        const int width = between(random, xHeight / 2, xHeight * 9 / 10);
        const int top = baseline - xHeight;
        bool drawn = false;
        if (chance(random, 0.7)) {
            const int rise = chance(random, 0.25) ? xHeight * 2 / 3 : 0;
            const int fall = chance(random, 0.1) ? xHeight / 2 : 0;
            bar(x, top - rise, stroke, xHeight + rise + fall);
            drawn = true;
        }
        if (chance(random, 0.5)) bar(x + width - stroke, top, stroke, xHeight), drawn = true;
        if (chance(random, 0.5)) bar(x, top, width, stroke), drawn = true;
        if (chance(random, 0.5)) bar(x, baseline - stroke, width, stroke), drawn = true;
        if (chance(random, 0.2)) bar(x, top + xHeight / 2, width, stroke), drawn = true;
        if (!drawn) bar(x + width / 2, top, stroke, xHeight);
        return width;
    }

    void line(int left, int right, int baseline, int xHeight) {
        int x = left;
        while (true) {
            const int letters = between(random, 1, 10);
            int end = x;
            for (int i = 0; i < letters; ++i) end += xHeight * 9 / 10 + 3;
            if (end > right) return;
            for (int i = 0; i < letters; ++i) x += glyph(x, baseline, xHeight) + between(random, 2, 4);
            x += between(random, xHeight / 2, xHeight);
        }
    }

    void paragraph(int left, int right, int top, int lines, int xHeight, int leading) {
        for (int i = 0; i < lines; ++i) {
            const int end = i == lines - 1 ? between(random, left + (right - left) / 4, right) : right;
            line(left, end, top + i * leading + xHeight * 5 / 3, xHeight);
        }
    }

    void frame(int left, int top, int width, int height) {
        bar(left, top, width, stroke);
        bar(left, top + height - stroke, width, stroke);
        bar(left, top, stroke, height);
        bar(left + width - stroke, top, stroke, height);
    }

    void table(int left, int top, int width, int rows, int columns, int rowHeight) {
        frame(left, top, width, rows * rowHeight);
        for (int row = 1; row < rows; ++row) bar(left, top + row * rowHeight, width, 1 + stroke / 2);
        for (int column = 1; column < columns; ++column)
            bar(left + column * width / columns, top, 1 + stroke / 2, rows * rowHeight);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int x = left + column * width / columns + 8;
                line(x, x + between(random, 20, width / columns - 16), top + row * rowHeight + rowHeight * 3 / 4, 12);
            }
        }
    }
};

Image letter(Random& random) {
    Image page(kPageWidth, kPageHeight);
    Pen pen{page, random};
    const int right = kPageWidth - kMargin;
    // Letterhead: a logo, the sender in large letters, a rule.
    if (chance(random, 0.6)) pen.bar(kMargin, 110, between(random, 60, 160), between(random, 50, 110));
    pen.stroke = 4;
    pen.line(kMargin + 200, kMargin + 200 + between(random, 200, 700), 170, 28);
    pen.stroke = 2;
    pen.line(kMargin + 200, kMargin + 600, 210, 12);
    if (chance(random, 0.7)) pen.bar(kMargin, 250, right - kMargin, between(random, 1, 4));
    // Address and date.
    pen.paragraph(kMargin, kMargin + between(random, 350, 600), 380, between(random, 3, 5), 14, 34);
    pen.line(right - 300, right, 620, 14);
    pen.stroke = 3;
    pen.line(kMargin, kMargin + between(random, 400, 1000), 720, 16);
    pen.stroke = 2;
    // The body, with a table or a framed box now and then.
    int y = 780;
    while (y < kPageHeight - 400) {
        const int pick = static_cast<int>(random() % 6);
        if (pick == 0) {
            const int rows = between(random, 3, 8);
            pen.table(kMargin, y, right - kMargin, rows, between(random, 2, 5), 40);
            y += rows * 40 + 50;
        } else if (pick == 1) {
            const int height = between(random, 100, 250);
            pen.frame(kMargin, y, right - kMargin, height);
            pen.paragraph(kMargin + 20, right - 20, y + 10, (height - 20) / 36, 13, 36);
            y += height + 50;
        } else {
            const int lines = between(random, 2, 9);
            pen.paragraph(kMargin, right, y, lines, between(random, 12, 16), between(random, 32, 42));
            y += lines * 40 + 40;
        }
    }
    pen.line(kMargin, kMargin + 400, kPageHeight - 200, 14);
    pen.bar(kMargin, kPageHeight - 130, right - kMargin, 1);
    pen.line(kMargin, right, kPageHeight - 100, 10);
    return page;
}

struct Placed {
    std::string value;
    Corners corners;
    double readingAngle = 0;  // degrees clockwise from left to right
};

Symbol symbol_for(const Kind& kind, const Data& data, Random& random) {
    Symbol symbol{.symbology = kind.symbology, .data = data.encoded, .modulePixels = between(random, 3, 5)};
    symbol.quietModules = kind.linear ? 10 : 4;
    if (kind.linear && kind.symbology != Symbology::kDataBar) {
        symbol.heightModules = between(random, 60, 160) / symbol.modulePixels;
    }
    if (kind.symbology == Symbology::kPdf417) {
        symbol.option2 = between(random, 2, 8);
        symbol.heightModules = 0;
    }
    return symbol;
}

// The symbol drawn and where its modules lie in the picture.
std::pair<Image, Corners> drawn_symbol(const Symbol& symbol) {
    Image image = draw(symbol);
    const double quiet = symbol.quietModules * symbol.modulePixels;
    return {image, box(quiet, quiet, image.width() - quiet, image.height() - quiet)};
}

bool overlaps(const std::vector<std::array<int, 4>>& taken, const std::array<int, 4>& area) {
    for (const auto& other : taken) {
        if (area[0] < other[2] && other[0] < area[2] && area[1] < other[3] && other[1] < area[3]) return true;
    }
    return false;
}

// Pastes the symbols upright or turned by quarter turns, wherever they fit on the page and do not meet.
std::vector<Placed> paste_symbols(Image& page, const Kind& kind, int count, Random& random) {
    std::vector<Placed> placed;
    std::vector<std::array<int, 4>> taken;
    for (int n = 0; n < count; ++n) {
        Data data = data_for(kind, random);
        while (std::any_of(placed.begin(), placed.end(), [&](const Placed& p) { return p.value == data.value; })) {
            data = data_for(kind, random);
        }
        auto [image, corners] = drawn_symbol(symbol_for(kind, data, random));
        const int turns = chance(random, 0.7) ? 0 : between(random, 1, 3);
        for (int i = 0; i < turns; ++i) {
            corners = turned_once(corners, image.height());
            image = image.turned(1);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int left =
                between(random, kMargin / 2, std::max(kMargin / 2, kPageWidth - kMargin / 2 - image.width()));
            const int top =
                between(random, kMargin / 2, std::max(kMargin / 2, kPageHeight - kMargin / 2 - image.height()));
            const std::array<int, 4> area{left, top, left + image.width(), top + image.height()};
            if (overlaps(taken, area)) continue;
            page.paste(image, left, top);
            taken.push_back(area);
            placed.push_back({data.value, moved(corners, left, top), 90.0 * turns});
            break;
        }
    }
    return placed;
}

// A white label with a frame, a line or two of text and the symbol, stuck on the page at any angle.
std::vector<Placed> stick_label(Image& page, const Kind& kind, Random& random) {
    const Data data = data_for(kind, random);
    auto [symbol, corners] = drawn_symbol(symbol_for(kind, data, random));
    const int textHeight = 60;
    Image label(symbol.width() + 40, symbol.height() + textHeight + 40);
    Pen pen{label, random};
    pen.frame(0, 0, label.width(), label.height());
    pen.line(20, label.width() - 20, 44, 12);
    label.paste(symbol, 20, textHeight + 20);
    corners = moved(corners, 20, textHeight + 20);

    const double angle = uniform(random, 0, 360);
    const Image mask = Image(label.width(), label.height(), kBlack).rotated(angle);
    corners = rotated(corners, label.width(), label.height(), angle);
    label = label.rotated(angle);
    const int left = between(random, 0, std::max(0, kPageWidth - label.width()));
    const int top = between(random, 0, std::max(0, kPageHeight - label.height()));
    for (int y = 0; y < label.height(); ++y) {
        for (int x = 0; x < label.width(); ++x) {
            if (left + x >= kPageWidth || top + y >= kPageHeight) continue;
            uint8_t& pixel = page.at(left + x, top + y);
            const int cover = kWhite - mask.at(x, y);
            pixel = static_cast<uint8_t>((label.at(x, y) * cover + pixel * (kWhite - cover)) / kWhite);
        }
    }
    return {{data.value, moved(corners, left, top), angle}};
}

// What the scanner does: skew, blur and noise, and a paper and ink that are not quite white and black.
struct Scanner {
    double skew = 0;
    double blur = 0;
    double noise = 0;
    bool jpeg = false;
    int threshold = 128;
};

Scanner scanner(Random& random, bool jpegAllowed, double mostSkew) {
    return {.skew = uniform(random, -mostSkew, mostSkew),
            .blur = uniform(random, 0.4, 1.1),
            .noise = uniform(random, 3, 14),
            .jpeg = jpegAllowed && chance(random, 1.0 / 3),
            .threshold = between(random, 110, 150)};
}

Corners skewed(const Corners& corners, double skew) {
    const Corners turned = rotated(corners, kPageWidth, kPageHeight, skew);
    const double cosine = std::abs(std::cos(skew * std::numbers::pi / 180));
    const double sine = std::abs(std::sin(skew * std::numbers::pi / 180));
    const double left = (std::lround(kPageWidth * cosine + kPageHeight * sine) - kPageWidth) / 2;
    const double top = (std::lround(kPageWidth * sine + kPageHeight * cosine) - kPageHeight) / 2;
    return moved(turned, -left, -top);
}

// The file's bytes, and the picture they hold.
std::pair<std::string, Image> scanned_file(const Image& page, const Scanner& scan, uint32_t seed) {
    const Image rotated = page.rotated(scan.skew);
    const int left = (rotated.width() - kPageWidth) / 2;
    const int top = (rotated.height() - kPageHeight) / 2;
    Image grey =
        rotated.cropped(left, top, kPageWidth, kPageHeight).faded(30, 240).blurred(scan.blur).noisy(scan.noise, seed);
    if (scan.jpeg) return {jpeg_bytes(grey, Depth::kGrey), grey};
    TiffPage tiff{.image = grey.thresholded(static_cast<uint8_t>(scan.threshold)),
                  .compression = TiffCompression::kGroup4};
    return {tiff_bytes({tiff}), tiff.image};
}

struct Case {
    int number = 0;
    PageKind pageKind = PageKind::kScanned;
    std::string kindName;  // of the symbols, or of the settings on an empty page
    std::string settings;
    std::string type;
    std::vector<Placed> symbols;
    Scanner scan;
    std::string file;
    Image picture;
};

const Kind& kind_named(std::string_view name) {
    for (const Kind& kind : kKinds) {
        if (kind.name == name) return kind;
    }
    throw std::invalid_argument("no kind " + std::string(name));
}

Case make_case(int number, PageKind pageKind, std::string_view kindName, uint32_t seed, const PageStyle& style) {
    Random random(seed * 1000003u + static_cast<uint32_t>(number));
    Case made{.number = number, .pageKind = pageKind, .kindName = std::string(kindName)};
    Image page = style.bare ? Image(kPageWidth, kPageHeight) : letter(random);
    if (pageKind == PageKind::kEmpty) {
        made.settings = kindName == "defaults" ? "" : std::string(kEverythingOn);
    } else {
        const Kind& kind = kind_named(kindName);
        made.settings = std::string(kind.settings) + (pageKind == PageKind::kTilted ? "<DeskewMode>6</>" : "");
        made.type = kind.type;
        made.symbols = pageKind == PageKind::kTilted ? stick_label(page, kind, random)
                                                     : paste_symbols(page, kind, chance(random, 0.25) ? 2 : 1, random);
        if (made.symbols.size() > 1) made.settings += "<MaxBarcodesPerPage>0</>";
    }
    made.scan = scanner(random, pageKind != PageKind::kTilted, style.mostSkew);
    for (Placed& symbol : made.symbols) {
        symbol.corners = skewed(symbol.corners, made.scan.skew);
        symbol.readingAngle += made.scan.skew;
    }
    std::tie(made.file, made.picture) = scanned_file(page, made.scan, seed + number);
    return made;
}

// A result's direction is the way its scan line ran, turned by the angle at which the page was scanned: one of the
// eight directions 45 degrees apart. Scan lines slant and a matrix symbol is read at any angle, so a direction passes
// that lies within `tolerance` degrees of the way the symbol reads, `degrees` clockwise from left to right.
bool direction_fits(int direction, double degrees, double tolerance) {
    constexpr int kSectors[] = {1, 16, 2, 32, 4, 64, 8, 128};
    for (int sector = 0; sector < 8; ++sector) {
        if (direction != kSectors[sector]) continue;
        const double apart = std::fmod(std::abs(degrees - 45.0 * sector), 360);
        return std::min(apart, 360 - apart) <= tolerance;
    }
    return false;
}

// The result's rectangle holds the symbol's centre and reaches no more than a little beyond its corners.
bool lies_on(const Barcode& found, const Corners& corners) {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& corner : corners) {
        left = std::min(left, corner[0]), right = std::max(right, corner[0]);
        top = std::min(top, corner[1]), bottom = std::max(bottom, corner[1]);
    }
    const double slack = 0.15 * std::max(right - left, bottom - top) + 10;
    const double x = (found.left + found.right) / 2.0, y = (found.top + found.bottom) / 2.0;
    return x > left && x < right && y > top && y < bottom && found.left > left - slack && found.top > top - slack &&
           found.right < right + slack && found.bottom < bottom + slack;
}

std::string corners_text(const Corners& corners) {
    char text[120];
    std::snprintf(text, sizeof text, " (modules %.0f,%.0f %.0f,%.0f %.0f,%.0f %.0f,%.0f)", corners[0][0], corners[0][1],
                  corners[1][0], corners[1][1], corners[2][0], corners[2][1], corners[3][0], corners[3][1]);
    return text;
}

struct Tally {
    int pages = 0;
    int drawn = 0;
    int read = 0;
    int missed = 0;
    int wrong = 0;
    int misplaced = 0;
    int misdirected = 0;
    int silent = 0;  // pages with no barcode on which nothing was reported
};

struct Options {
    int pages = 20;
    uint32_t seed = 1;
    int threads = 3;
    std::string only;
    bool show = false;
    int onlyCase = -1;
    std::string trace;
    std::string keep;
    std::string extra;  // settings added to every scan's
    PageStyle style;
};

std::string describe(const Case& made) {
    char text[160];
    std::snprintf(text, sizeof text, "case %d %s %s (%s, skew %.2f, blur %.2f, noise %.1f, threshold %d)", made.number,
                  kPageKindNames[static_cast<int>(made.pageKind)].data(), made.kindName.c_str(),
                  made.scan.jpeg ? "jpeg" : "tiff", made.scan.skew, made.scan.blur, made.scan.noise,
                  made.scan.threshold);
    return text;
}

Tally scan_case(const Case& made, const Options& options, std::mutex& printing) {
    TemporaryFolder folder;
    const std::string path = (options.keep.empty() ? folder.path() : options.keep) + "/case-" +
                             std::to_string(made.number) + (made.scan.jpeg ? ".jpg" : ".tif");
    write_file(path, made.file);
    if (!options.keep.empty()) write_file(path + ".png", png_bytes(made.picture));
    std::string settings = made.settings + "<MaxThreads>1</>" + options.extra;
    if (!options.trace.empty()) settings += "<Debug>" + options.trace + "</>";
    Session session(settings);
    Barcodes found;
    std::string failure;
    try {
        found = session.scan_file(path);
    } catch (const std::exception& error) {
        failure = error.what();
    }

    Tally tally{.pages = 1, .drawn = static_cast<int>(made.symbols.size())};
    std::vector<std::string> notes;
    if (!failure.empty()) notes.push_back("the scan failed: " + failure);
    for (const Barcode& barcode : found) {
        const auto symbol = std::find_if(made.symbols.begin(), made.symbols.end(), [&](const Placed& placed) {
            return barcode.type == made.type && barcode.value == placed.value;
        });
        if (symbol == made.symbols.end()) {
            ++tally.wrong;
            notes.push_back("wrong " + barcode.type + " \"" + barcode.value + "\"");
            continue;
        }
        char where[160];
        std::snprintf(where, sizeof where, " at %d,%d-%d,%d direction %d", barcode.left, barcode.top, barcode.right,
                      barcode.bottom, barcode.direction);
        if (!lies_on(barcode, symbol->corners)) {
            ++tally.misplaced;
            notes.push_back("misplaced \"" + barcode.value + "\"" + where + corners_text(symbol->corners));
        }
        if (!direction_fits(barcode.direction, symbol->readingAngle, made.pageKind == PageKind::kTilted ? 50 : 25)) {
            ++tally.misdirected;
            notes.push_back("misdirected \"" + barcode.value + "\"" + where + ", reads at " +
                            std::to_string(std::lround(symbol->readingAngle)) + " degrees");
        }
    }
    for (const Placed& symbol : made.symbols) {
        const bool read = std::any_of(found.begin(), found.end(), [&](const Barcode& barcode) {
            return barcode.type == made.type && barcode.value == symbol.value;
        });
        ++(read ? tally.read : tally.missed);
        if (!read) {
            notes.push_back("missed \"" + symbol.value + "\" reading at " +
                            std::to_string(std::lround(symbol.readingAngle)) + " degrees" +
                            corners_text(symbol.corners));
        }
    }
    if (made.symbols.empty() && found.empty() && failure.empty()) tally.silent = 1;
    if (options.show && !notes.empty()) {
        std::lock_guard lock(printing);
        std::printf("%s\n", describe(made).c_str());
        for (const std::string& note : notes) std::printf("    %s\n", note.c_str());
    }
    return tally;
}

struct Plan {
    PageKind pageKind;
    std::string kindName;
};

std::vector<Plan> plans(const Options& options) {
    std::vector<Plan> all;
    for (const Kind& kind : kKinds) all.push_back({PageKind::kScanned, std::string(kind.name)});
    for (std::string_view name : kTiltedKinds) all.push_back({PageKind::kTilted, std::string(name)});
    all.push_back({PageKind::kEmpty, "defaults"});
    all.push_back({PageKind::kEmpty, "everything-on"});
    if (options.only.empty()) return all;
    std::vector<Plan> chosen;
    for (const Plan& plan : all) {
        if (plan.kindName == options.only || kPageKindNames[static_cast<int>(plan.pageKind)] == options.only) {
            chosen.push_back(plan);
        }
    }
    return chosen;
}

Options parse(int argc, char** argv) {
    Options options;
    Arguments arguments(argc, argv);
    while (const std::optional<std::string_view> option = arguments.next()) {
        if (*option == "--pages")
            options.pages = std::atoi(arguments.value());
        else if (*option == "--seed")
            options.seed = static_cast<uint32_t>(std::atol(arguments.value()));
        else if (*option == "--threads")
            options.threads = std::clamp(std::atoi(arguments.value()), 1, 3);
        else if (*option == "--only")
            options.only = arguments.value();
        else if (*option == "--case")
            options.onlyCase = std::atoi(arguments.value());
        else if (*option == "--trace")
            options.trace = arguments.value();
        else if (*option == "--keep")
            options.keep = arguments.value();
        else if (*option == "--settings")
            options.extra = arguments.value();
        else if (*option == "--most-skew")
            options.style.mostSkew = std::atof(arguments.value());
        else if (*option == "--bare")
            options.style.bare = true;
        else if (*option == "--show")
            options.show = true;
        else
            arguments.refuse();
    }
    return options;
}

int run(const Options& options) {
    // Case numbers do not depend on --only, so that a case shown once can be scanned again alone.
    std::vector<Plan> all = plans(Options{});
    std::vector<std::pair<int, Plan>> work;
    const std::vector<Plan> chosen = plans(options);
    for (size_t p = 0; p < all.size(); ++p) {
        const bool wanted = std::any_of(chosen.begin(), chosen.end(), [&](const Plan& plan) {
            return plan.pageKind == all[p].pageKind && plan.kindName == all[p].kindName;
        });
        for (int i = 0; i < options.pages && wanted; ++i) {
            const int number = static_cast<int>(p) * 1000 + i;
            if (options.onlyCase < 0 || options.onlyCase == number) work.push_back({number, all[p]});
        }
    }

    std::map<std::pair<int, std::string>, Tally> tallies;
    std::mutex mutex, printing;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < work.size();) {
            const auto& [number, plan] = work[i];
            const Case made = make_case(number, plan.pageKind, plan.kindName, options.seed, options.style);
            const Tally tally = scan_case(made, options, printing);
            std::lock_guard lock(mutex);
            Tally& sum = tallies[{static_cast<int>(plan.pageKind), plan.kindName}];
            sum.pages += tally.pages, sum.drawn += tally.drawn, sum.read += tally.read, sum.missed += tally.missed;
            sum.wrong += tally.wrong, sum.misplaced += tally.misplaced, sum.misdirected += tally.misdirected;
            sum.silent += tally.silent;
        }
    };
    run_on_threads(options.threads, worker);

    std::printf("%-8s %-17s %6s %6s %6s %6s %6s %9s %11s %7s\n", "page", "kind", "pages", "drawn", "read", "missed",
                "wrong", "misplaced", "misdirected", "silent");
    int wrong = 0;
    for (const auto& [key, tally] : tallies) {
        std::printf("%-8s %-17s %6d %6d %6d %6d %6d %9d %11d %7d\n", kPageKindNames[key.first].data(),
                    key.second.c_str(), tally.pages, tally.drawn, tally.read, tally.missed, tally.wrong,
                    tally.misplaced, tally.misdirected, tally.silent);
        wrong += tally.wrong;
    }
    return wrong == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vemrak::test

int main(int argc, char** argv) {
    using namespace vemrak::test;
    return sweep_main("page_sweep", [&] { return run(parse(argc, argv)); });
}
