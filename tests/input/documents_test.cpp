// Documents of several pages: which pages are scanned, and what a bad one costs, on one thread and on many.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#include "engine/results.h"
#include "engine/state.h"
#include "engine/worker_slots.h"
#include "input/entries.h"
#include "tests/support/files.h"
#include "tests/support/formats.h"
#include "tests/support/labels.h"

namespace vemrak::test {
namespace {

// An empty value gives a blank page.
std::vector<TiffPage> pages_with(const Texts& labels) {
    std::vector<TiffPage> pages;
    for (const std::string& label : labels) pages.push_back({label.empty() ? blank_page() : labelled_page(label)});
    return pages;
}

// Packs the pages into one TIFF in memory and gives each barcode as its page and value, such as
// "3:CCCC".
Texts scan_pages(const Session& session, const std::vector<TiffPage>& pages) {
    return paged_values(session.results(scan_bytes(session, tiff_bytes(pages))));
}

// The parameter is MaxThreads.
class DocumentOnThreads : public testing::TestWithParam<int> {
protected:
    // Runs before each test body, so a test that sets or loads nothing more still scans with the
    // thread count of its parameter.
    void SetUp() override { session.set("MaxThreads", GetParam()); }

    Session session;
};

// With 1 the pages are scanned one after the other; 16 is more threads than most documents here
// have pages, but fewer than the 19 pages of the longest.
INSTANTIATE_TEST_SUITE_P(, DocumentOnThreads, testing::Values(1, 2, 4, 16), testing::PrintToStringParamName());

TEST_P(DocumentOnThreads, EachPageIsScannedOnceWhateverTheLength) {
    const TemporaryFolder folder;
    // The longest document comes first and the session stays the same, so results left over from
    // it would show up in the short ones.
    for (const int length : {19, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(length);
        Texts labels, expected;
        for (int page = 1; page <= length; ++page) {
            // Each third page is blank. Length 4 therefore expects 1:PAGE1, 2:PAGE2 and 4:PAGE4: a
            // blank page yields nothing but still counts in the numbering.
            labels.push_back(page % 3 == 0 ? "" : "PAGE" + std::to_string(page));
            if (page % 3 != 0) expected.push_back(std::to_string(page) + ':' + labels.back());
        }
        EXPECT_EQ(scan_pages(session, pages_with(labels)), expected);
        EXPECT_EQ(mtGetProgress(session.handle()), 100);

        // The same document once more from disk, under a name that is used again in each round.
        write_file(folder.file("pages.tif"), tiff_bytes(pages_with(labels)));
        EXPECT_EQ(paged_values(session.scan_file(folder.file("pages.tif"))), expected);
        EXPECT_EQ(mtGetBarCodeCount(session.handle()), std::ssize(expected));
    }
}

TEST_P(DocumentOnThreads, EachSettingsBlockKeepsToItsPage) {
    session.load(
        "<xml version='1.0' encoding='iso-8859-1'><VemrakBarcode>"
        "<Properties><Pattern>^ALL</Pattern></Properties>"
        "<Properties><PageNo>3</PageNo><Pattern>^ONE</Pattern></Properties>"
        "</VemrakBarcode></xml>");
    // ONE3 is found because the block of page 3 replaces the general pattern there. ONE2 and ONE5
    // are missing because that block must not reach other pages, whichever thread scans them.
    EXPECT_EQ(scan_pages(session, pages_with({"ALL1", "ONE2", "ONE3", "ALL4", "ONE5", "ALL6"})),
              (Texts{"1:ALL1", "3:ONE3", "4:ALL4", "6:ALL6"}));
}

TEST_P(DocumentOnThreads, ChangedSettingsReachEveryPage) {
    std::vector<TiffPage> pages = pages_with(Texts(5, "LEFT"));
    for (TiffPage& page : pages) page.image = page.image.padded(60).rotated(30);
    // At this angle nothing is found without deskewing, so the second scan can succeed only if the
    // new mode arrives. A thread that kept the settings of the first scan would lose its pages.
    session.set("DeskewMode", 0);
    EXPECT_EQ(scan_pages(session, pages), Texts{});
    session.set("DeskewMode", 6);
    EXPECT_EQ(scan_pages(session, pages).size(), pages.size());
}

// Everything that a host can read of each barcode, not only its value and page, on whole documents and on pages that
// two threads share by direction.
TEST_P(DocumentOnThreads, ResultsAreThoseOfOneThread) {
    // The first text applies to all pages alike. The second reads QR codes on page 6 alone, so a
    // thread has to change its settings from page to page.
    const Texts settings = {
        "<ReadCode39>1</><ReadQRCode>1</><MaxBarcodesPerPage>0</>",
        "<xml version='1.0' encoding='iso-8859-1'><VemrakBarcode>"
        "<Properties><ReadCode39>1</ReadCode39><MaxBarcodesPerPage>0</MaxBarcodesPerPage><DeskewMode>6</DeskewMode>"
        "</Properties><Properties><PageNo>6</PageNo><ReadQRCode>1</ReadQRCode></Properties>"
        "</VemrakBarcode></xml>",
    };
    const Image qr = blank_page().paste(draw({.symbology = Symbology::kQrCode, .data = "QR ON PAGE"}), 150, 10);
    // Two barcodes that run in different directions on one page: when threads share the page by
    // direction, what each of them finds has to be merged in the order that one thread gives.
    const Image twoWays = labelled_page("ACROSS").paste(
        draw({.data = "1234", .quietModules = 0, .heightModules = 20}).turned(3), 375, 16);
    const Image twoKinds = labelled_page("FIRST").paste(draw({.data = "SECOND", .heightModules = 20}), 45, 120);
    std::vector<TiffPage> pages;
    for (int turns = 0; turns < 4; ++turns)
        pages.push_back({labelled_page("TURN" + std::to_string(turns)).turned(turns)});
    // Behind the four turned pages, the QR page becomes page 6, the one that the second settings
    // name.
    pages.insert(pages.end(), {{twoKinds}, {qr}, {blank_page()}, {twoKinds.padded(40).rotated(20)}, {twoWays}});

    for (const std::string& text : settings) {
        SCOPED_TRACE(text);
        // A load keeps only the blocks that it names, so the thread count comes first.
        Session alone, threaded;
        alone.set("MaxThreads", 1).load(text);
        threaded.set("MaxThreads", GetParam()).load(text);
        // Each shorter document takes the last pages of the list, which are then numbered from 1.
        // Length 2 leaves the rotated page and the one with two directions, and in none of the
        // shorter ones is there a page 6 for the second settings.
        for (const size_t length : {pages.size(), size_t{5}, size_t{3}, size_t{2}, size_t{1}}) {
            SCOPED_TRACE(length);
            const std::string document = tiff_bytes(std::vector(pages.end() - length, pages.end()));
            const Barcodes expected = alone.results(scan_bytes(alone, document));
            // Keeps the comparison below from passing on two empty lists. The division drops the
            // remainder: 9 pages ask for at least 4 barcodes, a single page for none.
            ASSERT_GE(expected.size(), length / 2);
            EXPECT_EQ(threaded.results(scan_bytes(threaded, document)), expected);
        }
    }
}

TEST_P(DocumentOnThreads, PageNoPicksOnePage) {
    // The barcode keeps the page number that it has in the document, so the result is 3:CCCC and
    // not 1:CCCC.
    session.set("PageNo", 3);
    EXPECT_EQ(scan_pages(session, pages_with({"AAAA", "BBBB", "CCCC", "DDDD", "EEEE"})), Texts{"3:CCCC"});
}

TEST_P(DocumentOnThreads, WithoutMultipleReadOneBarcodeEndsTheScan) {
    session.set("MultipleRead", 0);
    const Texts found = scan_pages(session, pages_with({"", "SAME", "SAME", "SAME", "SAME", "SAME"}));
    ASSERT_EQ(found.size(), 1U);
    // One thread goes through the pages in order and stops at page 2, the first with a label.
    // Several threads may come upon any of the five labels first, so there only the number of
    // results is certain.
    if (GetParam() == 1) {
        EXPECT_EQ(found[0], "2:SAME");
    }
}

TEST_P(DocumentOnThreads, BadPageIsSkippedAndFailsOnlyAScanWithoutBarcodes) {
    std::vector<TiffPage> pages = pages_with({"AAAA", "BBBB", "", "", "EEEE"});
    // Two pages fail in different ways: nothing of page 2 decodes, and page 4 has a layout that is
    // refused. Page 3 is merely blank and counts as read.
    pages[1].firstLostRow = 0;
    pages[3] = {.image = blank_page(), .bitsPerSample = 8, .colours = TiffColours::kRgb, .separatePlanes = true};
    EXPECT_EQ(scan_pages(session, pages), (Texts{"1:AAAA", "5:EEEE"}));
    // A scan that found barcodes reports the damage through the last error too, not only through
    // the last warning.
    EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_WARNING_DAMAGED_DOCUMENT);
    EXPECT_EQ(mtGetLastWarning(session.handle()), VEMRAK_WARNING_DAMAGED_DOCUMENT);

    // With the two labels gone there is no barcode left to outweigh the bad pages, so the scan
    // itself fails. It reports the layout of page 4, not the unreadable page 2, with each thread
    // count.
    pages.front().image = pages.back().image = blank_page();
    EXPECT_EQ(scan_bytes(session, tiff_bytes(pages)), -2);
    EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_LAYOUT);
}

// Of four labelled pages, the damage is done to the third.
struct Damage {
    const char* name;
    // Changes the bytes of the finished TIFF in place.
    void (*harm)(std::string& document);
    bool lostStrips = false;  // instead, its strips do not decode
    Texts found;
    // One digit for each file. In "121" pages 1, 2 and 4 each start a file; page 3 gives no label,
    // so it stays in the file of page 2, which then has two pages.
    std::string splitPages;  // the pages of each file that a split writes, when each label starts one
};

// A TIFF page is reached through the link in the one before it. A broken link or a cut at page 3
// therefore loses page 4 as well, though nothing was done to page 4 itself, while strips that do
// not decode cost page 3 alone.
const Damage kDamages[] = {
    {"sound document", [](std::string&) {}, false, {"1:PAGE1", "2:PAGE2", "3:PAGE3", "4:PAGE4"}, "1111"},
    {"link to page 3 leads past the end",
     [](std::string& document) { relink_tiff_page(document, 1, static_cast<uint32_t>(document.size() + 100)); },
     false,
     {"1:PAGE1", "2:PAGE2"},
     "11"},
    {"link to page 3 leads back to page 1",
     [](std::string& document) { relink_tiff_page(document, 1, tiff_directories(document)[0]); },
     false,
     {"1:PAGE1", "2:PAGE2"},
     "11"},
    {"file cut short in page 3",
     [](std::string& document) {
         // The cut falls a quarter of the way back from the third directory to the second. With
         // these at 1400 and 1000 the file ends at 1300, so the link in page 2 points past the
         // end.
         const std::vector<uint32_t> directories = tiff_directories(document);
         document.resize(directories[2] - (directories[2] - directories[1]) / 4);
     },
     false,
     {"1:PAGE1", "2:PAGE2"},
     "11"},
    {"strips of page 3 do not decode", [](std::string&) {}, true, {"1:PAGE1", "2:PAGE2", "4:PAGE4"}, "121"},
};

// The pages that can be read are scanned, counted and split as the document, and the warning tells that it is damaged.
TEST_P(DocumentOnThreads, DamagedTiffGivesWhatCanBeReadAndSaysSo) {
    const TemporaryFolder folder;
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        std::vector<TiffPage> pages = pages_with({"PAGE1", "PAGE2", "PAGE3", "PAGE4"});
        // Has to be set before the TIFF is built, whereas harm works on the finished bytes.
        if (damage.lostStrips) pages[2].firstLostRow = 0;
        std::string document = tiff_bytes(pages);
        damage.harm(document);
        // Only the first case finds all four labels; the others must give the warning.
        const bool sound = damage.found.size() == pages.size();
        const int32_t warning = sound ? 0 : VEMRAK_WARNING_DAMAGED_DOCUMENT;

        EXPECT_EQ(paged_values(session.results(scan_bytes(session, document))), damage.found);
        EXPECT_EQ(mtGetLastWarning(session.handle()), warning);
        EXPECT_EQ(mtGetLastError(session.handle()), warning);

        const std::string path = folder.file("damaged.tif");
        write_file(path, document);
        // A page whose strips do not decode is still linked and so still counted: 3 found and 1
        // added make 4. Pages behind a broken link are not, which leaves 2.
        const int pageCount = static_cast<int>(damage.found.size() + damage.lostStrips);
        EXPECT_EQ(vkGetTIFPageCount(path.c_str()), pageCount);
        // The page count can tell of damage only where pages are missing from it. In the case of
        // the lost strips it is a full 4, so no warning is asked for.
        if (pageCount < std::ssize(pages)) {
            EXPECT_EQ(vkGetLastError(), VEMRAK_WARNING_DAMAGED_DOCUMENT);
        }

        // A new folder for each case, so that the files counted below all come from this split.
        const TemporaryFolder split;
        Session splitter("<TifSplitPath>" + split.file("%d.tif") + "</>");
        splitter.set("MaxThreads", GetParam());
        EXPECT_EQ(paged_values(splitter.scan_file(path)), damage.found);
        EXPECT_EQ(mtGetLastError(splitter.handle()), warning);
        std::string splitPages;
        for (const std::string& name : split.names()) {
            // A file of the split has one directory for each of its pages, so their number is the
            // digit to compare.
            splitPages += std::to_string(tiff_directories(read_file(split.file(name))).size());
        }
        EXPECT_EQ(splitPages, damage.splitPages);
    }
}

