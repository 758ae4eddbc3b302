#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bit_rows.h"
#include "readers/matrix/qr_finder.h"
#include "readers/matrix/qr_tables.h"
#include "readers/matrix/qr_timing.h"
#include "readers/matrix/reed_solomon.h"
#include "tests/support/files.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

using testing::UnorderedElementsAreArray;

// The median-filter retry would hide what the first scan misses.
const std::string kQrOnly = "<ReadQRCode>1</><MaxBarcodesPerPage>0</><QRCodeAutoMedianFilter>0</>";

Symbol qr(std::string data, int version = 0, QrLevel level = QrLevel::kM) {
    return {.symbology = Symbology::kQrCode,
            .data = std::move(data),
            .option1 = static_cast<int>(level) + 1,
            .option2 = version,
            .modulePixels = 4};
}

std::string random_text(size_t length, uint32_t seed, std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz") {
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < length) text += alphabet[random() % alphabet.size()];
    return text;
}

Texts read(const Image& page, const std::string& settings = "", Depth depth = Depth::kGrey) {
    return values(Session(kQrOnly + settings).scan(page, depth));
}

Image side_by_side(const std::vector<Image>& images) {
    const int pitch = images.front().width();
    Image page(pitch * static_cast<int>(images.size()), pitch);
    for (size_t i = 0; i < images.size(); ++i) page.paste(images[i], static_cast<int>(i) * pitch, 0);
    return page;
}

void invert(ModuleGrid& grid, int left, int top, int columns = 1, int rows = 1) {
    for (int y = top; y < top + rows; ++y) {
        for (int x = left; x < left + columns; ++x) grid[y][x] = grid[y][x] == '#' ? '.' : '#';
    }
}

// The row search skips, before the ratio test, every five runs whose centre is narrower than this.
TEST(Qr, NoRatioTestPassesWithACentreThatTheRowSearchSkips) {
    std::mt19937 random(7);
    for (const int tolerance : {-1, 0, 1, 3}) {
        QrFinderProbe probe{.tolerance = tolerance};
        for (int trial = 0; trial < 200'000; ++trial) {
            const int module = 1 + static_cast<int>(random() % (trial % 2 == 0 ? 6 : 300));
            std::uniform_int_distribution<int> width(0, 2 * module + 1);
            const QrFinderWidths widths{width(random), width(random), module + 2 * width(random), width(random),
                                        width(random)};
            if (_vk_qr_finder_ratio_test(probe, widths) == 0) continue;
            const int others = widths[0] + widths[1] + widths[3] + widths[4];
            ASSERT_LE(2 * others, 5 * widths[2] + 14 * std::max(tolerance, 0) + 7)
                << widths[0] << ' ' << widths[1] << ' ' << widths[2] << ' ' << widths[3] << ' ' << widths[4];
        }
    }
}

// One picture in the three forms that a finder's cross-section is read from: grey, grey light on dark, and one bit a
// pixel with its rows stored bottom up. Every row is followed by dark padding, which no walk may take for ink.
struct FinderPages {
    std::vector<uint8_t> grey, invertedGrey, bits;
    std::array<QrFinderProbe, 3> probes;
};

FinderPages finder_pages(const std::vector<bool>& dark, int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    FinderPages pages;
    const int greyStep = width + 16, bitStep = (width + 7) / 8 + 2;
    pages.grey.assign(static_cast<size_t>(greyStep) * height, 0);
    pages.invertedGrey.assign(pages.grey.size(), 0xFF);
    pages.bits.assign(static_cast<size_t>(bitStep) * height, 0xFF);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool isDark = dark[static_cast<size_t>(y) * width + x];
            // Greys right up to the threshold on either side, where the polarities part.
            constexpr int kLight = kQrDefaultThreshold;
            const auto grey = static_cast<uint8_t>(isDark ? random() % kLight : kLight + random() % (256 - kLight));
            pages.grey[static_cast<size_t>(y) * greyStep + x] = grey;
            pages.invertedGrey[static_cast<size_t>(y) * greyStep + x] = static_cast<uint8_t>(255 - grey);
            if (!isDark) set_white(pages.bits.data() + static_cast<size_t>(height - 1 - y) * bitStep, x);
        }
    }
    const GreyPage bitPage{.topRow = pages.bits.data() + static_cast<size_t>(height - 1) * bitStep,
                           .rowStep = -bitStep,
                           .width = width,
                           .height = height,
                           .twoLevel = true};
    pages.probes = {
        QrFinderProbe{.image = {.page = {pages.grey.data(), greyStep, width, height}}},
        QrFinderProbe{.image = {.page = {pages.invertedGrey.data(), greyStep, width, height}, .inverted = true}},
        QrFinderProbe{.image = {.page = bitPage}}};
    return pages;
}

