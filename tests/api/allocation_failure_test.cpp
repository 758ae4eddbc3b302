// Allocations that fail at every point of a scan: the scan ends with an error or with barcodes that are on the page,
// and the session scans the next page in full. The program replaces the global allocation functions for this, and
// malloc too where no sanitizer has taken it over.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/pixel_memory.h"
#include "tests/support/formats.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace {

// Allocations are counted while armed; the one numbered `failFrom` fails, and so do all after it when `failOnwards`,
// and so does every one of at least `failFromSize` bytes.
std::atomic<bool> armed = false;
std::atomic<long> counted = 0;
std::atomic<long> failFrom = -1;
std::atomic<bool> failOnwards = false;
std::atomic<size_t> failFromSize = SIZE_MAX;

bool must_fail(size_t size) {
    if (!armed.load(std::memory_order_relaxed)) return false;
    if (size >= failFromSize.load(std::memory_order_relaxed)) return true;
    const long number = counted.fetch_add(1, std::memory_order_relaxed);
    const long first = failFrom.load(std::memory_order_relaxed);
    return first >= 0 && (number == first || (failOnwards && number > first));
}

void* allocate(size_t size, size_t alignment = 0) {
    if (must_fail(size)) return nullptr;
    if (alignment == 0) return std::malloc(size ? size : 1);
    void* block = nullptr;
    return posix_memalign(&block, std::max(alignment, sizeof(void*)), size ? size : 1) == 0 ? block : nullptr;
}

}  // namespace

void* operator new(size_t size) {
    if (void* block = allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    if (void* block = allocate(size, static_cast<size_t>(alignment))) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<size_t>(alignment));
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
    std::free(block);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
constexpr bool kMallocFails = true;
#else
constexpr bool kMallocFails = false;  // a sanitizer keeps malloc to itself
#endif

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
#include <dlfcn.h>

#include <cstring>

namespace {

// libtiff 4.5 reads its table of fields through a null pointer when that table could not be allocated in
// TIFFReadDirectory, so its own allocations are left to succeed.
bool is_from_libtiff(const void* caller) {
    Dl_info library;
    return dladdr(caller, &library) && library.dli_fname && std::strstr(library.dli_fname, "libtiff");
}

bool must_fail_for(const void* caller, size_t size) {
    return armed.load(std::memory_order_relaxed) && !is_from_libtiff(caller) && must_fail(size);
}

}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) {
    return must_fail_for(__builtin_return_address(0), size) ? nullptr : __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    return must_fail_for(__builtin_return_address(0), count * size) ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    return must_fail_for(__builtin_return_address(0), size) ? nullptr : __libc_realloc(block, size);
}
}
#endif

namespace vemrak::test {
namespace {

const Image& mixed_page() {
    static const Image page = [] {
        Image image(560, 330);
        image.paste(draw({.symbology = Symbology::kCode128, .data = "ALLOC-1", .modulePixels = 2}), 0, 0)
            .paste(draw({.symbology = Symbology::kQrCode, .data = "QR 7"}), 300, 0)
            .paste(draw({.symbology = Symbology::kDataMatrix, .data = "DM 8"}), 0, 150)
            .paste(draw({.symbology = Symbology::kPdf417, .data = "PDF 9", .option2 = 2}), 150, 150);
        return image;
    }();
    return page;
}

struct Route {
    const char* name;
    int16_t (*scan)(VemrakSession session);
    bool loadsThePage;  // and fails without it
};

int16_t scan_bitmap(VemrakSession session) {
    static const PackedRows rows = mixed_page().packed(Depth::kGrey, RowOrder::kTopDown);
    return mtScanBarCodeFromBitmapA(session, 0, rows.width, rows.height, rows.bytesPerRow, 1, rows.bitsPerPixel,
                                    rows.bytes.data());
}

int16_t scan_file_in_memory(VemrakSession session) {
    static const std::string file =
        tiff_bytes({{.image = mixed_page(), .bitsPerSample = 8, .colours = TiffColours::kBlackIsZero}});
    return mtScanBarCodeFromString(session, file.data(), file.size());
}

constexpr Route kRoutes[] = {{"Bitmap", scan_bitmap, false}, {"FileInMemory", scan_file_in_memory, true}};

class AllocationFailure : public testing::TestWithParam<Route> {
protected:
    AllocationFailure() : session_("<ReadQRCode>1</><ReadDataMatrix>1</><ReadPDF417>1</><MaxBarcodesPerPage>0</>") {
        session_.set("MaxThreads", 1);
    }