TEST_P(DocumentOnThreads, BlankPagesAreListedInOrder) {
    session.load("<IndexBlankPages>1</><BlankPageMargin>8</>");
    EXPECT_EQ(scan_pages(session, pages_with({"", "BBBB", "", "", "EEEE", ""})).size(), 2U);
    std::vector<int> listed;
    // Goes one step beyond the list at both ends. With four blank pages n runs from 0 to 5, and
    // both 0 and 5 have to give -1.
    for (int n = 0; n <= mtGetBlankPageCount(session.handle()) + 1; ++n)
        listed.push_back(mtGetBlankPage(session.handle(), n));
    EXPECT_EQ(listed, (std::vector{-1, 1, 3, 4, 6, -1}));
}

TEST_P(DocumentOnThreads, SplitValuesStandInForMissingBarcodes) {
    const TemporaryFolder folder;
    const std::string file = folder.file("source.tif");
    write_file(file, tiff_bytes(pages_with({"AAAA", "", "", "", "EEEE"})));
    // Page 1 has a barcode, so its value goes unused. "junk" names no page and has no effect, the
    // spaces around the 2 do no harm, and of the two values for page 2 the first one counts.
    mtSetTifSplitValues(session.handle(), "1=UNUSED, 2 =An invoice,junk,2=SECOND,4=LETTER");
    // Without a split path the values add nothing to the results.
    EXPECT_EQ(typed_values(session.scan_file(file)), (Texts{"CODE128:AAAA", "CODE128:EEEE"}));

    // Splitting needs the barcodes of all pages, so the scan goes on past page 1 although
    // MultipleRead is off. Page 3 has neither a barcode nor a value and gives no result.
    session.set("MultipleRead", 0);
    mtSetTifSplitPath(session.handle(), folder.file("part%d.tif").c_str());
    const Barcodes found = session.scan_file(file);
    EXPECT_EQ(paged_values(found), (Texts{"1:AAAA", "2:An invoice", "4:LETTER", "5:EEEE"}));
    EXPECT_EQ(found.at(1).type, "USER");
    // The host must read back its own setting, even though the scan did not stop at the first
    // barcode.
    EXPECT_EQ(mtGetMultipleRead(session.handle()), 0);
}

