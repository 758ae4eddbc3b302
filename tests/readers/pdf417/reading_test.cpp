/*
 * Draws undamaged symbols in many shapes, scans them through a Session and checks text, type,
 * place and direction. The helper read goes from a Symbol to its values with a new Session for
 * each call, so settings cannot carry over. Other tests keep one Session for many pages, which
 * also shows that an earlier page does not disturb a later one. The rest covers what surrounds the
 * text: binary data, ECIs, macro blocks and composite components.
 */
#include <gmock/gmock.h>

#include <set>

#include "tests/readers/pdf417/drawing.h"
#include "tests/support/files.h"

namespace vemrak::test {
namespace {

using ::testing::UnorderedElementsAre;

const std::string kText = "Invoice 4711/2026: 12345678901234567890 EUR";

Texts read(const Symbol& symbol, const std::string& settings = "") {
    return values(Session(kBothReaders + settings).scan(draw_rows(encode(symbol))));
}

TEST(Pdf417, ReadsEveryLevelAndColumnCount) {
    std::mt19937 random(1);
    Session session(kBothReaders);
    for (int columns = 1; columns <= 30; ++columns) {
        // Levels run from 0 to 8 and start again, so level 8 with its 512 check codewords first
        // meets 9 columns, where it fits into 57 rows or more. A symbol of one column could not
        // hold it in 90 rows.
        const int level = (columns - 1) % 9;
        const std::string text = random_text(random, 5 * columns);
        for (const Symbol& symbol : {pdf417(text, level, columns), compact_pdf417(text, level, columns)}) {
            // Modules are 2 pixels wide for even column counts and 3 for odd ones.
            const Image page = draw_rows(encode(symbol), 2 + columns % 2);
            EXPECT_EQ(typed_values(session.scan(page, Depth::kBlackAndWhite)), Texts{"PDF417:" + text})
                << "symbology " << static_cast<int>(symbol.symbology) << ", " << columns << " columns";
        }
    }
}

// Few rows leave few chances: some have no narrow bar where the end is first looked for, and some hold a codeword
// that looks like a stop pattern.
TEST(Pdf417, ReadsCompactSymbolsOfFewRows) {
    std::mt19937 random(2);
    Session session(kBothReaders);
    for (int i = 0; i < 300; ++i) {
        // Each width gets ten different texts. Level 0 and three characters per column keep the
        // number of rows small.
        const int columns = 1 + i % 30;
        const std::string text = random_text(random, 3 * columns);
        const Image page = draw_rows(encode(compact_pdf417(text, 0, columns)), 2);
        EXPECT_EQ(values(session.scan(page, Depth::kBlackAndWhite)), Texts{text}) << columns << " columns";
    }
}

TEST(MicroPdf417, ReadsEverySizeEitherWayUp) {
    Session session(kBothReaders);
    // Pairs of column and row count that were already scanned.
    std::set<std::pair<int, size_t>> sizes;
    for (const auto& [columns, capacity] : {std::pair{1, 38}, {2, 72}, {3, 162}, {4, 250}}) {
        std::string text;
        while (std::ssize(text) < capacity) {
            // Growing the text by one character makes the encoder step through the row counts of a
            // width. Steps of 7 modulo 26 give A, H, O, V, C and so on, capitals throughout, so no
            // mode change uses up room.
            text += static_cast<char>('A' + text.size() * 7 % 26);
            const ModuleGrid rows = encode(micro_pdf417(text, columns));
            if (!sizes.emplace(columns, rows.size()).second) continue;
            for (const int turns : {0, 2}) {
                EXPECT_EQ(typed_values(session.scan(draw_rows(rows).turned(turns))), Texts{"PDF417:" + text})
                    << columns << " x " << rows.size() << ", " << turns << " turns";
            }
        }
    }
    // MicroPDF417 defines 34 sizes. Without this check, a size that the encoder skipped would go
    // untested unnoticed.
    EXPECT_EQ(sizes.size(), 34u);
}

TEST(Pdf417, ReportsPlaceAndDirectionInEveryOrientation) {
    constexpr int kTolerance = 4;
    Session session(kBothReaders);
    for (const Symbol& symbol : {pdf417(kText, 2, 3), compact_pdf417(kText, 2, 5), micro_pdf417("AB12", 1),
                                 micro_pdf417(kText, 2), micro_pdf417(kText, 3), micro_pdf417(kText, 4)}) {
        for (int turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE(testing::Message() << "symbology " << static_cast<int>(symbol.symbology) << ", "
                                            << symbol.option2 << " columns, " << turns << " turns");
            const Image label = draw_rows(encode(symbol)).turned(turns);
            const Barcodes found = session.scan(Image(800, 700).paste(label, 100, 30));
            ASSERT_EQ(values(found), Texts{symbol.data});
            // One bit for each orientation: 1, 2, 4 and 8 for zero to three quarter turns.
            EXPECT_EQ(found[0].direction, 1 << turns);
            EXPECT_EQ(found[0].quality, 5);
            // The label lies at (100, 30) with its margin around it, so the symbol begins near x =
            // 148 and y = 78. The margin is equal on all sides, so the same sums hold for every
            // turn.
            EXPECT_NEAR(found[0].left, 100 + kMargin, kTolerance);
            EXPECT_NEAR(found[0].top, 30 + kMargin, kTolerance);
            EXPECT_NEAR(found[0].right, 100 + label.width() - kMargin, kTolerance);
            EXPECT_NEAR(found[0].bottom, 30 + label.height() - kMargin, kTolerance);
        }
    }
}

// Read backwards, the second symbol starts where the first does when read forwards.
TEST(Pdf417, ReadsEachSymbolOfAPageOnce) {
    const Image first = draw_rows(encode(pdf417("first symbol", 2, 2)));
    const Image second = draw_rows(encode(pdf417("other symbol", 2, 2))).turned(2);
    Image page(2 * first.width(), 3 * first.height());
    // The two labels lie side by side, so one scan line can cross both.
    page.paste(first, 0, 0).paste(second, first.width(), 0);
    page.paste(draw_rows(encode(compact_pdf417("compact", 1, 2))), 0, first.height());
    page.paste(draw_rows(encode(micro_pdf417("micro", 2))), first.width(), first.height());
    for (const Depth depth : {Depth::kBlackAndWhite, Depth::kGrey}) {
        // The matcher wants each text exactly once, so a symbol reported twice fails as well.
        EXPECT_THAT(values(Session(kBothReaders + "<MaxBarcodesPerPage>0</>").scan(page, depth)),
                    UnorderedElementsAre("first symbol", "other symbol", "compact", "micro"));
    }
}

TEST(Pdf417, SkewedLinesRecogniseASymbolThatWasRead) {
    // Declared before the session, so the folder outlives it and is still there while the session
    // may write to the trace.
    const TemporaryFolder folder;
    Session session(kBothReaders + "<MaxBarcodesPerPage>0</><DeskewMode>0</><SkewTolerance>3</><MaxThreads>1</>");
    mtSetDebugTraceFile(session.handle(), folder.file("trace.txt").c_str());
    // Far along the line, a skewed line is many rows from where it began.
    const Image page = Image(1200, 300).paste(draw_rows(encode(pdf417("once", 2, 2))), 700, 60);
    EXPECT_EQ(values(session.scan(page, Depth::kBlackAndWhite)), Texts{"once"});
    mtSetDebugTraceFile(session.handle(), "");

    // The values alone would not show whether the symbol was decoded again and the duplicate
    // dropped, so the calls are looked up in the trace.
    const std::string trace = read_file(folder.file("trace.txt"));
    const std::string read = "Call _pdf417_read_barcode";
    // Needed before the comparison below, which would also hold if the call were missing from the
    // trace: both searches would give npos.
    ASSERT_NE(trace.find(read), std::string::npos);
    EXPECT_EQ(trace.find(read), trace.rfind(read));
}

TEST(Pdf417, EachKindHasItsOwnSwitch) {
    const Image full = draw_rows(encode(pdf417(kText, 2, 3))), micro = draw_rows(encode(micro_pdf417(kText, 3)));
    EXPECT_EQ(values(Session("<ReadMicroPDF417>1</>").scan(full)), Texts{});
    EXPECT_EQ(values(Session("<ReadPDF417>1</>").scan(micro)), Texts{});
}

TEST(Pdf417, KeepsBinaryDataWhole) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // just "plain".
    const std::string textWithZero("plain\0text", 10);
    Session session(kBothReaders);
    // Twelve bytes fill two groups of six, the unit of byte compaction, while 29 leave five over.
    for (const Symbol& symbol : {pdf417(everyByte, 3, 8), pdf417(everyByte.substr(130, 12), 1, 3),
                                 pdf417(textWithZero, 1, 3), micro_pdf417(everyByte.substr(0, 29), 3)}) {
        ASSERT_EQ(session.scan(draw_rows(encode(symbol))).size(), 1u);
        // The values are converted to UTF-8, as the next test shows, so a comparison byte for byte
        // needs the raw value.
        EXPECT_EQ(session.raw_value(), symbol.data);
    }
}

TEST(Pdf417, RecognisesBytesThatSpellUtf8) {
    const Symbol symbol = pdf417("Gr\xC3\xBCn", 1, 2);
    EXPECT_EQ(read(symbol), Texts{"Gr\xC3\xBCn"});
    // Without the detection each byte counts as a Latin-1 character: C3 becomes C3 83 and BC
    // becomes C2 BC.
    EXPECT_EQ(read(symbol, "<PDF417AutoUTF8>0</>"), Texts{"Gr\xC3\x83\xC2\xBCn"});
    // FC followed by "n" is not valid UTF-8, so the bytes are taken as Latin-1 even with the
    // detection on.
    EXPECT_EQ(read(pdf417("Gr\xFCn", 1, 2)), Texts{"Gr\xC3\xBCn"});
}

TEST(Pdf417, KeepsTheTextAfterAnEciOrAReaderFlag) {
    // Taken by value, since the elements of the list are const and the loop changes the symbol.
    for (Symbol symbol : {pdf417(kText, 2, 3), micro_pdf417(kText, 3)}) {
        // One number for each way to write an ECI: 3 goes with codeword 927, 900 with 926 and
        // 810900 with 925. Both larger numbers are the lowest of their range.
        for (const int eci : {3, 900, 810900}) {
            symbol.eci = eci;
            EXPECT_EQ(read(symbol), Texts{kText}) << eci;
        }
        // Cleared so that the reader flag is tested on its own.
        symbol.eci = 0;
        symbol.readerInitialisation = true;
        EXPECT_EQ(read(symbol), Texts{kText});
    }
}

TEST(Pdf417, WritesAMacroBlockInTheExtendedChannelOnly) {
    Symbol symbol = pdf417("a\\b", 2, 3);
    symbol.structuredAppend = {.index = 2, .count = 2, .id = "017005"};
    // The index is written from zero, so symbol 2 of 2 becomes 00001. The count 2 follows MO1 as
    // 00002, and MZ marks the last symbol.
    const std::string block = "]L1\\MI00001\\MF017005\\MO100002\\MZ\\MY";
    EXPECT_EQ(read(symbol), Texts{"a\\b"});
    EXPECT_EQ(read(symbol, "<PDF417ChannelMode>1</>"), Texts{block + "a\\\\b"});
    // The backslash in the text stays single here, while those that introduce the macro fields are
    // unaffected.
    EXPECT_EQ(read(symbol, "<PDF417ChannelMode>1</><PDF417MacroEscapeBackslash>0</>"), Texts{block + "a\\b"});
}

TEST(Pdf417, CompositeComponentGivesItsElementString) {
    constexpr int kComponentA = 1, kComponentB = 2;
    const struct {
        int component;
        std::string data, elementString;
        std::string settings;
    } cases[] = {
        {kComponentB, "[21]A12345678[240]xyz", "21A12345678240xyz"},
        {kComponentB, "[17]261231[10]LOT7", "1726123110LOT7"},
        {kComponentA, "[21]AB12", "21AB12"},
        {kComponentA, "[21]ABCDE123456789", "21ABCDE123456789"},  // five bits are left for the last digit
        // The settings that shape a value must not get at the bits.
        {kComponentA, "[21]AB12", "21AB12", "<Encoding>1</>"},
        {kComponentB, "[21]AB12", "21AB12", "<Pdf417ChannelMode>1</>"},
    };
    for (const auto& [component, data, elementString, settings] : cases) {
        // The linear part is a barcode of its own, so its reader is switched on and both results
        // are expected.
        Session session(kBothReaders + "<ReadDatabar>1</><MaxBarcodesPerPage>0</>" + settings);
        Symbol symbol{.symbology = Symbology::kDataBarComposite, .option1 = component, .input = Input::kGs1};
        symbol.primary = "0950110153000";
        symbol.data = data;
        // The linear value is matched by its type alone; the text under test is that of the
        // component.
        EXPECT_THAT(typed_values(session.scan(draw(symbol))),
                    UnorderedElementsAre(testing::StartsWith("DATABAR:"), "PDF417:" + elementString));
    }
}

}  // namespace
}  // namespace vemrak::test