// Finders of every module size up to 12, some against the borders, among runs of ink of every length and specks that
// the walks must bridge or end at. Each cross-section is measured from every pixel in both directions at several
// noises, and must come out the same on all three pages; where a finder is clean it must have its drawn size.
TEST(Qr, FinderCrossSectionsAreMeasuredAlikeOnEveryPage) {
    constexpr int kWidth = 317, kHeight = 170;
    std::vector<bool> dark(static_cast<size_t>(kWidth) * kHeight);
    const auto paint = [&](int left, int top, int width, int height, bool ink) {
        for (int y = std::max(top, 0); y < std::min(top + height, kHeight); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + width, kWidth); ++x)
                dark[static_cast<size_t>(y) * kWidth + x] = ink;
        }
    };
    std::mt19937 random(3);
    for (int run = 0; run < 120; ++run) {
        paint(static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight),
              1 + static_cast<int>(random() % 70), 1 + static_cast<int>(random() % 3), true);
    }
    for (int speck = 0; speck < 400; ++speck)
        paint(static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight), 1, 1, random() % 2 == 0);
    struct Drawn {
        Point corner;
        int module;
    };
    // Odd modules along the foot of the page and even ones along its top, from the left border to the right one.
    std::vector<Drawn> finders;
    for (const bool atTop : {false, true}) {
        for (int module = atTop ? 2 : 1, left = 0; module <= 12; module += 2) {
            const int side = 7 * module;
            if (module >= 11) left = kWidth - side;
            const int top = atTop ? 0 : kHeight - side;
            paint(left - 1, top - 1, side + 2, side + 2, false);
            for (int ring = 0; ring < 3; ++ring) {
                paint(left + ring * module, top + ring * module, side - 2 * ring * module, side - 2 * ring * module,
                      ring != 1);
            }
            finders.push_back({{left, top}, module});
            left += side + 3;
        }
    }

    FinderPages pages = finder_pages(dark, kWidth, kHeight, 5);
    int measured = 0;
    for (const int noise : {1, 3, 4}) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                for (const auto measure : {_vk_qr_measure_horizontal, _vk_qr_measure_vertical}) {
                    std::array<std::optional<QrExtent>, 3> extents;
                    for (size_t page = 0; page < 3; ++page) extents[page] = measure(pages.probes[page], {x, y}, noise);
                    measured += extents[0].has_value();
                    for (size_t page = 1; page < 3; ++page) {
                        ASSERT_EQ(extents[page].has_value(), extents[0].has_value()) << x << ' ' << y << ' ' << page;
                        if (!extents[0]) continue;
                        ASSERT_EQ(extents[page]->centre, extents[0]->centre) << x << ' ' << y << ' ' << page;
                        ASSERT_EQ(extents[page]->length, extents[0]->length) << x << ' ' << y << ' ' << page;
                    }
                }
            }
        }
    }
    EXPECT_GT(measured, 1000);

    for (const Drawn& finder : finders) {
        const int middle = 7 * finder.module / 2;
        const Point centre{finder.corner.x + middle, finder.corner.y + middle};
        for (QrFinderProbe& probe : pages.probes) {
            const std::optional<QrExtent> across = _vk_qr_measure_horizontal(probe, centre, 1);
            const std::optional<QrExtent> down = _vk_qr_measure_vertical(probe, centre, 1);
            ASSERT_TRUE(across && down) << finder.module;
            EXPECT_EQ(across->length, 7 * finder.module);
            EXPECT_EQ(down->length, 7 * finder.module);
            EXPECT_NEAR(across->centre, centre.x, 1) << finder.module;
            EXPECT_NEAR(down->centre, centre.y, 1) << finder.module;
        }
    }
}