TEST_P(DocumentOnThreads, FaxPageIsStretchedAndReportedInItsOwnRows) {
    std::vector<TiffPage> pages = pages_with(Texts(4, "FAX1"));
    // Page 1 has about half as many rows to the inch as columns, so it is stretched by 204 / 98,
    // roughly 2.08, before it is read.
    pages[0].xResolution = 204;
    pages[0].yResolution = 98;
    const std::string file = tiff_bytes(pages);
    // Scans anew at each call, so that the settings changed in between take effect. at(0) throws
    // if nothing was found.
    const auto firstPage = [&] { return Barcodes{session.results(scan_bytes(session, file)).at(0)}; };

    // By default the position is converted back to the rows of the file, so the label lies where
    // it was drawn.
    EXPECT_TRUE(is_the_label(firstPage(), "FAX1"));
    session.set("UseScaledFaxCoords", 1);
    // Now the position is in stretched rows, more than twice as far down.
    EXPECT_GE(firstPage()[0].top, 2 * kLabelTop);
    // Without stretching there are no other rows to report in, so the position is the drawn one
    // again although UseScaledFaxCoords is still on.
    session.set("RescaleTiffAllowed", 0);
    EXPECT_TRUE(is_the_label(firstPage(), "FAX1"));
}

TEST_P(DocumentOnThreads, CallbackDeliversPagesUntilOneIsMissing) {
    BarcodeState state;
    state.engine.MaxThreads = static_cast<uint16_t>(GetParam());
    const PageCallbacks callbacks = {.getPageFunc = [](BarcodeState&, int32_t page) -> std::optional<LoadedPage> {
        // The first read asks for five pages and never gets here. The second asks for seven, and
        // the missing page fails the whole read, unlike a damaged page in a TIFF, which is
        // skipped.
        if (page == 6) return std::nullopt;
        // The rows end with this call, so the page that is returned needs a copy of them.
        PackedRows rows = labelled_page("CALL" + std::to_string(page)).packed(Depth::kGrey);
        return LoadedPage{copy_bitmap({0, rows.width, rows.height, rows.bytesPerRow, 1, 8, rows.bytes.data()})};
    }};
    ASSERT_EQ(VKReadBarCodeFromCallBack(state, "pages", callbacks, 5), 5);
    EXPECT_STREQ(result_values(state)[2], "CALL3");
    EXPECT_EQ(VKReadBarCodeFromCallBack(state, "pages", callbacks, 7), -1);
    EXPECT_EQ(state.lastError, -1);
}

