/*
 * Draws Data Matrix symbols with an encoder, spoils the module grid or the finished image in a
 * known way, and reads the page back through a whole session. A description from `symbol` becomes
 * modules through `encode` or an image through `draw`; a changed grid goes through `draw_modules`
 * instead. The results are compared by value and, where it matters, by place, direction and
 * quality. One test calls the error correction directly, without a page.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "readers/matrix/datamatrix_codewords.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

using namespace std::string_literals;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// libzint's numbers for sizes.
enum Size { kAnySize = 0, k10x10 = 1, k20x20 = 6, k8x32 = 26, k16x36 = 29, k8x64 = 32, k8x144 = 36 };

constexpr int kModule = 4;
// The white border that `draw` leaves around a symbol: 48 pixels, so that an upright 20x20 symbol
// covers pixels 48 to 127 both ways.
constexpr int kMargin = 12 * kModule;
const std::string kValue = "Invoice 2041/7";

Symbol symbol(const std::string& data = kValue, int size = k20x20) {
    return {.symbology = Symbology::kDataMatrix, .data = data, .option2 = size, .modulePixels = kModule};
}

// The page is not deskewed, so that what is read is this reader's doing.
const std::string kSettings = "<ReadDataMatrix>1</><DeskewMode>1</><MaxThreads>1</>";
// Switches off the reading of skewed symbols as regions, so that a test using it cannot pass by
// that path.
const std::string kWithoutRegions = "<SkewedDatamatrix>0</>";

// A new session for each call, so nothing carries over between pages. `settings` follows
// kSettings, and the test of deskewed directions relies on its own DeskewMode overruling the
// earlier one.
Barcodes scan(const Image& page, const std::string& settings = "") {
    return Session(kSettings + settings).scan(page);
}

Texts read(const Image& page, const std::string& settings = "") {
    return values(scan(page, settings));
}

// The output of mt19937 is fixed by the standard, so a seed gives the same text everywhere. A
// character repeated in `alphabet` is drawn more often.
std::string random_text(std::mt19937& random, std::string_view alphabet, size_t length) {
    std::string text(length, ' ');
    for (char& character : text) character = alphabet[random() % alphabet.size()];
    return text;
}

// Columns come first in the lookup, rows second. The grid must have a size that the table knows,
// as the result is dereferenced unchecked.
const DataMatrixSize& size_of(const ModuleGrid& grid) {
    return *find_datamatrix_size(static_cast<int>(grid[0].size()), static_cast<int>(grid.size()));
}

void flip(char& module) {
    module = module == '#' ? '.' : '#';
}

// Adds `errors` to the first codewords of a symbol that has one data region.
ModuleGrid with_errors(ModuleGrid grid, const std::vector<uint8_t>& errors) {
    const DataMatrixSize& size = size_of(grid);
    const int columns = size.mappingColumns();
    for (int module = 0; module < size.mappingRows() * columns; ++module) {
        // Finds out by trial which bit a module carries: with this one module dark and the rest
        // light, the extracted codewords hold that single bit, or none if the module belongs to no
        // codeword. `errors` may not be longer than the symbol's codewords.
        MappingGrid probe(size.mappingRows() * columns);
        probe[module] = 1;
        const std::vector<uint8_t> bit = ExtractData(probe, size);
        for (size_t i = 0; i < errors.size(); ++i) {
            // The 1 skips the finder or timing modules at the left and at the top. With several
            // data regions the borders between them would shift the later modules, hence the limit
            // to one region.
            if (bit[i] & errors[i]) flip(grid[1 + module / columns][1 + module % columns]);
        }
    }
    return grid;
}

TEST(DataMatrix, ReadsEverySizeFilledToCapacity) {
    std::mt19937 random(1);
    for (int size = 1; size <= 48; ++size) {
        // A throwaway symbol of the same size tells the capacity. ASCII encodation packs two
        // digits into a codeword, so twice that many digits leave no room for a pad: 6 digits for
        // the 3 data codewords of 10x10.
        const int capacity = size_of(encode(symbol("1", size))).dataCodewords;
        const std::string digits = random_text(random, "0123456789", 2 * capacity);
        // The size number doubles as the number of quarter turns, which spreads the sizes over the
        // four orientations.
        EXPECT_EQ(typed_values(scan(draw(symbol(digits, size)).turned(size), "<DataMatrixRectangleSupport>3</>")),
                  Texts{"DATAMATRIX:" + digits})
            << "size " << size;
    }
}

TEST(DataMatrix, AStubbyRectangleSurvivesBeingTriedAsASquare) {
    constexpr int k20x36 = 40;
    const Image page = draw_modules(encode(symbol(kValue, k20x36)), 2);
    for (int turns = 0; turns < 4; ++turns) {
        EXPECT_EQ(read(page.turned(turns), "<DataMatrixRectangleSupport>3</>"), Texts{kValue}) << turns;
    }
}

TEST(DataMatrix, ReadsEveryEncodationWithEveryEnding) {
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte) allBytes += static_cast<char>(byte);
    const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string smalls = "abcdefghijklmnopqrstuvwxyz";
    // The repeats make long runs likely, which draw the encoder into one encodation, while the few
    // other characters force shifts and changes: here 78 of 86 entries are capitals.
    const std::string alphabets[] = {capitals + capitals + capitals + " 012a!\x01\xC4",
                                     smalls + smalls + smalls + " 789A{_\x1F\xE4",
                                     "\r*> 05AZ",
                                     "!\"#$%&'()*+,-./:;<=>?@AZ[\\]^",
                                     allBytes.substr(128),
                                     allBytes};
    std::mt19937 random(2);
    // Random high bytes can happen to form valid UTF-8, so the conversion is off and the raw value
    // is compared.
    Session session(kSettings + "<DataMatrixAutoUTF8>0</>");
    for (const std::string& alphabet : alphabets) {
        // The run from 6 to 17 meets the possible remainders of encodations that pack three or
        // four characters together. 249 is the longest Base 256 run whose length fits one
        // codeword; 300 needs two.
        for (const size_t length : {1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24, 25, 26, 249, 300}) {
            const std::string data = random_text(random, alphabet, length);
            ASSERT_EQ(session.scan(draw(symbol(data, kAnySize))).size(), 1u) << testing::PrintToString(data);
            EXPECT_EQ(session.raw_value(), data);
        }
    }
}

TEST(DataMatrix, GivesTheValueAsText) {
    struct Case {
        const char* name;
        Symbol symbol;
        std::string value;
        std::string settings;
    };
    // An octal escape ends after three digits, so "\03510AB" is a group separator followed by
    // "10AB". FNC1 comes out as that separator, both at the start and between the fields.
    const std::vector<Case> cases = {
        {"Latin-1", {.data = "caf\xE9"}, "café"},
        {"UTF-8", {.data = "café"}, "café"},
        {"UTF-8 taken for Latin-1", {.data = "café"}, "cafÃ©", "<DataMatrixAutoUTF8>0</>"},
        {"a zero byte does not end UTF-8", {.data = "é\0z"s}, "é\xC0\x80z"},
        {"ECI", {.data = "Ωμέγα", .input = Input::kUtf8, .eci = 26}, "Ωμέγα"},
        {"a long ECI designator", {.data = "AB", .eci = 20000}, "AB"},
        {"structured append", {.data = "part", .structuredAppend = {2, 3, "70071"}}, "part"},
        {"reader programming", {.data = "setup", .readerInitialisation = true}, "setup"},
        {"FNC1", {.data = "[10]AB[21]7", .input = Input::kGs1}, "\03510AB\035217"},
        {"macro 05", {.data = "[)>\03605\035data\036\004"}, "[)>\03605\035data\036\004"},
    };
    // Taken by copy, because the table is const and leaves the symbology to be filled in here.
    for (auto test : cases) {
        test.symbol.symbology = Symbology::kDataMatrix;
        EXPECT_EQ(read(draw(test.symbol), test.settings), Texts{test.value}) << test.name;
    }
}

TEST(DataMatrix, ReportsPlaceAndDirectionFromEveryScanDirection) {
    for (const Size size : {k20x20, k16x36}) {
        for (int turns = 0; turns < 4; ++turns) {
            const Image drawn = draw(symbol(kValue, size)).turned(turns);
            const Image page = Image(400, 300).paste(drawn, 70, 20);
            int readings = 0;
            for (const int scanDirection : {1, 2, 4, 8}) {
                SCOPED_TRACE(testing::Message()
                             << "size " << size << ", turns " << turns << ", scan " << scanDirection);
                Session session(kSettings + kWithoutRegions);
                for (const Barcode& found : session.set("ScanDirection", scanDirection).scan(page)) {
                    ++readings;
                    // The box lies five pixels outside the symbol and its right and bottom are
                    // inclusive. A 20x20 symbol covers 118 to 197 across, which gives 113 and 202.
                    EXPECT_EQ(found, (Barcode{.type = "DATAMATRIX",
                                              .value = kValue,
                                              .page = 1,
                                              .left = 70 + kMargin - 5,
                                              .top = 20 + kMargin - 5,
                                              .right = 70 + drawn.width() - kMargin + 4,
                                              .bottom = 20 + drawn.height() - kMargin + 4,
                                              .direction = 1 << turns,
                                              .hits = 5,
                                              .quality = 5}));
                }
            }
            // A scan direction may find nothing, and the loop above would then check nothing; this
            // count keeps the test from passing empty.
            EXPECT_GE(readings, size == k20x20 ? 2 : 1);
        }
    }
}

TEST(DataMatrix, AppendsTheCornersOfTheFinderOnRequest) {
    const std::string corners = "<Show2DCornersInResults>1</>";
    EXPECT_EQ(read(draw(symbol()), corners), Texts{kValue + "@48,48,127,127,48,127"});
    // The points are the ends of the two legs and then the corner where they meet. A quarter turn
    // clockwise on this 176-pixel image takes (x, y) to (175 - y, x), so the corner (48, 127)
    // moves to (48, 48).
    EXPECT_EQ(read(draw(symbol()).turned(1), corners), Texts{kValue + "@127,48,48,127,48,48"});
}

TEST(DataMatrix, ReportsTheDirectionOfADeskewedSymbol) {
    for (const auto& [degrees, direction] : {std::pair{50, 16}, {140, 32}, {230, 64}, {320, 128}}) {
        const Barcodes found =
            scan(draw(symbol()).rotated(degrees).thresholded(), kWithoutRegions + "<DeskewMode>6</>");
        // Must stop the test on failure, since the next line takes the first element.
        ASSERT_EQ(values(found), Texts{kValue}) << degrees;
        EXPECT_EQ(found[0].direction, direction) << degrees;
    }
}

TEST(DataMatrix, ReadsWhatPrintersAndScannersMakeOfIt) {
    const Image clean = draw(symbol());
    const ModuleGrid grid = encode(symbol());
    const std::pair<const char*, Image> cases[] = {
        {"mirrored", clean.mirrored()},
        {"light on dark", clean.inverted()},
        {"two pixels a module", draw_modules(grid, 2)},
        {"32 pixels a module", draw_modules(grid, 32, 2)},
        {"a fractional module", clean.scaled(0.85)},
        {"touching the edges of the page", draw_modules(grid, kModule, 0)},
        {"pale", clean.faded(150, 240).blurred(0.8)},
        {"dim", clean.faded(10, 110).blurred(0.8)},
        {"spread ink", clean.rotated(1.5).blurred(1).thresholded(170)},
        {"thin ink", clean.rotated(-1.5).blurred(1).thresholded(100)},
        {"noisy", clean.rotated(3).faded(30, 230).blurred(0.7).noisy(10)},
    };
    for (const auto& [name, page] : cases) EXPECT_EQ(read(page, kWithoutRegions), Texts{kValue}) << name;
}

TEST(DataMatrix, ReadsSkewedSymbolsAsRegions) {
    int missedWithoutRegions = 0;
    for (const Size size : {k20x20, k16x36}) {
        const Image upright = draw(symbol(kValue, size)).scaled(1.25);
        // Ten angles whose remainders within a quarter turn all differ, so no page repeats another
        // one turned.
        for (int degrees = 20; degrees < 360; degrees += 37) {
            const Image page = upright.rotated(degrees).thresholded();
            EXPECT_EQ(read(page), Texts{kValue}) << size << " at " << degrees;
            missedWithoutRegions += read(page, kWithoutRegions).empty();
        }
    }
    // Of the 20 pages, some must fail without regions, or the readings above would not show that
    // regions are needed.
    EXPECT_GE(missedWithoutRegions, 5);

    // A frame around a label is a region of its own.
    const Image framed = Image(340, 340, kBlack).fill(10, 10, 320, 320, kWhite);
    EXPECT_EQ(read(Image(framed).paste(draw(symbol()).rotated(30), 50, 50).padded(20)), Texts{kValue});
}

TEST(DataMatrix, ASymbolCutByThePageEdgeIsReadWholeOrNotAtAll) {
    // The estimates of its size and its far corners then point off the page.
    using testing::AnyOf;
    for (const Size size : {k10x10, k20x20, k16x36, k8x144}) {
        const Image drawn = draw(symbol("204171", size));
        for (int turns = 0; turns < 4; ++turns) {
            const Image turned = drawn.turned(turns);
            // The page starts this far into the symbol's side: at -8 two modules of margin are
            // left, at 0 the symbol touches the edge, and at 24 six modules are gone. The turns
            // bring the other sides to that edge.
            for (int cut = -8; cut <= 24; cut += 2) {
                const Image page = turned.cropped(kMargin + cut, 0, turned.width() - kMargin - cut, turned.height());
                EXPECT_THAT(read(page, "<DataMatrixRectangleSupport>3</><DataMatrixSearchLevel>6</>"),
                            AnyOf(IsEmpty(), Texts{"204171"}))
                    << size << " " << turns << " " << cut;
            }
        }
    }
}

TEST(DataMatrix, ReadsEachSymbolOfAPageOnce) {
    Image page(620, 480);
    page.paste(draw(symbol("one")), 0, 0)
        .paste(draw(symbol("two")).turned(1), 200, 0)
        .paste(draw(symbol("one")), 400, 0);
    page.paste(draw(symbol("skewed")).rotated(25), 0, 200).paste(draw(symbol("wide", k8x32)).turned(3), 300, 200);
    // "one" stands on the page twice and must be reported twice: repeats are told by place, not by
    // value.
    EXPECT_THAT(read(page, "<MaxBarcodesPerPage>0</>"), UnorderedElementsAre("one", "two", "one", "skewed", "wide"));
}

TEST(DataMatrix, RepairsDamageUpToTheCapacityAndNoFurther) {
    const ModuleGrid grid = encode(symbol());
    const auto damaged = [&](size_t codewords) {
        return draw_modules(with_errors(grid, std::vector<uint8_t>(codewords, 0xA5)), kModule);
    };
    // A 20x20 symbol has 40 codewords, 18 of them for correction, which repair 9 errors. The
    // quality falls from the 5 of an undamaged symbol to 1.
    const Barcodes repaired = scan(damaged(9));
    ASSERT_EQ(values(repaired), Texts{kValue});
    EXPECT_EQ(repaired[0].quality, 1);
    for (size_t codewords = 10; codewords <= 40; codewords += 3) EXPECT_THAT(read(damaged(codewords)), IsEmpty());
}

TEST(DataMatrix, SmallSymbolsAreGivenTheBenefitOfAZeroCodeword) {
    // Four errors are one too many for 12x12.
    const DataMatrixSize& size = *find_datamatrix_size(12, 12);
    std::vector<uint8_t> stream(size.totalCodewords());
    // Zeros throughout are a valid Reed-Solomon codeword, so the sound stream needs no encoder.
    std::fill_n(stream.begin() + 2, 4, 0x33);
    EXPECT_EQ(_vk_datamatrix_correct(stream, size).corrected, 3);
    EXPECT_THAT(stream, testing::Each(0));
}

TEST(DataMatrix, TheSmallestSymbolNeedsSoundTimingOrSpareCorrection) {
    const auto with_bad_timing = [](ModuleGrid grid) {
        flip(grid[4][9]);
        return grid;
    };
    const ModuleGrid grid = encode(symbol("123456", k10x10));
    // Five correction codewords repair two errors. Using up both is accepted only while the timing
    // pattern is sound; with a flipped timing module, one error still passes and two do not.
    EXPECT_EQ(read(draw_modules(with_errors(grid, {1, 1}), kModule)), Texts{"123456"});
    EXPECT_EQ(read(draw_modules(with_bad_timing(with_errors(grid, {1})), kModule)), Texts{"123456"});
    EXPECT_THAT(read(draw_modules(with_bad_timing(with_errors(grid, {1, 1})), kModule)), IsEmpty());
}

TEST(DataMatrix, DamageThatDeceivesTheCorrectionGivesNoValue) {
    // (x + 2)(x + 4)(x + 8)(x + 16) is invisible to the four syndromes that correct a 10x10 symbol, but not to the
    // fifth.
    const Image page = draw_modules(with_errors(encode(symbol("123456", k10x10)), {1, 30, 216, 183, 180}), kModule);
    EXPECT_THAT(read(page), IsEmpty());
    // The symbol is still located and reported as unread, so the empty result above comes from the
    // refused correction and not from a missed finder.
    EXPECT_EQ(typed_values(scan(page, "<ReportUnreadBarcodes>2</>")), Texts{"UNREAD:UNREAD"});
}

TEST(DataMatrix, SettingsDecideWhatIsRead) {
    const Image clean = draw(symbol());
    Symbol dotted = symbol();
    dotted.modulePixels = 12;
    dotted.dotDiameter = 0.6;
    // The two values of a row lie on either side of the point where its page becomes readable:
    // kValue has 14 characters, and the white patch breaks the left leg for 8 pixels.
    const struct {
        const char* key;
        int refusing, accepting;
        Image page;
    } cases[] = {
        {"DataMatrixRectangleSupport", 0, 1, draw(symbol(kValue, k16x36))},
        {"DataMatrixRectangleSupport", 1, 2, draw(symbol(kValue, k8x64))},
        {"DataMatrixRectangleSupport", 2, 3, draw(symbol(kValue, k8x144))},
        {"DotDataMatrixSupport", 0, 1, draw(dotted)},
        {"DataMatrixFinderGapTolerance", 6, 8, Image(clean).fill(kMargin, 80, 12, 8, kWhite)},
        {"Min2DLength", 15, 14, clean},
        {"MaxLength", 13, 14, clean},
    };
    for (const auto& test : cases) {
        // A single scan direction, so that a symbol refused in one cannot be read in another.
        Session session(kSettings + kWithoutRegions + "<ScanDirection>1</>");
        EXPECT_THAT(session.set(test.key, test.refusing).scan(test.page), IsEmpty()) << test.key;
        EXPECT_EQ(values(session.set(test.key, test.accepting).scan(test.page)), Texts{kValue}) << test.key;
    }
}

TEST(DataMatrix, RebuildsABrokenLegFromTheOther) {
    const std::string forwards = kWithoutRegions + "<ScanDirection>1</>";
    // Lengthens the bottom leg by six modules, to 26 instead of 20, so only the left leg still
    // tells the true size.
    const Image prolonged = draw(symbol()).fill(kMargin + 80, kMargin + 76, 24, kModule, kBlack);
    EXPECT_EQ(read(prolonged, forwards), Texts{kValue});

    // With one leg alone, only the deepest search takes the symbol for a square.
    ModuleGrid grid = encode(symbol());
    // Row 19 is the bottom leg: the break lies right beside the corner. Row 18 holds data, which
    // the correction has to restore.
    grid[19].replace(1, 2, "..");
    grid[18].replace(1, 2, "..");
    const Image broken = draw_modules(grid, 12, 4).rotated(1).thresholded();
    EXPECT_THAT(read(broken, forwards + "<DataMatrixSearchLevel>5</>"), IsEmpty());
    EXPECT_EQ(read(broken, forwards + "<DataMatrixSearchLevel>6</>"), Texts{kValue});
}

TEST(DataMatrix, ReadsAtEverySearchLevelAndInventsNothing) {
    ModuleGrid hollow = encode(symbol());
    // Finder and timing stay perfect while the inside is blank. That reads as zeros throughout,
    // which the error correction accepts as valid, so correction alone cannot turn this symbol
    // down.
    for (int row = 1; row < 19; ++row) hollow[row].replace(1, 18, 18, '.');
    const Image scanned = draw(symbol()).rotated(1).faded(30, 230).blurred(0.7);
    const Image clutter = Image(40, 40, 128).noisy(120).scaled(3).thresholded().padded(30);
    for (int level = 0; level <= 7; ++level) {
        Session session(kSettings + "<DotDataMatrixSupport>1</>");
        session.set("DataMatrixSearchLevel", level);
        EXPECT_EQ(values(session.scan(scanned)), Texts{kValue}) << level;
        EXPECT_THAT(session.scan(draw_modules(hollow, kModule)), IsEmpty()) << level;
        EXPECT_THAT(session.scan(clutter), IsEmpty()) << level;
    }
}

}  // namespace
}  // namespace vemrak::test