TEST(Qr, EveryVersionIsReadAcrossLevelsMasksAndOrientations) {
    Session session(kQrOnly);
    for (int version = 1; version <= kQrMaxVersion; ++version) {
        const auto level = static_cast<QrLevel>(version % 4);
        Symbol symbol =
            qr(random_text(qr_capacity(QrModel::k2, version, level).data_codewords() - 3, version), version, level);
        symbol.option3 = (version % 8 + 1) << 8;  // the mask
        symbol.modulePixels = 2;
        const Barcodes found = session.scan(draw(symbol).turned(version / 4 % 4), Depth::kBlackAndWhite);
        EXPECT_EQ(typed_values(found), Texts{"QRCODE:" + symbol.data}) << "version " << version;
    }
}

TEST(Qr, EveryModeIsReadAtEveryCountWidth) {
    for (const int version : {9, 10, 26, 27}) {
        Symbol symbol = qr("01234567890123456789HELLO WORLD $%*+-./:lower case 日本語のテキスト、点茗", version);
        symbol.input = Input::kUtf8;
        EXPECT_EQ(read(draw(symbol)), Texts{symbol.data}) << "version " << version;
    }
}

TEST(Qr, TheTextSettingsTakeEffect) {
    Symbol kanji = qr("点茗");
    kanji.input = Input::kUtf8;
    EXPECT_EQ(read(draw(kanji), "<QRCodeKanjiModeConvertUTF8>0</>"), Texts{"\xC2\x93_äª"});
    EXPECT_EQ(read(draw(qr("\xD6\xD0\xCE\xC4")), "<QRCodeByteMode>4</>"), Texts{"中文"});
    EXPECT_EQ(read(draw(qr("café")), "<QRCodeAutoUTF8>0</>"), Texts{"cafÃ©"});
}

TEST(Qr, BytesAreReadInTheCharacterSetThatTheSymbolNames) {
    const struct {
        int eci;
        Input input;
        std::string data, value;
    } cases[] = {
        {20, Input::kUtf8, "日本語のテキスト", "日本語のテキスト"},
        {28, Input::kUtf8, "中文繁體字", "中文繁體字"},
        {29, Input::kUtf8, "中文简体字", "中文简体字"},
        {31, Input::kUtf8, "中文简体字", "中文简体字"},
        {32, Input::kUtf8, "中文简体字", "中文简体字"},
        {26, Input::kUtf8, "Ωμέγα café", "Ωμέγα café"},
        {3, Input::kUtf8, "café", "café"},
        {28, Input::kBytes, "caf\xE9", "café"},  // not Big5 after all
    };
    for (const auto& c : cases) {
        Symbol symbol = qr(c.data);
        symbol.input = c.input;
        symbol.eci = c.eci;
        EXPECT_EQ(read(draw(symbol)), Texts{c.value}) << "ECI " << c.eci << " " << c.data;
    }
}

TEST(Qr, BinaryDataSurvives) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    Session session(kQrOnly);
    ASSERT_EQ(session.scan(draw(qr(bytes))).size(), 1u);
    EXPECT_EQ(session.raw_value(), bytes);
}

TEST(Qr, ReportsWhereTheSymbolLiesAndHowItReads) {
    constexpr int kDirections[] = {1, 2, 4, 8};
    const Image symbol = draw(qr("where", 2));  // from pixel 48 to 147
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        const Barcodes found = Session(kQrOnly).scan(Image(400, 300).paste(symbol.turned(turns), 100, 20));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].direction, kDirections[turns]);
        EXPECT_NEAR(found[0].left, 148, 5);
        EXPECT_NEAR(found[0].top, 68, 5);
        EXPECT_NEAR(found[0].right, 247, 5);
        EXPECT_NEAR(found[0].bottom, 167, 5);
    }

    Symbol odd = qr("corners", 1);
    odd.modulePixels = 3;
    EXPECT_EQ(read(draw(odd), "<Show2DCornersInResults>1</>"), Texts{"corners@88,46,46,88,46,46"});
}

