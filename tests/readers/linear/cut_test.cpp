// Symbols cut by the edge of the page give the whole value or nothing, through the exported functions.
#include <gtest/gtest.h>

#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

using enum Symbology;

// The side is that of the upright drawing, before any turn.
enum class Edge { kLeft, kRight };

// One symbol, the settings to read it with, and the cut to make. A case is scanned twice, whole
// and cut, with the same turn and depth.
struct CutCase {
    const char* name;
    Symbol symbol;
    const char* settings;
    Edge edge;
    // It counts from the left of the drawing for both edges, so it is the width removed by a left
    // cut and the width kept by a right cut.
    int at;         // the pixel of the drawn symbol where the page's edge cuts it
    // One turn takes a left cut to the top, two take it to the right side and three to the bottom;
    // a right cut goes to the opposite place.
    int turns = 0;  // clockwise, after the cut: they carry the edge to the page's top or bottom
    Depth depth = Depth::kBlackAndWhite;
};

// The industrial, IATA, matrix and Datalogic cases need this, and so does the Code 128 case whose
// inner part was read as IATA 2 of 5: with the setting off, its empty result would show nothing.
constexpr char kCode25[] = "<ReadCode25ni>1</>";

// Builds the digit-only 2 of 5 symbols, which differ just in kind, data and module size. The other
// cases spell out their Symbol, as they need option2, another height or none.
Symbol digits(Symbology symbology, const char* data, int modulePixels) {
    return {.symbology = symbology, .data = data, .modulePixels = modulePixels, .heightModules = 20};
}

// Each was read as a shorter value from a start or to a stop that its data hold where the edge cuts it, or as a value
// of another kind from a part that the whole symbol's reader no longer took.
const CutCase kCuts[] = {
    {.name = "interleaved 2 of 5 read to a stop-like pair at the right edge",
     .symbol = digits(kCode25Interleaved, "97485043997768", 2),
     .settings = "",
     .edge = Edge::kRight,
     .at = 116,
     .turns = 2,
     .depth = Depth::kGrey},
    {.name = "interleaved 2 of 5 read from a start-like pair at the left edge",
     .symbol = digits(kCode25Interleaved, "367075647389563631601053", 2),
     .settings = "",
     .edge = Edge::kLeft,
     .at = 46,
     .turns = 3},
    {.name = "industrial 2 of 5 at the left edge",
     .symbol = digits(kCode25Industrial, "95708793146056985", 3),
     .settings = kCode25,
     .edge = Edge::kLeft,
     .at = 205,
     .turns = 2,
     .depth = Depth::kGrey},
    {.name = "IATA 2 of 5 at the left edge",
     .symbol = digits(kCode25Iata, "6241551819547403086", 3),
     .settings = kCode25,
     .edge = Edge::kLeft,
     .at = 67,
     .turns = 3,
     .depth = Depth::kGrey},
    {.name = "matrix 2 of 5 at the right edge",
     .symbol = digits(kCode25Matrix, "4300465513220219254572", 3),
     .settings = kCode25,
     .edge = Edge::kRight,
     .at = 324,
     .turns = 1,
     .depth = Depth::kGrey},
    {.name = "Datalogic 2 of 5 at the left edge",
     .symbol = digits(kCode25DataLogic, "74470943880239005363", 3),
     .settings = kCode25,
     .edge = Edge::kLeft,
     .at = 269,
     .turns = 2},
    {.name = "Code 128 at the left edge",
     .symbol = {.symbology = kCode128,
                .data = "85`(U#\x17[03336746\x1C\x0A"
                        "a\x06\x0D"
                        "7k\x0F\x14z.*aT42345",
                .modulePixels = 5},
     .settings = "",
     .edge = Edge::kLeft,
     .at = 1708,
     .turns = 1},
    {.name = "IATA 2 of 5 between two spaces of a Code 128 that the left edge cuts",
     .symbol = {.symbology = kCode128,
                .data = "\"50778\x1E"
                        "83068f66485287)2487001",
                .modulePixels = 5},
     .settings = kCode25,
     .edge = Edge::kLeft,
     .at = 671,
     .turns = 3,
     .depth = Depth::kGrey},
    {.name = "UPC-E on a line over its supplement, which the right edge cuts off",
     .symbol = {.symbology = kUpcE, .data = "904873+21431", .option2 = 9, .modulePixels = 4, .heightModules = 40},
     .settings = "<ShowCheckDigit>1</><ReadEAN13Supplemental>1</>",
     .edge = Edge::kRight,
     .at = 457,
     .depth = Depth::kGrey},
    {.name = "UPC-E on a line clear of its supplement, whose margin the right edge cuts too narrow",
     .symbol = {.symbology = kUpcE, .data = "558536+48816", .option2 = 12, .modulePixels = 3, .heightModules = 40},
     .settings = "<ShowCheckDigit>1</><ReadEAN13Supplemental>1</>",
     .edge = Edge::kRight,
     .at = 383},
    {.name = "EAN-8 whose 5-digit supplement the right edge cuts after two digits",
     .symbol = {.symbology = kEan, .data = "0275251+28618", .option2 = 12, .modulePixels = 4, .heightModules = 40},
     .settings = "<ShowCheckDigit>1</><ReadEAN13Supplemental>1</>",
     .edge = Edge::kRight,
     .at = 469,
     .turns = 1},
    {.name = "EAN-13 whose supplement the right edge cuts off",
     .symbol = {.symbology = kEan, .data = "921388566437+83", .option2 = 12, .modulePixels = 2, .heightModules = 40},
     .settings = "<ShowCheckDigit>1</><ReadEAN13Supplemental>1</>",
     .edge = Edge::kRight,
     .at = 215},
};

Image cut(const Image& symbol, Edge edge, int at) {
    const int height = symbol.height();
    // The height stays whole, so just the columns change. A left cut at 46 drops columns 0 to 45,
    // and a right cut at 116 keeps columns 0 to 115.
    return edge == Edge::kLeft ? symbol.cropped(at, 0, symbol.width() - at, height) : symbol.cropped(0, 0, at, height);
}

TEST(CutSymbols, GiveNoValueOfTheirPart) {
    for (const CutCase& c : kCuts) {
        const Image symbol = draw(c.symbol);
        // Each case gets its own session because the settings differ; its two scans share it, so a
        // value carried over from the whole symbol would show up in the second.
        Session session(c.settings);
        // The whole symbol must be read first. Otherwise an empty result for the cut one could
        // come from a setting, depth or turn with which the symbol cannot be read at all. Being an
        // ASSERT, it also ends the test, so the cases after a failing one are not run.
        ASSERT_EQ(session.scan(symbol.turned(c.turns), c.depth).size(), 1u) << c.name << ", whole";
        // The cut comes before the turn, since `at` is a column of the upright drawing. Nothing at
        // all may be read: a main symbol reported without its cut supplement fails too.
        EXPECT_EQ(typed_values(session.scan(cut(symbol, c.edge, c.at).turned(c.turns), c.depth)), Texts{}) << c.name;
    }
}

}  // namespace
}  // namespace vemrak::test
