// UPC/EAN, the 2 of 5 family, Codabar, Patch codes and DataBar, through the exported functions.
#include <gtest/gtest.h>

#include "tests/readers/linear/bars.h"
#include "tests/readers/linear/retail_samples.h"
#include "tests/support/session.h"

namespace vemrak::test {
namespace {

using enum Symbology;

class RetailRoundTrip : public testing::TestWithParam<SampleKind> {};

// A rule down each side of the page keeps the symbol from being the first or the last thing on its lines.
Image between_rules(const Image& symbol) {
    // The padding is 60 pixels and the rules are 3 wide, 4 from either edge, which leaves 53 white
    // pixels between rule and image. The page is symmetric, so the same margins hold for a symbol
    // upside down.
    Image page = symbol.padded(60);
    return page.fill(4, 0, 3, page.height(), kBlack).fill(page.width() - 7, 0, 3, page.height(), kBlack);
}

// The bits of the round choose the conditions: 1 turns the symbol upside down, 2 puts it between
// rules, 4 sets UseOld1DAlgorithms to 0. Round 5 is thus upside down, without rules, with the
// setting at 0 and modules of 2 + 5 % 3 = 4 pixels. Sixteen rounds meet each of the eight
// combinations twice, the second time with another module size, as 8 is no multiple of 3.
TEST_P(RetailRoundTrip, ReadsRandomSymbolsForwardsAndBackwards) {
    const SampleKind& kind = GetParam();
    std::mt19937 random(3);
    Session session(kind.settings);
    for (int round = 0; round < 16; ++round) {
        Sample sample = kind.make(random);
        sample.symbol.modulePixels = 2 + round % 3;
        const Image symbol = draw(sample.symbol).turned(round & 1 ? 2 : 0);
        const Image page = round & 2 ? between_rules(symbol) : symbol;
        session.set("UseOld1DAlgorithms", round & 4 ? 0 : 1);
        // The inner parentheses make the colon join a std::string first. Without them it would be
        // added to the type's pointer as a number.
        EXPECT_EQ(typed_values(session.scan(page, Depth::kBlackAndWhite)), Texts{kind.type + (':' + sample.value)})
            << "round " << round << ": " << sample.symbol.data;
    }
}

// GoogleTest evaluates the generator in InitGoogleTest and not during static initialisation, so
// the vector, which another source file defines, is already filled.
INSTANTIATE_TEST_SUITE_P(, RetailRoundTrip, testing::ValuesIn(kRetailKinds),
                         [](const auto& test) { return test.param.name; });

struct SettingCase {
    const char* name;
    Symbology symbology;
    const char* data;
    const char* settings;
    const char* expected;  // null: no result
    int quarterTurns = 0;
};

// The 2 of 5 cases use 1234567, whose weighted sum is 60: 0 is the right check digit and 1 a wrong
// one. Codabar stops have letters of their own, so A1234B comes out as a1234n, and a stop C as an
// asterisk. A123B would have five characters with its start and stop, but counts as three and is
// refused, where the four of A1234B pass. DataBar data of 0 is filled up to 13 zeros, to which the
// reader adds 01 in front and the check digit behind.
constexpr SettingCase kSettingCases[] = {
    {"check digit is hidden by default", kEan, "400638133393", "", "EAN13:400638133393"},
    {"UPC-A is EAN-13 unless asked for", kUpcA, "03600029145", "", "EAN13:003600029145"},
    {"UPC-A alone", kUpcA, "03600029145", "<ReadEAN13>0</><ReadUPCA>1</>", "UPCA:03600029145"},
    {"EAN-13 is not UPC-A", kEan, "400638133393", "<ReadEAN13>0</><ReadUPCA>1</>", nullptr},
    {"UPC-E unexpanded", kUpcE, "425261", "<ConvertUPCEToEAN13>0</><ShowCheckDigit>1</>", "UPCE:04252614"},
    {"UPC-E number system 1", kUpcE, "1425261", "", nullptr},
    {"supplement is ignored by default", kEan, "400638133393+12", "", "EAN13:400638133393"},
    {"EAN-13 against the scan", kEan, "400638133393", "<ScanDirection>1</>", "EAN13:400638133393", 2},
    {"EAN-8 against the scan", kEan, "9638507", "<ScanDirection>1</>", "EAN8:9638507", 2},
    {"UPC-E against the scan", kUpcE, "425261", "<ScanDirection>1</><ConvertUPCEToEAN13>0</>", "UPCE:0425261", 2},

    {"2 of 5 check digit is removed", kCode25Interleaved, "12345670", "<Code25Checksum>1</>", "CODE25:1234567"},
    {"2 of 5 check digit is shown", kCode25Iata, "12345670",
     "<ReadCode25ni>1</><Code25Checksum>1</><ShowCheckDigit>1</>", "CODE25-IATA:12345670"},
    {"wrong interleaved check digit", kCode25Interleaved, "12345671", "<Code25Checksum>1</>", nullptr},
    {"wrong industrial check digit", kCode25Industrial, "12345671", "<ReadCode25ni>1</><Code25Checksum>1</>", nullptr},
    {"wrong matrix check digit", kCode25Matrix, "12345671", "<ReadCode25ni>1</><Code25Checksum>1</>", nullptr},
    {"one pair", kCode25Interleaved, "42", "<MinLength>2</>", "CODE25:42"},
    {"interleaved is not IATA", kCode25Interleaved, "12345670", "<ReadCode25>0</><ReadCode25ni>1</>", nullptr},
    {"Datalogic whose start and stop pass for those of Code 39", kCode25DataLogic, "212210", "<ReadCode25ni>1</>",
     "CODE25-DLOG:212210", 2},

    {"Codabar as read", kCodabar, "A1234B", "", "CODABAR:a1234n"},
    {"Codabar bare", kCodabar, "A1234B", "<ShowCodabarStartStop>0</>", "CODABAR:1234"},
    {"Codabar in capitals", kCodabar, "D1234C", "<ShowCodabarStartStop>2</>", "CODABAR:D1234*"},
    {"Codabar's length leaves out start and stop", kCodabar, "A123B", "", nullptr},

    {"DataBar's common name", kDataBar, "0", "<ReadDatabar>1</>", "DATABAR:0100000000000000"},
    {"DataBar variant switched off", kDataBarLimited, "123", "<ReadDatabar>1</><DatabarOptions>247</>", nullptr},
};

TEST(RetailReaders, FollowTheirSettings) {
    for (const SettingCase& c : kSettingCases) {
        const Image page = draw({.symbology = c.symbology, .data = c.data, .heightModules = 20}).turned(c.quarterTurns);
        // A session of its own for each case keeps one case's settings from reaching the next.
        EXPECT_EQ(typed_values(Session(c.settings).scan(page)), c.expected ? Texts{c.expected} : Texts{}) << c.name;
    }
}

TEST(LinearReaders, EachIsSwitchedOffByItsSetting) {
    const struct {
        const char* setting;
        Symbology symbology;
        const char* data;
        const char* settings = "";
    } cases[] = {
        {"ReadCode39", kCode39, "LEDGER42"},
        {"ReadCode128", kCode128, "Ledger-42"},
        {"ReadCode93", kCode93, "Ledger-42", "<ReadCode93>1</>"},
        {"ReadCode25", kCode25Interleaved, "12345670"},
        {"ReadCode25ni", kCode25Industrial, "12345670", "<ReadCode25ni>1</>"},
        {"ReadCodabar", kCodabar, "A1234567B"},
        {"ReadEAN13", kEan, "400638133393"},
        {"ReadEAN8", kEan, "9638507"},
        {"ReadUPCE", kUpcE, "425261"},
        {"ReadDatabar", kDataBar, "1234567890123", "<ReadDatabar>1</>"},
    };
    for (const auto& c : cases) {
        const Image page = draw({.symbology = c.symbology, .data = c.data, .heightModules = 20});
        Session session(c.settings);
        // Proves that the symbol is read while the setting is on. Without this, a symbol that is
        // never read would pass the check below.
        EXPECT_EQ(session.scan(page).size(), 1u) << c.setting;
        EXPECT_EQ(typed_values(session.set(c.setting, 0).scan(page)), Texts{}) << c.setting;
    }
}

std::string modules_of(Symbology symbology, const std::string& data, Input input = Input::kBytes) {
    // Takes the first row alone, so it suits symbologies whose symbol is a single row.
    return encode({.symbology = symbology, .data = data, .input = input}).front();
}

Image draw_row(const std::string& modules) {
    return draw_modules(ModuleGrid(30, modules));
}

// In the EAN cases the splice is where the check digit starts. For EAN-13 that is 3 + 42 + 5 + 5 *
// 7 = 85, and the symbol then reads 400638133393 with an 8, the check digit of the other number,
// where 1 belongs. UPC-E has no check digit of its own but shows it in the parity of the six
// digits: after the first digit, at 3 + 7 = 10, the rest comes from 125291. That makes 425291 with
// the parity for 8, while its sum asks for 5.
TEST(RetailReaders, RefuseWellFormedCharactersThatFailTheCheck) {
    // The modules from `splice` on are taken from the second symbol.
    const struct {
        Symbology symbology;
        const char *first, *second;
        size_t splice;
        Input input = Input::kBytes;
    } cases[] = {
        {kEan, "400638133393", "400638133394", 85},
        {kEan, "9638507", "9638508", 57},
        {kUpcE, "425261", "125291", 10},
        {kDataBar, "1234567890123", "9876543210987", 48},
        {kDataBarLimited, "1234567890123", "0876543210987", 46},
        {kDataBarExpanded, "[10]123456", "[10]127890", 51, Input::kGs1},
    };
    Session session("<ReadDatabar>1</>");
    for (const auto& c : cases) {
        std::string modules = modules_of(c.symbology, c.first, c.input);
        // The symbol must be read before the splice, or finding nothing after it would prove
        // nothing.
        ASSERT_EQ(session.scan(draw_row(modules)).size(), 1u) << c.first;
        // Cuts both rows at the same module, so the characters on either side stay whole and only
        // the check can refuse them.
        modules.replace(c.splice, std::string::npos, modules_of(c.symbology, c.second, c.input), c.splice);
        EXPECT_EQ(values(session.scan(draw_row(modules))), Texts{}) << c.first;
    }
}

// A line through a row of letters can begin with what passes for a 2 of 5 start and go on through letters evenly
// spaced, which read as digits: but not with the widths of the symbol that the start begins.
TEST(Code25, DigitsKeepTheWidthsOfTheirSymbol) {
    constexpr size_t kIndustrialStart = 6, kDigitRuns = 10, kDatalogicStart = 4, kDatalogicStop = 3;
    const Bars industrial = bars_of({.symbology = kCode25Industrial, .data = "1234567890"});
    Bars gappy = industrial;  // two spaces of each digit as wide as the gaps between letters
    // A digit is five bars, each with a space after it. Counted from its first bar, runs 1 and 5
    // are its first and third spaces. The loop ends before the stop, which keeps its widths like
    // the start.
    for (size_t k = kIndustrialStart; k + kDigitRuns < gappy.size(); k += kDigitRuns) {
        gappy[k + 1] *= 5;
        gappy[k + 5] *= 5;
    }
    // At 4 pixels a module every width is even, so halving the digits below loses nothing to
    // rounding.
    const Bars datalogic = bars_of({.symbology = kCode25DataLogic, .data = "12345678", .modulePixels = 4});
    Bars dense = datalogic;  // the digits at half the pitch of the start and stop
    // Leaves the first four and the last three runs alone: start and stop stay valid, and only the
    // digits no longer match them.
    for (size_t k = kDatalogicStart; k + kDatalogicStop < dense.size(); ++k) dense[k] /= 2;
    const struct {
        const char* name;
        Bars bars;
        const char* expected;
    } cases[] = {
        {"industrial", industrial, "CODE25-IND:1234567890"},
        {"industrial with wide spaces", gappy, nullptr},
        {"Datalogic", datalogic, "CODE25-DLOG:12345678"},
        {"Datalogic with narrow digits", dense, nullptr},
    };
    Session session("<ReadCode25ni>1</>");
    for (const auto& c : cases) {
        EXPECT_EQ(typed_values(session.scan(draw_bars(c.bars))), c.expected ? Texts{c.expected} : Texts{}) << c.name;
    }
}

TEST(RetailReaders, RecoverADamagedCharacterFromANeighbouringLine) {
    const struct {
        Symbology symbology;
        const char *data, *value;
        int firstBlot, secondBlot;  // in modules
    } cases[] = {
        {kCode25Interleaved, "1234567890123456", "1234567890123456", 64, 118},
        {kCodabar, "A12345678901234B", "a12345678901234n", 63, 123},
        {kCodabar, "A1234567890B", "a1234567890n", 53, 113},  // the second blot lies on the stop
    };
    for (const auto& c : cases) {
        // No line passes both blots.
        ModuleGrid grid(20, modules_of(c.symbology, c.data));
        // Five modules are replaced by five, so the rest of the row does not move. Rows 0 to 9
        // have the first blot and rows 10 to 19 the second, and each half can supply the character
        // that the other lacks.
        for (int row = 0; row < 20; ++row) grid[row].replace(row < 10 ? c.firstBlot : c.secondBlot, 5, "#####");
        const Image page = draw_modules(grid);
        EXPECT_EQ(values(Session().scan(page)), Texts{c.value}) << c.data;
        EXPECT_EQ(values(Session("<SkewedLinear>0</>").scan(page)), Texts{}) << c.data;
    }
}

TEST(RetailReaders, ReportWhereTheSymbolLiesAndWhichWayItReads) {
    const Symbol symbols[] = {
        {.symbology = kEan, .data = "400638133393"},
        {.symbology = kUpcE, .data = "425261"},
        {.symbology = kCode25Interleaved, .data = "12345678"},
        {.symbology = kCode25Industrial, .data = "123456"},
        {.symbology = kCode25Matrix, .data = "123456"},
        {.symbology = kCodabar, .data = "A1234B"},
        {.symbology = kDataBarStacked, .data = "1234567890123"},
        {.symbology = kDataBarExpanded, .data = "[10]1234567890", .input = Input::kGs1},
    };
    Session session("<ReadCode25ni>1</><ReadDatabar>1</>");
    for (const Symbol& symbol : symbols) {
        // The quiet zone that the drawing has itself, plus the 60 pixels that between_rules adds.
        // With 12 quiet modules of 3 pixels this is 96, and it holds for the right side too, as
        // the page is symmetric.
        const int margin = symbol.quietModules * symbol.modulePixels + 60;
        for (const int turns : {0, 2}) {
            SCOPED_TRACE(symbol.data + (turns ? " upside down" : ""));
            const Image page = between_rules(draw(symbol).turned(turns));
            const Barcodes found = session.scan(page);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NEAR(found[0].left, margin, 2 * symbol.modulePixels);
            EXPECT_NEAR(found[0].right, page.width() - margin, 2 * symbol.modulePixels);
            // The position stays the same when the symbol is turned by half a turn; only the
            // direction tells the two apart.
            EXPECT_EQ(found[0].direction, turns ? 4 : 1);
        }
    }
}

TEST(UpcEan, ReadsSmallModulesAndSpreadInk) {
    const std::string modules = modules_of(kEan, "400638133393");
    const auto spread = [](Image image) {
        // The copy keeps the unspread pixels. If the loop read its own results, the first bar
        // would run on to the end of the row.
        const Image thin = image;
        for (int y = 0; y < image.height(); ++y) {
            // Takes the darker of a pixel and its left neighbour, so each bar grows by one pixel
            // to the right and each space shrinks by one.
            for (int x = 1; x < image.width(); ++x) image.at(x, y) = std::min(thin.at(x, y), thin.at(x - 1, y));
        }
        return image;
    };
    // The three pages have modules of 1 pixel, of 2 spread once and of 4 spread twice. In the last
    // two a narrow bar is three times as wide as a narrow space: 3 to 1 and 6 to 2 pixels.
    const ModuleGrid grid(30, modules);
    for (const Image& page :
         {draw_modules(grid, 1), spread(draw_modules(grid, 2)), spread(spread(draw_modules(grid, 4)))}) {
        EXPECT_EQ(values(Session().scan(page, Depth::kBlackAndWhite)), Texts{"400638133393"}) << page.width();
    }
}

TEST(UpcEan, LeavesOutASupplementOfTheWrongParity) {
    std::string modules = modules_of(kEan, "400638133393+51234");
    const std::string other = modules_of(kEan, "400638133393+51236");
    // Replaces the last digit of the supplement, seven modules. The sum of 51234 ends in 9 and
    // that of 51236 in 5, and their parity patterns differ in the last place. The mixture has a
    // single digit of even parity, while a valid pattern has two, so the supplement is dropped and
    // the main symbol stands alone.
    modules.replace(modules.size() - 7, 7, other, other.size() - 7);
    Session session("<ReadEAN13Supplemental>1</>");
    EXPECT_EQ(values(session.scan(draw_row(modules))), Texts{"400638133393"});
}

TEST(Interleaved, AFixedLengthNeedsNoStop) {
    const std::string modules = modules_of(kCode25Interleaved, "123456");
    // The stop is a wide bar, a narrow space and a narrow bar, 3 + 1 + 1 modules. In its place
    // come narrow elements only, so the digits are whole but nothing marks their end unless the
    // length is known.
    const Image page = draw_row(modules.substr(0, modules.size() - 5) + "#.#.#");
    EXPECT_EQ(values(Session().scan(page)), Texts{});
    EXPECT_EQ(values(Session("<FixedLengthCode25>6</>").scan(page)), Texts{"123456"});
}

TEST(Interleaved, PassesOverSpecks) {
    const std::string modules = modules_of(kCode25Interleaved, "12345678");
    Image inside = draw_row(modules);
    // Left edge in pixels of the first wide space, at 3 pixels a module after 12 quiet modules.
    // The space is 9 pixels wide, so the speck at offset 4 lies in its middle and splits it into 4
    // and 4.
    const int wideSpace = 3 * (12 + static_cast<int>(modules.find("...")));
    inside.fill(wideSpace + 4, 0, 1, inside.height(), kBlack);
    EXPECT_EQ(values(Session().scan(inside)), Texts{"12345678"}) << "in a wide space";
    EXPECT_EQ(values(Session().scan(draw_row("###.." + modules))), Texts{"12345678"}) << "before the start";
}

// A speck of the other colour in each of the four elements of the start and the four after it: the reader takes it out
// before it looks at the start, there or one bar on.
TEST(Interleaved, PassesOverASpeckInOrNearTheStart) {
    // An odd number, so that an element has a middle pixel: offset 2 of 5 in a narrow one, 7 of 15
    // in a wide one.
    constexpr int kModulePixels = 5;
    const std::string modules = modules_of(kCode25Interleaved, "12345678");
    // Entry k is where element k ends and the next begins. The start of the first, module 0, is
    // not in the list, which is why left begins at 0.
    std::vector<int> edges;  // of the elements, in modules
    for (size_t module = 1; module < modules.size(); ++module) {
        if (modules[module] != modules[module - 1]) edges.push_back(static_cast<int>(module));
    }
    int left = 0;
    for (int element = 0; element < 8; ++element) {
        Image page = draw_modules(ModuleGrid(30, modules), kModulePixels);
        const int middle = kModulePixels * (12 + left) + kModulePixels * (edges[element] - left) / 2;
        // Even elements are bars and get a white speck, odd ones are spaces and get a black one.
        page.fill(middle, 0, 1, page.height(), element % 2 == 0 ? kWhite : kBlack);
        EXPECT_EQ(values(Session().scan(page)), Texts{"12345678"}) << "element " << element;
        left = edges[element];
    }
}

TEST(Industrial, ADamagedLastDigitDoesNotShortenTheValue) {
    std::string modules = modules_of(kCode25Iata, "123456789012");
    // The last six modules are the stop and the space before it, so the search from size - 7 meets
    // the space between the digit's last two bars. The eleven digits before it are still whole,
    // but a value cut short to them would be wrong, so nothing may be reported.
    modules[modules.rfind('.', modules.size() - 7)] = '#';  // joins the digit's last two bars
    EXPECT_EQ(values(Session("<ReadCode25ni>1</>").scan(draw_row(modules))), Texts{});
}

TEST(Codabar, SymbolsSideBySideStayApart) {
    // The gap of 15 modules has to serve as margin for both: the stop of the first and the start
    // of the second must not be taken for one long symbol.
    const Image page =
        draw_row(modules_of(kCodabar, "A123456789B") + std::string(15, '.') + modules_of(kCodabar, "A987654321B"));
    EXPECT_EQ(values(Session("<MaxBarcodesPerPage>0</>").scan(page)), (Texts{"a123456789n", "a987654321n"}));
}

// Its wide elements are two modules. The bar before the margin is as wide as a quiet zone, as inside other symbols.
TEST(Codabar, NeedsAMarginBeforeItsStartOfTwiceItsWidestElement) {
    const std::string symbol = modules_of(kCodabar, "A123456789B");
    Session session;
    // Three modules are just too few and four just enough, as the widest element has two.
    for (const int margin : {1, 2, 3, 4, 10}) {
        const Image page = draw_row("########" + std::string(margin, '.') + symbol);
        EXPECT_EQ(values(session.scan(page)), margin >= 4 ? Texts{"a123456789n"} : Texts{}) << margin;
    }
}

TEST(Codabar, TheWideSpacesOfStartBMayDifferByAPixel) {
    Image page = draw_row(modules_of(kCodabar, "B1234A"));
    // Start B begins with a bar of one module, a space of two, a bar of one and another space of
    // two, which starts at module 4. Blackening its first pixel leaves that space 5 pixels wide
    // beside the other's 6.
    page.fill(3 * (12 + 4), 0, 1, page.height(), kBlack);
    EXPECT_EQ(values(Session().scan(page)), Texts{"b1234t"});
}

// Runs in pixels of "a6000t", with a start and stop that ranks as 'a' and 't' as in lines of type: bars 2 to 5 wide.
// Where start and stop have two bars as wide as the widest, neither is the one wide bar that a start or stop has.
TEST(Codabar, AStartOrStopNeedsOneWideBar) {
    // A gap, then 6, 0, 0 and 0 at 3 pixels a module, each with the gap after it.
    const std::vector<int> data = {3, 3, 9, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3, 3, 9, 9, 3,
                                   3, 3, 3, 3, 3, 9, 9, 3, 3, 3, 3, 3, 3, 9, 9, 3};
    const struct {
        const char* name;
        std::vector<int> startAndStop;
        const char* expected;
    } cases[] = {
        {"one wide bar", {2, 4, 5, 9, 2, 9, 2}, "CODABAR:a6000t"},
        {"two bars as wide as each other", {2, 4, 3, 9, 2, 9, 3}, nullptr},
    };
    Session session("<ScanDirection>1</>");
    for (const auto& c : cases) {
        // The same seven widths stand at both ends. As a start they read as 'a', as a stop as 't'.
        std::vector<int> widths = c.startAndStop;
        widths.insert(widths.end(), data.begin(), data.end());
        widths.insert(widths.end(), c.startAndStop.begin(), c.startAndStop.end());
        EXPECT_EQ(typed_values(session.scan(draw_elements(widths, 1, 60, 40))),
                  c.expected ? Texts{c.expected} : Texts{})
            << c.name;
    }
}

// DataBar is not read here.
TEST(RetailReaders, FindNoCodabarOrInterleavedInsideOtherSymbols) {
    const struct {
        Symbology symbology;
        const char* data;
        int pairsInARow, modulePixels, quarterTurns;
        Texts expected;
    } cases[] = {
        {kDataBarExpandedStacked, "[01]94681787211194[3931]97872", 3, 5, 0, {}},
        {kDataBarExpandedStacked, "[01]96930310837478[3205]088412", 2, 4, 0, {}},
        {kDataBarExpandedStacked, "[01]91829932870916[3931]9789[10]253[21]-73", 3, 3, 3, {}},
        {kDataBarExpandedStacked, "[01]91197959420385[3922]7869[10];%![21]7XB", 3, 3, 2, {}},
        {kGs1_128, "[11]990510", 0, 5, 3, {"GS1-128:11990510"}},
    };
    for (const auto& c : cases) {
        const Image page = draw({.symbology = c.symbology,
                                 .data = c.data,
                                 .option2 = c.pairsInARow,
                                 .input = Input::kGs1,
                                 .modulePixels = c.modulePixels});
        // The type is compared along with the value, so a Codabar or Interleaved result found in
        // part of a symbol fails the test. For GS1-128 its own value must be the only result.
        EXPECT_EQ(typed_values(Session().scan(page.turned(c.quarterTurns))), c.expected) << c.data;
    }
}

TEST(PatchCode, ReadsTheSixTypes) {
    const struct {
        std::vector<int> widths;
        const char* expected;
    } cases[] = {
        {{5, 2, 5, 2, 2, 2, 2}, "PATCH:Type I"},   {{5, 2, 2, 2, 2, 2, 5}, "PATCH:Type II"},
        {{5, 2, 2, 2, 5, 2, 2}, "PATCH:Type III"}, {{2, 2, 5, 2, 5, 2, 2}, "PATCH:Type IV"},
        {{2, 2, 2, 2, 5, 2, 5}, "PATCH:Type VI"},  {{2, 2, 5, 2, 2, 2, 5}, "PATCH:Type T"},
        {{5, 2, 2, 5, 2, 2, 2}, nullptr},          {{5, 2, 5, 2, 2, 2, 2, 2, 2}, nullptr},
    };
    Session session("<ReadPatchCodes>1</><ScanDirection>1</><QuietZoneSize>18</>");
    for (const auto& c : cases) {
        EXPECT_EQ(typed_values(session.scan(draw_elements(c.widths, 8, 200))), c.expected ? Texts{c.expected} : Texts{})
            << testing::PrintToString(c.widths);
    }
}

}  // namespace
}  // namespace vemrak::test