// Each page that a callback delivers may have cost a rendering, so it is asked only for the pages that are scanned.
TEST(CallbackDocument, IsAskedOnlyForThePagesThatAreScanned) {
    // Page 1 is blank and the others have a label. Five pages therefore give 4 barcodes, and
    // without MultipleRead page 1 does not end the scan but page 2 does, so pages 3 to 5 must not
    // be asked for.
    const struct {
        const char* name;
        int16_t pageNo;
        int16_t multipleRead;
        uint16_t maxThreads;
        int found;
        std::vector<int32_t> asked;
    } cases[] = {
        {"every page", 0, 1, 1, 4, {1, 2, 3, 4, 5}},
        {"PageNo asks for its page alone", 3, 1, 1, 1, {3}},
        {"even where threads could share the pages", 3, 1, 4, 1, {3}},
        {"without MultipleRead the first barcode ends the document", 0, 0, 1, 1, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BarcodeState state;
        state.engine.MaxThreads = c.maxThreads;
        state.settings->PageNo = c.pageNo;
        state.settings->MultipleRead = c.multipleRead;
        std::mutex lock;
        std::vector<int32_t> asked;
        const PageCallbacks callbacks = {.getPageFunc = [&](BarcodeState&, int32_t page) -> std::optional<LoadedPage> {
            // The callback may run on several threads at once, and they share the list.
            const std::lock_guard guard(lock);
            asked.push_back(page);
            PackedRows rows =
                (page == 1 ? blank_page() : labelled_page("CALL" + std::to_string(page))).packed(Depth::kGrey);
            return LoadedPage{copy_bitmap({0, rows.width, rows.height, rows.bytesPerRow, 1, 8, rows.bytes.data()})};
        }};
        EXPECT_EQ(VKReadBarCodeFromCallBack(state, "pages", callbacks, 5), c.found);
        // The test is about which pages were asked for and how often, not about their order.
        std::ranges::sort(asked);
        EXPECT_EQ(asked, c.asked);
    }
}

// What several threads have no memory for, one may have: the document is scanned again on the calling thread alone.
TEST(PageThreads, MemoryLackingOnAWorkerMakesTheCallerScanEveryPageAgain) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor has no page threads";
    constexpr int kPages = 8;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> failed = false;
    std::mutex lock;
    // Indexed by page number, so element 0 stays unused.
    std::vector<std::thread::id> deliveredOn(kPages + 1);
    const PageCallbacks callbacks = {.getPageFunc = [&](BarcodeState&, int32_t page) -> std::optional<LoadedPage> {
        // The exchange comes last, so the flag is used up only by a worker on a page after the
        // first. It lets exactly one delivery fail; the second round then gets all its pages.
        if (std::this_thread::get_id() != caller && page > 1 && !failed.exchange(true)) throw std::bad_alloc();
        {
            const std::lock_guard guard(lock);
            // A later delivery overwrites an earlier one, so in the end this tells who delivered
            // the page last.
            deliveredOn[page] = std::this_thread::get_id();
        }
        PackedRows rows = labelled_page("PAGE" + std::to_string(page)).packed(Depth::kGrey);
        return LoadedPage{copy_bitmap({0, rows.width, rows.height, rows.bytesPerRow, 1, 8, rows.bytes.data()})};
    }};
    BarcodeState state;
    state.engine.MaxThreads = 4;
    ASSERT_EQ(VKReadBarCodeFromCallBack(state, "pages", callbacks, kPages), kPages);
    // Had no worker been given a page, nothing would have failed and the checks below would prove
    // nothing.
    EXPECT_TRUE(failed);
    // The failure of the first round must leave no trace once the second has succeeded.
    EXPECT_EQ(state.lastError, 0);
    for (int page = 1; page <= kPages; ++page) {
        // Holds also for pages that a worker had already delivered: they are scanned again and not
        // taken over.
        EXPECT_EQ(deliveredOn[page], caller) << page;
        EXPECT_STREQ(result_values(state)[page - 1], ("PAGE" + std::to_string(page)).c_str());
    }
}

