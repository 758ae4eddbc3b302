/*
 * DataBar is tested here from the smallest part up: element widths are turned into character
 * values, drawn pages are scanned through a Session, and bit strings go straight to the GS1
 * decoder. Several tests take the encoder's module rows and alter, repeat or place them apart,
 * which gives pages that no single valid symbol would. Where rows or characters must be refused,
 * the test also holds a nearby case that must be accepted, so that an empty result has a meaning.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "readers/linear/databar_characters.h"
#include "readers/linear/databar_variants.h"
#include "readers/linear/gs1.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

using enum Symbology;
using testing::UnorderedElementsAre;

// Decodes the character in `kind.modules` modules from `start`, printed with bars that are half a module too wide.
int character_value(const CharacterKind& kind, const std::string& row, size_t start, bool backwards) {
    std::vector<int> widths;
    for (size_t k = start; k < start + kind.modules; ++k) {
        // A module counts 10 units, and a new run starts with 5 more for a bar or 5 less for a
        // space. Two bar modules thus give 25 and one space module 5.
        if (k == start || row[k] != row[k - 1]) widths.push_back(row[k] == '#' ? 5 : -5);
        widths.back() += 10;
    }
    // An outer character to the right of its finder is laid out in mirror image, so its widths are
    // taken from the far end.
    if (backwards) std::ranges::reverse(widths);
    // Each distance spans a bar and a space next to it, so the extra bar width cancels: 25 + 5 is
    // 30, exactly three modules. Eight elements have six such distances.
    std::vector<int> distances(widths.size() - 2), elements(widths.size());
    similar_edge_distances(widths, kind.modules, distances);
    // No character has the value -1, so a failed decoding cannot pass for a right one.
    return _databar_elements(kind, distances, elements) ? databar_character_value(kind, elements) : -1;
}

TEST(Databar, DecodesEveryOuterAndInnerCharacter) {
    constexpr int kInnerValues = 1597;
    for (int outer = 0; outer < 2841; ++outer) {
        // There are fewer inner values than outer ones, so they start again: outer 1600 goes with
        // inner 3, in the data 1600 * 1597 + 3 = 2555203. The largest data stay below 2841 * 1597,
        // so the right-hand pair of characters holds the whole number.
        const int inner = outer % kInnerValues;
        const std::string row =
            encode({.symbology = kDataBar, .data = std::to_string(outer * kInnerValues + inner)})[0];
        // The inner character takes 15 modules from 48 and the finder the next 15, which puts the
        // outer character at 78.
        ASSERT_EQ(character_value(kInnerCharacter, row, 48, false), inner);
        ASSERT_EQ(character_value(kOuterCharacter, row, 78, true), outer);
    }
}

TEST(Databar, ReadsExpandedSymbolsOfEveryLengthInEveryLayout) {
    Session session("<ReadDatabar>1</>");
    std::string digits;
    // The string is kept between lengths, so each value extends the one before. Steps of 7 modulo
    // 10 give 0, 7, 4, 1 and so on, all ten digits before any repeats.
    for (int length = 2; length <= 68; length += 3) {
        while (std::ssize(digits) < length) digits += static_cast<char>('0' + digits.size() * 7 % 10);
        // Eleven pairs are the 22 characters of the longest symbol, so that layout has a single
        // row.
        for (const int pairsInARow : {1, 2, 3, 4, 11}) {
            const Image page = draw({.symbology = kDataBarExpandedStacked,
                                     .data = "[91]" + digits,
                                     .option2 = pairsInARow,
                                     .input = Input::kGs1,
                                     .modulePixels = 2,
                                     .heightModules = 40});
            EXPECT_EQ(values(session.scan(page, Depth::kBlackAndWhite)), Texts{"91" + digits}) << pairsInARow;
        }
    }
}

// The element widths, in modules, of the Expanded character of this value: the first sequence that has it.
std::vector<int> expanded_character(int value) {
    std::vector<int> elements(8);
    // Tries the widths depth first, smallest first. The lambda takes itself as `self` because it
    // cannot name itself; on success it returns at once, which leaves the found widths in
    // `elements`.
    const auto fill = [&](auto& self, size_t k, int modules) -> bool {
        // The last element has no choice: it takes the modules that are left, and just then is the
        // value known.
        if (k + 1 == elements.size()) {
            elements[k] = modules;
            return modules <= 8 && databar_character_value(kExpandedCharacter, elements) == value;
        }
        // Stopping at modules - 1 leaves at least one module for the elements that follow.
        for (elements[k] = 1; elements[k] <= std::min(8, modules - 1); ++elements[k]) {
            if (self(self, k + 1, modules - elements[k])) return true;
        }
        return false;
    };
    // An empty vector means that no widths have the value; the caller's check for 17 modules then
    // fails.
    return fill(fill, 0, kExpandedCharacter.modules) ? elements : std::vector<int>{};
}

// Its check character also tells how many characters the symbol has; here more than its finders can hold.
// The row is printed five times over without a gap, so that a line has the runs of the longer symbol too: a count
// let through would send both readers into the finder sequences past their end.
TEST(Databar, RefusesAnExpandedSymbolThatAnnouncesTooManyCharacters) {
    // The value is 211 * (count - 4) plus the checksum. Here 18 gives 22 characters with the
    // largest remainder, 210; 19 * 211 is the first value for 23, and 4191 is 19 * 211 + 182, also
    // 23.
    EXPECT_EQ(databar_expanded_character_count(18 * 211 + 210), 22);
    for (const int value : {19 * 211, 4191}) EXPECT_EQ(databar_expanded_character_count(value), std::nullopt) << value;
    std::string row = encode({.symbology = kDataBarExpanded, .data = "[10]1234567890", .input = Input::kGs1})[0];
    const size_t checkCharacter = row.find('#') + 1;  // after the guard bar
    ASSERT_EQ(row.substr(checkCharacter + kExpandedCharacter.modules, 9), ".########") << "the finder A1";
    for (const int value : {19 * 211, 4191}) {
        const std::vector<int> elements = expanded_character(value);
        std::string modules;
        // The character follows the guard bar, so it begins with a space and its odd elements are
        // bars.
        for (size_t k = 0; k < elements.size(); ++k) modules += std::string(elements[k], k % 2 ? '#' : '.');
        ASSERT_EQ(modules.size(), 17u) << value;
        // The new character is as long as the old one, so the finder and all after it stay in
        // place, and the second value simply overwrites the first.
        row.replace(checkCharacter, modules.size(), modules);
        const std::string line = row + row + row + row + row;
        EXPECT_EQ(values(Session("<ReadDatabar>1</>").scan(draw_modules(ModuleGrid(30, line)))), Texts{}) << value;
    }
}

TEST(Databar, TwoStackedSymbolsOnAPageKeepTheirOwnRows) {
    const Image first =
        draw({.symbology = kDataBarExpandedStacked, .data = "[10]123456789012345", .input = Input::kGs1});
    const Image second =
        draw({.symbology = kDataBarExpandedStacked, .data = "[21]987654321098765", .input = Input::kGs1});
    // A blank band as high as one symbol parts the two.
    Image page(first.width(), 3 * first.height());
    page.paste(first, 0, 0).paste(second, 0, 2 * first.height());
    EXPECT_THAT(values(Session("<ReadDatabar>1</><MaxBarcodesPerPage>0</>").scan(page)),
                UnorderedElementsAre("10123456789012345", "21987654321098765"));
}

TEST(Databar, RowsAreNotJoinedAcrossScansOrSizes) {
    const ModuleGrid rows = encode({.symbology = kDataBarStacked, .data = "1234567890123"});
    // Only the first and last rows of the grid are drawn, ten lines of each; what lies between
    // them is left out.
    const Image top = draw_modules(ModuleGrid(10, rows.front()));
    const auto with_bottom = [&](int modulePixels) {
        return Image(400, 300).paste(top, 0, 0).paste(draw_modules(ModuleGrid(10, rows.back()), modulePixels), 0, 100);
    };
    // One session serves the three scans, and their order matters: the top row alone is scanned
    // after a complete symbol, so a bottom row kept from the first scan would complete it.
    Session session("<ReadDatabar>1</>");
    EXPECT_EQ(values(session.scan(with_bottom(3))), Texts{"0112345678901231"});
    EXPECT_EQ(values(session.scan(top)), Texts{});
    EXPECT_EQ(values(session.scan(with_bottom(4))), Texts{});
}

// The rows of a Stacked symbol lie one under the other, so a top and a bottom row apart are two damaged symbols. The
// bottom row of 40965889093 passes the checksum with the top row of 1234567890123, as "0112345664950229".
TEST(Databar, RowsApartAreNotJoined) {
    const ModuleGrid top = encode({.symbology = kDataBarStacked, .data = "1234567890123"});
    struct Case {
        const char* bottomOf;
        int left, top;
        Texts values;
    } cases[] = {
        {"1234567890123", 0, 60, {"0112345678901231"}},
        {"1234567890123", 500, 150, {}},
        {"40965889093", 500, 150, {}},
        {"40965889093", 0, 900, {}},
    };
    Session session("<ReadDatabar>1</>");
    // The first case shows that the two rows do join when one lies close below the other. The
    // others move the bottom row aside or far down, with a matching and a foreign row.
    for (const Case& c : cases) {
        const ModuleGrid bottom = encode({.symbology = kDataBarStacked, .data = c.bottomOf});
        Image page(800, 1000);
        page.paste(draw_modules(ModuleGrid(10, top.front())), 0, 0);
        page.paste(draw_modules(ModuleGrid(10, bottom.back())), c.left, c.top);
        EXPECT_EQ(values(session.scan(page)), c.values) << c.bottomOf << " at " << c.left << "," << c.top;
    }
}

TEST(Databar, ACompositeGivesBothElementStrings) {
    constexpr int kComponentB = 2;
    const struct {
        Symbology symbology;
        const char *linear, *linearValue, *component, *componentValue;
    } cases[] = {
        {kDataBarComposite, "1234567890123", "0112345678901231", "[21]A1B2c3[91]12345", "21A1B2c39112345"},
        {kDataBarLimitedComposite, "1234567890123", "0112345678901231", "[17]250131[10]LOT7", "1725013110LOT7"},
        {kDataBarExpandedComposite, "[01]12345678901231", "0112345678901231", "[11]991231[21]42", "119912312142"},
        {kDataBarStackedComposite, "1234567890123", "0112345678901231", "[10]12345", "1012345"},
    };
    // The variants' own type names must not hide the linkage that the component is merged on.
    for (const char* typeNames : {"", "<DatabarOptions>511</>"}) {
        Session session(std::string("<ReadDatabar>1</><ReadMicroPDF417>1</><MaxBarcodesPerPage>0</>") + typeNames);
        for (const auto& c : cases) {
            const Image page = draw({.symbology = c.symbology,
                                     .data = c.component,
                                     .option1 = kComponentB,
                                     .input = Input::kGs1,
                                     .primary = c.linear,
                                     .modulePixels = 4});
            // The component is a barcode of its own in the results, next to the linear one, and
            // their order is left open.
            EXPECT_THAT(values(session.scan(page)), UnorderedElementsAre(c.linearValue, c.componentValue)) << typeNames;
        }
    }
}

// `bits` is padded with zeros to whole bytes, and written as the PDF417 reader would.
std::optional<std::string> composite_from_bits(std::string bits) {
    // The spaces in the tests' strings just set the fields apart.
    std::erase(bits, ' ');
    bits.resize((bits.size() + 7) / 8 * 8, '0');
    std::string utf8;
    for (size_t k = 0; k < bits.size(); k += 8) {
        const int byte = std::stoi(bits.substr(k, 8), nullptr, 2);
        // Zero and the values from 0x80 take two bytes: 0 becomes C0 80, and 0x99 becomes C2 99.
        // The text therefore holds no NUL.
        if (byte > 0 && byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            utf8 += {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
        }
    }
    return gs1_composite_element_string(utf8);
}

TEST(Gs1, ALastDigitStandsInFourBitsWheneverFewerThanSevenRemain) {
    // A pair of digits is 11 * first + second + 8, here 11 + 2 + 8 = 21 in seven bits.
    const std::string twelve = "0010101";
    // The leading 0 and five pairs take 36 bits, so four of the 40 remain. A digit in four bits is
    // stored plus one: 1000 is 7.
    EXPECT_EQ(composite_from_bits("0" + twelve + twelve + twelve + twelve + twelve + "1000"), "12121212127");
    EXPECT_EQ(composite_from_bits("0" + twelve + twelve + twelve + twelve + twelve + twelve + "1000 0"),
              "1212121212127");
    EXPECT_EQ(composite_from_bits("0 0000 00110 000 00000"), "1");
    // 0000 changes to letters and 000 back to digits. 01111 is FNC1, which also returns to digits
    // and leaves no character here.
    EXPECT_EQ(composite_from_bits("0 0000 100000 000 0000 00110 01111 0010101"), "A112");
}

TEST(Gs1, RefusesWhatItCannotHoldOrDecode) {
    EXPECT_EQ(composite_from_bits(""), "");
    EXPECT_EQ(composite_from_bits("11 0101010101"), std::nullopt) << "the compaction of AI 90";
    EXPECT_EQ(composite_from_bits(std::string(46 * 8, '0')), std::nullopt);
    // The limit is tried from both sides: 49 pairs give 98 characters and pass, a fiftieth would
    // give 100 and is refused.
    std::string pairs = "0";
    for (int pair = 0; pair < 49; ++pair) pairs += "0010101";
    EXPECT_EQ(composite_from_bits(pairs).value_or("").size(), 98u);
    EXPECT_EQ(composite_from_bits(pairs + "0010101"), std::nullopt);

    // The bits after the leading 0 announce an item number with a weight and a date, far more than
    // 36 bits can hold.
    Gs1Data tooShort = {.characters = {0b0'0111000'0000}, .bitCount = 3 * kGs1CharacterBits};
    EXPECT_FALSE(gs1_decode_expanded(tooShort));
}

}  // namespace
}  // namespace vemrak::test