TEST(Qr, TheCornersOfADeskewedSymbolAreThoseOnThePage) {
    // Too large to be read at this angle without turning the page. Its finders' centres are 280 pixels apart.
    const Image page = draw(qr("corners", 15)).rotated(25).thresholded();
    const Texts found = read(page, "<Show2DCornersInResults>1</><DeskewMode>6</>");
    ASSERT_EQ(found.size(), 1u);
    int rightX, rightY, bottomX, bottomY, cornerX, cornerY;
    ASSERT_EQ(std::sscanf(found[0].c_str(), "corners@%d,%d,%d,%d,%d,%d", &rightX, &rightY, &bottomX, &bottomY, &cornerX,
                          &cornerY),
              6);
    EXPECT_NEAR(rightX - cornerX, 254, 4);
    EXPECT_NEAR(rightY - cornerY, 118, 4);
    EXPECT_NEAR(rightX + bottomX, page.width(), 8);
    EXPECT_NEAR(rightY + bottomY, page.height(), 8);
}

TEST(Qr, IsReadFromImperfectPages) {
    const std::string text = "imperfect page";
    const Image small = draw(qr(text, 1, QrLevel::kL));
    const Image medium = draw(qr(text, 5));
    const Image large = draw(qr(text, 20));
    const struct {
        const char* name;
        Image page;
    } cases[] = {
        {"seen from the back", draw(qr(text, 8)).mirrored()},
        {"light on dark, closely cropped", medium.cropped(32, 32, 180, 180).inverted()},
        {"blurred and noisy", medium.blurred(1.3).noisy(15)},
        {"pale, with nothing darker than mid-grey", medium.faded(140, 220).blurred(0.8)},
        {"a fraction of a pixel to a module", large.scaled(0.62)},
        {"large and askew", large.rotated(1.5)},
        {"too slanted for a row to cross two finders", medium.rotated(20)},
        {"standing on a corner", small.rotated(135)},
        {"one finder destroyed", draw(qr(text, 2)).fill(48, 120, 20, 28, kWhite)},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.page, "<DeskewMode>0</>"), Texts{text}) << c.name;
    EXPECT_EQ(read(medium.inverted(), "<QrCodeReadInverted>0</>"), Texts{});
}

// The finders of a symbol beyond version 11 stand further apart than QRCodeRatio1 finder sizes, and from version 23
// they are smaller than 0.07 of their distance; a row crosses two of them only while the symbol is all but upright.
// Those of version 11 at a slant are within the limit of the corner, but not the two others of each other. The last
// case is taken for version 9, whose version information names 26: the count of its timing patterns must set it right.
TEST(Qr, LargeSymbolsAreReadFromASheetThatWentThroughTheScannerCrooked) {
    const struct {
        int version;
        double degrees;
        double keystone;
        Depth depth;
        int quarterTurns = 0;
    } cases[] = {
        {12, 3.5, 0, Depth::kGrey},
        {15, -2.5, 0.02, Depth::kBlackAndWhite},
        {20, 2, 0.01, Depth::kGrey},
        {25, -4, 0.03, Depth::kBlackAndWhite},
        {33, 3, 0.02, Depth::kGrey},
        {40, 2, 0, Depth::kBlackAndWhite},
        {40, -5, 0.03, Depth::kGrey},
        {11, 6, 0, Depth::kGrey},
        {11, -4.5, 0.02, Depth::kBlackAndWhite, 2},
        {10, 6, 0.02, Depth::kGrey, 1},
    };
    for (const auto& c : cases) {
        const std::string text = random_text(60, c.version);
        const Image page =
            draw(qr(text, c.version, QrLevel::kQ)).keystoned(c.keystone).turned(c.quarterTurns).rotated(c.degrees);
        EXPECT_EQ(read(page, "<DeskewMode>0</>", c.depth), Texts{text}) << c.version << " at " << c.degrees;
    }
}