// A thread that a busy one starts may wait milliseconds for a processor, so those that a page hands work to wait for it
// before it is loaded: a lone page's horizontal pass with the band worker of its lines, and the band worker of the
// vertical pass; on each page thread of a short document, the direction worker.
TEST(PageWorkers, AreWaitingBeforeThePageIsLoaded) {
    if (std::thread::hardware_concurrency() < 4) GTEST_SKIP() << "fewer than four processors give a page no bands";
    const auto started = [](const BarcodeState& state, int slot) { return state.workers->slots[slot] != nullptr; };
    const struct {
        const char* name;
        int32_t pages;
        bool bands;
    } cases[] = {{"a lone page", 1, true}, {"a page of a short document", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex lock;
        int ready = 0;
        const PageCallbacks callbacks = {.getPageFunc = [&](BarcodeState& own, int32_t) -> std::optional<LoadedPage> {
            // The direction worker is checked first because the next step reaches through its
            // slot, which may be null.
            bool all = started(own, kDirectionSlot);
            // A lone page needs two band workers: one in its own state and one in the state of the
            // direction worker.
            if (all && c.bands)
                all = started(own, kBandSlot) && started(*own.workers->slots[kDirectionSlot]->clone, kBandSlot);
            {
                const std::lock_guard guard(lock);
                // Adds 1 only if all the workers of this page were there, so the total equals the
                // page count when none was late.
                ready += all;
            }
            PackedRows rows = blank_page().packed(Depth::kGrey);
            return LoadedPage{copy_bitmap({0, rows.width, rows.height, rows.bytesPerRow, 1, 8, rows.bytes.data()})};
        }};
        BarcodeState state;
        state.engine.MaxThreads = 4;
        EXPECT_EQ(VKReadBarCodeFromCallBack(state, "pages", callbacks, c.pages), 0);
        EXPECT_EQ(ready, c.pages);
    }
}

TEST(DamagedTiff, PageIsAnErrorOnlyWhenNothingOfItDecodes) {
    for (TiffPage page : {TiffPage{labelled_page("HALF")}, TiffPage{labelled_page("HALF"), 8, TiffColours::kRgb}}) {
        SCOPED_TRACE(page.bitsPerSample);
        Session session;
        // The rows above 112 still show enough of the label to read it, so the page counts as
        // damaged and not as unreadable.
        page.firstLostRow = 112;
        EXPECT_EQ(scan_pages(session, {page}), Texts{"1:HALF"});
        EXPECT_EQ(mtGetLastWarning(session.handle()), VEMRAK_WARNING_DAMAGED_DOCUMENT);
        // Now no row decodes. In a document of one page there is nothing else to report, so the
        // scan fails.
        page.firstLostRow = 0;
        EXPECT_EQ(scan_bytes(session, tiff_bytes({page})), -1);
        EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_UNREADABLE);
    }
}