    Texts scan_whole() {
        const int16_t count = GetParam().scan(session_.handle());
        return count < 0 ? Texts{} : values(session_.results(count));
    }

    // The count of a scan that ran with failing allocations, and its values once they succeed again.
    int16_t scan_failing(long from, bool onwards, Texts& found) {
        counted = 0;
        failFrom = from;
        failOnwards = onwards;
        armed = true;
        const int16_t count = GetParam().scan(session_.handle());
        armed = false;
        found.clear();
        for (int index = 1; index <= count; ++index) {
            const char* value = mtGetBarString(session_.handle(), index);
            found.push_back(value ? value : "(none)");
        }
        return count;
    }

    long allocations_of_a_scan() {
        counted = 0;
        failFrom = -1;
        armed = true;
        GetParam().scan(session_.handle());
        armed = false;
        return counted;
    }

    Session session_;
};

INSTANTIATE_TEST_SUITE_P(Api, AllocationFailure, testing::ValuesIn(kRoutes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(AllocationFailure, EndsTheScanSoundlyAndLeavesTheSessionWhole) {
    const Texts expected = scan_whole();
    ASSERT_EQ(expected.size(), 4u);
    const long total = allocations_of_a_scan();
    ASSERT_GT(total, 0);
    for (const bool onwards : {false, true}) {
        for (long from = 0; from < total; ++from) {
            SCOPED_TRACE(testing::Message() << "allocation " << from << " of " << total << (onwards ? " onwards" : ""));
            Texts found;
            const int16_t count = scan_failing(from, onwards, found);
            // One allocation costs a pass, an angle or a settings block at most, and the page keeps what the others
            // read.
            if (!onwards && !GetParam().loadsThePage) {
                EXPECT_GT(count, 0);
            }
            if (count >= 0) {
                for (const std::string& value : found) {
                    EXPECT_NE(std::find(expected.begin(), expected.end(), value), expected.end()) << value;
                }
            }
            ASSERT_EQ(scan_whole(), expected);
        }
    }
}

// The labels that the page shows straight are read at the first angle; the one turned, only at a later angle, for whose
// copy of the page memory cannot be had. A new session, with recycled pixel memory let go, needs memory of its own for
// each copy, while the pages themselves, of 81,200 bytes and less, are loaded.
TEST(AllocationFailure, LaterAngleThatMemoryRunsOutForIsLeftOutAndWhatWasFoundStays) {
    if (!kMallocFails) GTEST_SKIP() << "page images come from malloc";
    constexpr size_t kLeastRotatedCopy = 90000;
    Image page(900, 700);
    page.paste(draw({.symbology = Symbology::kCode128, .data = "STRAIGHT", .modulePixels = 2}), 20, 20)
        .paste(draw({.symbology = Symbology::kCode128, .data = "LEVEL", .modulePixels = 2}), 20, 500)
        .paste(draw({.symbology = Symbology::kCode128, .data = "TURNED", .modulePixels = 2, .heightModules = 10})
                   .padded(40)
                   .rotated(45),
               400, 250);
    const TiffPage tiffPage{.image = page, .compression = TiffCompression::kGroup4};
    for (const int pageCount : {1, 3}) {
        SCOPED_TRACE(pageCount);
        const std::string file = tiff_bytes(std::vector(pageCount, tiffPage));
        Session session("<DeskewMode>6</><MaxBarcodesPerPage>0</>");
        session.set("MaxThreads", pageCount == 1 ? 1 : 4);
        const auto scan = [&] { return mtScanBarCodeFromString(session.handle(), file.data(), file.size()); };

        free_spare_pixels();
        armed = true;
        failFromSize = kLeastRotatedCopy;
        const int16_t count = scan();
        armed = false;
        failFromSize = SIZE_MAX;
        Texts straight, whole;
        for (int i = 0; i < pageCount; ++i) {
            straight.insert(straight.end(), {"LEVEL", "STRAIGHT"});
            whole.insert(whole.end(), {"LEVEL", "TURNED", "STRAIGHT"});
        }
        EXPECT_EQ(values(session.results(count)), straight);
        EXPECT_EQ(mtGetLastError(session.handle()), VEMRAK_ERROR_PAGE_MEMORY);
        EXPECT_EQ(values(session.results(scan())), whole);
    }
}

}  // namespace
}  // namespace vemrak::test