// Two version 25 symbols side by side, and the centres of their finders.
TEST(Qr, ATimingPatternJoinsTheCornerFinderToTheOthersOfItsSymbolAlone) {
    constexpr int kModule = 4, kQuiet = 12, kSize = 117;
    const Image symbol = draw(qr(random_text(200, 25), 25));
    const Image page = side_by_side({symbol, symbol});
    const QrImage image{.page = {page.pixels().data(), page.width(), page.width(), page.height()}};
    const auto finder = [&](int symbolIndex, int column, int row) {
        const auto centre = [&](int module) { return (2 * (kQuiet + module) + 1) * kModule / 2; };
        return QrFinder{.centre = {symbolIndex * symbol.width() + centre(column), centre(row)},
                        .width = 7 * kModule,
                        .height = 7 * kModule};
    };
    const QrFinder corner = finder(0, 3, 3), right = finder(0, kSize - 4, 3), bottom = finder(0, 3, kSize - 4);
    EXPECT_TRUE(qr_joined_by_timing(image, corner, right));
    EXPECT_TRUE(qr_joined_by_timing(image, bottom, corner));
    EXPECT_FALSE(qr_joined_by_timing(image, right, bottom)) << "the diagonal";
    EXPECT_FALSE(qr_joined_by_timing(image, corner, finder(1, 3, 3))) << "two corners in a row";
    EXPECT_FALSE(qr_joined_by_timing(image, right, finder(1, kSize - 4, 3))) << "two right finders in a row";
    EXPECT_FALSE(qr_joined_by_timing(image, bottom, finder(1, 3, kSize - 4))) << "two bottom finders in a row";
}

// In perspective the bottom right alignment pattern of a large symbol lies a few modules from where the finders put
// it; at a slant only the search by rays can see it, and it must reach that far.
TEST(Qr, TheAlignmentPatternOfALargeSymbolInPerspectiveIsFoundAtASlant) {
    const struct {
        int version;
        double keystone;
        double degrees;
    } cases[] = {{30, 0.03, 30}, {35, 0.03, 20}, {40, 0.02, 25}};
    for (const auto& c : cases) {
        Symbol symbol = qr("perspective", c.version);
        symbol.modulePixels = 5;
        const Image page = draw(symbol).keystoned(c.keystone).rotated(c.degrees);
        EXPECT_EQ(read(page, "<DeskewMode>0</>"), Texts{"perspective"}) << c.version << " at " << c.degrees;
    }
}

// The timing patterns show how far the rows and the columns of a symbol in perspective lie from their predicted
// places, along the patterns; at a steep slant that is far from either axis of the image.
TEST(Qr, TheTimingPatternsPlaceTheModulesOfASteepSymbolInPerspective) {
    const struct {
        int version;
        int modulePixels;
        double degrees;
    } cases[] = {{35, 4, 33}, {40, 4, 38}, {40, 5, 42}};
    for (const auto& c : cases) {
        Symbol symbol = qr("steep", c.version);
        symbol.modulePixels = c.modulePixels;
        const Image page = draw(symbol).keystoned(0.03).rotated(c.degrees);
        EXPECT_EQ(read(page, "<DeskewMode>0</>"), Texts{"steep"}) << c.version << " at " << c.degrees;
    }
}

TEST(Qr, ASymbolCutByThePageEdgeIsReadWholeOrNotAtAll) {
    // The estimates of its version, its alignment patterns and its far corner then point off the page.
    using testing::AnyOf;
    for (const int version : {2, 7, 12}) {
        const std::string text = random_text(12, version);
        const Image drawn = draw(qr(text, version, QrLevel::kH));
        const int margin = 12 * 4;
        for (int turns = 0; turns < 4; ++turns) {
            const Image turned = drawn.turned(turns);
            for (int cut = -8; cut <= 40; cut += 3) {
                const Image page = turned.cropped(margin + cut, 0, turned.width() - margin - cut, turned.height());
                EXPECT_THAT(read(page), AnyOf(Texts{}, Texts{text})) << version << " " << turns << " " << cut;
            }
        }
    }
}

TEST(Qr, FinderPatternsInTheDataDoNotHideALargeSymbol) {
    const Symbol symbol = qr("decoys", 14, QrLevel::kH);
    ModuleGrid grid = encode(symbol);
    const auto add_decoy = [&](int left, int top) {
        for (int y = 0; y < 8; ++y) grid[top + y].replace(left - 1, 9, "." + grid[y].substr(0, 8));
    };
    add_decoy(50, 0);
    add_decoy(65, 65);
    for (int turns = 0; turns < 4; ++turns) EXPECT_EQ(read(draw_modules(grid).turned(turns)), Texts{"decoys"}) << turns;
}