TEST(SessionsOnThreads, EightAtOnceKeepTheirOwnResults) {
    std::vector<std::thread> hosts;
    for (int host = 0; host < 8; ++host) {
        const std::string value = "HOST" + std::to_string(host);
        const Image page = labelled_page(value);
        const Texts files = {tiff_bytes(pages_with(Texts(5, value))), jpeg_bytes(page), png_bytes(page),
                             gif_bytes(page), bmp_bytes(page)};
        // Takes copies, because both variables end with this round of the loop while the thread
        // goes on.
        hosts.emplace_back([value, files] {
            const Session session;
            const VemrakSession handle = session.handle();
            for (const std::string& file : files) {
                // The first file is the TIFF of five pages, so it gives the value five times; the
                // others hold one picture.
                const Texts expected(file == files[0] ? 5 : 1, value);
                EXPECT_EQ(values(session.results(scan_bytes(session, file))), expected);

                ASSERT_EQ(mtScanBarCodeFromStringInBackground(handle, file.data(), file.size()), 0);
                // Waiting for 0 only asks whether the scan still runs, so the results are read
                // again and again while they are being made. They may be empty or incomplete, but
                // must not come from another host.
                while (mtScanBarCodeWait(handle, 0) == 1) {
                    const std::string latest = mtGetBarString(handle, 0);
                    EXPECT_TRUE(latest.empty() || latest == value) << latest;
                    EXPECT_LE(mtGetBarCodeCount(handle), std::ssize(expected));
                }
                // After a background scan the exit code takes the place of the count that a direct
                // scan returns.
                EXPECT_EQ(values(session.results(mtGetScanExitCode(handle))), expected);
            }
        });
    }
    // A thread that is still joinable when it is destroyed would end the whole program.
    for (std::thread& host : hosts) host.join();
}

}  // namespace
}  // namespace vemrak::test