// The lines of the trace of the page's scan that begin with `start`. On one thread: the two directions' passes would
// write the trace at once, and a line of one, written in pieces, may have a line of the other within it.
std::vector<std::string> traced(const Image& page, std::string_view start, Depth depth) {
    const TemporaryFolder folder;
    const std::string trace = folder.file("trace.txt");
    { Session(kQrOnly + "<DeskewMode>0</><MaxThreads>1</><Debug>" + trace + "</>").scan(page, depth); }
    std::vector<std::string> lines;
    std::istringstream text(read_file(trace));
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with(start)) lines.push_back(line);
    }
    return lines;
}

// What the scan traced of each symbol it tried: its finders, then what it made of them.
constexpr std::string_view kSymbolTrace = "QR symbol: ";
constexpr std::string_view kTriedTriple = "QR symbol: finders";
constexpr std::string_view kSampledTriple = "QR symbol: version estimate";

// A finder's rings, of modules `across` by `down` pixels.
void draw_finder(Image& page, Point centre, int across, int down) {
    for (const auto& [modules, grey] : {std::pair{7, kBlack}, {5, kWhite}, {3, kBlack}}) {
        page.fill(centre.x - modules * across / 2, centre.y - modules * down / 2, modules * across, modules * down,
                  grey);
    }
}

// Box-shaped letters pass for finders whose modules are three times as tall as wide, and three of them for a triple;
// their distances, though, are those of square modules. Such a triple is turned down before any grid is sampled.
TEST(Qr, FindersThatDoNotFitTheirDistancesAreNotSampled) {
    constexpr int kAcross = 5, kDown = 17;
    Image page(700, 700);
    for (const Point centre : {Point{150, 150}, {470, 150}, {150, 470}}) draw_finder(page, centre, kAcross, kDown);
    // Letters between the first two, as on a line of text: a line across them crosses no space too wide for a symbol.
    for (int x = 190; x < 440; x += 30) page.fill(x, 140, 10, 20, kBlack);
    for (const Depth depth : {Depth::kGrey, Depth::kBlackAndWhite}) {
        const std::vector<std::string> lines = traced(page, kSymbolTrace, depth);
        int drawn = 0;  // triples of the three shapes, without a predicted one
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].starts_with(kTriedTriple) || lines[i].ends_with("predicted")) continue;
            ++drawn;
            EXPECT_FALSE(i + 1 < lines.size() && lines[i + 1].starts_with(kSampledTriple)) << lines[i];
        }
        EXPECT_GT(drawn, 0);
    }
}

// A symbol with a finder destroyed shows its two others: either across its diagonal, or on one side joined by the
// timing pattern. Two lone finder shapes are sampled with a third predicted across their diagonal alone, while the two
// finders left of a symbol on a side are still read beside such shapes.
TEST(Qr, APredictedFinderBesideTwoSeenIsSampledOnlyWhereATimingPatternJoinsThem) {
    constexpr int kModule = 5;
    Image shapes(900, 900);
    for (const Point centre : {Point{150, 150}, {280, 150}, {650, 450}, {650, 580}}) {
        draw_finder(shapes, centre, kModule, kModule);
    }
    const auto distance = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    for (const Depth depth : {Depth::kGrey, Depth::kBlackAndWhite}) {
        const std::vector<std::string> lines = traced(shapes, "QR ", depth);
        int sampled = 0;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            Point p, q, third;
            int ids[3];
            if (!lines[i].ends_with(" predicted") || !lines[i + 1].starts_with(kTriedTriple) ||
                std::sscanf(lines[i].c_str(), "QR triple %d (%d,%d) %d (%d,%d) %d (%d,%d)", &ids[0], &p.x, &p.y,
                            &ids[1], &q.x, &q.y, &ids[2], &third.x, &third.y) != 9) {
                continue;
            }
            ++sampled;
            EXPECT_NEAR(distance(third, p), distance(third, q), 0.1 * distance(p, q)) << lines[i];
        }
        EXPECT_GT(sampled, 0);
    }

    const std::string text = "two finders left";
    Image page(900, 900);
    page.paste(draw(qr(text, 2)).fill(48, 120, 20, 28, kWhite), 0, 0);
    for (const Point centre : {Point{650, 450}, {650, 650}}) draw_finder(page, centre, 4, 4);
    for (const Depth depth : {Depth::kGrey, Depth::kBlackAndWhite}) {
        EXPECT_EQ(read(page, "<DeskewMode>0</>", depth), Texts{text}) << static_cast<int>(depth);
    }
}

// Each line across two finders of a symbol that does not decode meets its triple again, and the page pass may meet it
// after them; the same finders at the same threshold and scale are sampled once.
TEST(Qr, ASymbolThatDoesNotDecodeIsSampledOnceForEachWayItIsSeen) {
    ModuleGrid grid = encode(qr(random_text(100, 10), 10, QrLevel::kL));
    invert(grid, 20, 20, 25, 25);
    const Image page = draw_modules(grid, 4);
    for (const Depth depth : {Depth::kGrey, Depth::kBlackAndWhite}) {
        std::vector<std::string> tried = traced(page, kTriedTriple, depth);
        ASSERT_THAT(tried, testing::Not(testing::IsEmpty()));
        std::ranges::sort(tried);
        if (const auto twice = std::ranges::adjacent_find(tried); twice != tried.end()) {
            ADD_FAILURE() << "sampled twice: " << *twice;
        }
    }
}

// The two rightmost columns of a version 1 symbol hold its first three codewords, the next two the following three.
ModuleGrid with_wrong_codewords(ModuleGrid grid, int count) {
    for (int i = 0; i < count; ++i) invert(grid, 19 - i / 3 * 2, 9 + i % 3 * 4, 2, 4);
    return grid;
}

TEST(Qr, DamageIsRepairedUpToTheCapacityAndBeyondItGivesNoValue) {
    constexpr std::pair<QrLevel, int> kCapacities[] = {
        {QrLevel::kL, 3}, {QrLevel::kM, 5}, {QrLevel::kQ, 6}, {QrLevel::kH, 8}};
    for (const auto& [level, capacity] : kCapacities) {
        SCOPED_TRACE(capacity);
        const ModuleGrid grid = encode(qr("damaged", 1, level));
        EXPECT_EQ(read(draw_modules(with_wrong_codewords(grid, capacity))), Texts{"damaged"});

        const Image ruined = draw_modules(with_wrong_codewords(grid, capacity + 1));
        EXPECT_EQ(read(ruined), Texts{});
        EXPECT_EQ(read(ruined, "<ReportUnreadBarcodes>4</>"), Texts{"UNREAD"});
    }
}

// Codeword `index` (0 to 8) of a version 1 symbol, which lies in the rows below the finder on the right.
ModuleGrid with_codeword_changed(ModuleGrid grid, int index, uint8_t change) {
    const int strip = index / 3, right = 20 - 2 * strip, place = index % 3;
    for (int bit = 0; bit < 8; ++bit) {
        const int row = strip % 2 == 0 ? 20 - 4 * place - bit / 2 : 9 + 4 * place + bit / 2;
        if (change >> (7 - bit) & 1) invert(grid, right - bit % 2, row);
    }
    return grid;
}

TEST(Qr, DamageThatDeceivesTheCorrectionGivesNoValue) {
    // Level L of version 1 has seven error-correction codewords but corrects with six syndromes, which see nothing of
    // damage by (x + 1)(x + 2)(x + 4)(x + 8)(x + 16)(x + 32). The seventh sees it.
    const auto& field = kQrReedSolomon;
    std::vector<uint8_t> damage{1};
    for (int root = 0; root < 6; ++root) {
        damage.push_back(0);
        for (size_t i = damage.size() - 1; i > 0; --i) {
            if (damage[i - 1] != 0) damage[i] ^= field.power[field.logarithm[damage[i - 1]] + root];
        }
    }
    ModuleGrid grid = encode(qr("deceived", 1, QrLevel::kL));
    for (int i = 0; i < 7; ++i) grid = with_codeword_changed(grid, i, damage[i]);
    const Image page = draw_modules(grid);
    EXPECT_EQ(read(page, "<QRCodeByteMode>10</>"), Texts{}) << "not even as codewords";
    EXPECT_EQ(read(page, "<ReportUnreadBarcodes>4</>"), Texts{"UNREAD"});
}

TEST(Qr, TheStartOfAWebAddressIsRestored) {
    const auto read_damaged = [](const std::string& text) {
        ModuleGrid grid = with_wrong_codewords(encode(qr(text, 1, QrLevel::kL)), 1);
        invert(grid, 17, 9, 2, 4);
        invert(grid, 9, 9, 4, 1);
        invert(grid, 2, 9, 2, 1);
        return read(draw_modules(grid));
    };
    EXPECT_EQ(read_damaged("http://a.example"), Texts{"http://a.example"});
    EXPECT_EQ(read_damaged("https://a.example"), Texts{"https://a.example"});
    EXPECT_EQ(read_damaged("mailto:a.example"), Texts{});
}

TEST(Qr, TheFormatSurvivesDamageToEitherCopyOrALittleToBoth) {
    const ModuleGrid grid = encode(qr("format", 2));
    const auto read_damaged = [&](int aroundCorner, int split) {
        ModuleGrid damaged = grid;
        invert(damaged, 8, 0, 1, aroundCorner);
        invert(damaged, 25 - split, 8, split, 1);
        return read(draw_modules(damaged));
    };
    EXPECT_EQ(read_damaged(4, 2), Texts{"format"});
    EXPECT_EQ(read_damaged(2, 8), Texts{"format"});
    EXPECT_EQ(read_damaged(3, 3), Texts{"format"});
}

TEST(Qr, SpreadInkMisleadsOnlyTheFirstGuessAtTheVersion) {
    const auto read_spread = [](int version, int modulePixels) {
        Symbol symbol = qr("spread ink", version);
        symbol.modulePixels = modulePixels;
        return read(draw(symbol).blurred(1).thresholded(190));
    };
    EXPECT_EQ(read_spread(6, 4), Texts{"spread ink"}) << "taken for 5, read as its neighbour";
    EXPECT_EQ(read_spread(25, 5), Texts{"spread ink"}) << "taken for 24, read from its version information";
    // A version information sampled on too coarse a grid is not legible; the timing patterns can still be counted.
    EXPECT_EQ(read_spread(25, 4), Texts{"spread ink"}) << "taken for 23, read from its timing patterns";
    EXPECT_EQ(read_spread(40, 4), Texts{"spread ink"}) << "taken for 37, read from its timing patterns";
}

TEST(Qr, NeighboursAreEachReadOnce) {
    const Image page = side_by_side({draw(qr("one", 2)), draw(qr("two", 2)).turned(1), draw(qr("three", 2)).turned(2)});
    EXPECT_THAT(read(page), UnorderedElementsAreArray({"one", "two", "three"}));
    EXPECT_EQ(read(page, "<MultipleRead>0</>").size(), 1u);
}

Image draw_part(const std::string& text, int index, int count, const std::string& parity = "7", int version = 2) {
    Symbol symbol = qr(text, version, QrLevel::kL);
    symbol.structuredAppend = {.index = index, .count = count, .id = parity};
    symbol.modulePixels = 3;
    return draw(symbol);
}

TEST(QrStructuredAppend, PartsAreJoinedInOrderWithinTheirSequence) {
    const Image page = side_by_side({draw_part("c", 3, 3), draw_part("y", 2, 2, "9"), draw_part("a", 1, 3),
                                     draw_part("x", 1, 2, "9").turned(1), draw_part("b", 2, 3)});
    EXPECT_THAT(read(page), UnorderedElementsAreArray({"abc", "xy"}));
    EXPECT_THAT(read(page.rotated(20), "<DeskewMode>0</>"), UnorderedElementsAreArray({"abc", "xy"}));
}

TEST(QrStructuredAppend, AnIncompleteSequenceComesOutInParts) {
    const Image page = side_by_side({draw_part("a", 1, 3), draw_part("c", 3, 3)});
    EXPECT_THAT(read(page), UnorderedElementsAreArray({"a", "c"}));
}

TEST(QrStructuredAppend, NoTextIsDroppedHoweverLong) {
    const auto read_parts = [](const Texts& parts) {
        std::vector<Image> images;
        for (int i = 0; i < 3; ++i) images.push_back(draw_part(parts[i], i + 1, 3, "7", 25));
        return read(side_by_side(images));
    };
    Texts parts;
    for (const int length : {3000, 3000, 2191}) parts.push_back(random_text(length, parts.size(), "0123456789"));
    EXPECT_EQ(read_parts(parts), Texts{parts[0] + parts[1] + parts[2]});

    parts[2] += '0';
    EXPECT_THAT(read_parts(parts), UnorderedElementsAreArray(parts));
}

}  // namespace
}  // namespace vemrak::test
