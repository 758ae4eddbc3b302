#include "input/jpeg_loader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <jpeglib.h>
// Needs the configuration that jpeglib.h brings in.
#include <jerror.h>

#include "engine/state.h"
#include "engine/workers.h"
#include "input/jpeg_blocks.h"

namespace vemrak {
namespace {

constexpr uint8_t kWhite = 255;
constexpr int kStripBlockRows = 8;  // the rows of blocks that a thread turns into samples at a time
// One thread turns blocks into samples faster than libjpeg reads their coefficients, so a second beside the reader
// keeps up with it; more would mostly wait, and wake for each strip.
constexpr int kMostBlockParts = 2;

// What the thread that reads a grey page's coefficients tells the threads that turn its blocks into samples.
struct BlockRowsRead {
    std::mutex lock;
    std::condition_variable more;
    int count = 0;      // the rows of blocks whose coefficients are read, in order
    bool over = false;  // no more are to come: all are read, or reading failed
    const uint16_t* steps = nullptr;

    // Kept by the reading thread.
    int listed = 0, told = 0;

    std::atomic<bool> readerStarted = false;
    std::atomic<int> nextStrip = 0;
    std::atomic<bool> refused = false;  // a block's samples might not be libjpeg's
};

// Holds all that needs destroying, outside the frames that libjpeg's errors jump over.
struct JpegDecoder {
    std::FILE* file = nullptr;  // the source, or null for `bytes`
    Bytes bytes;
    RowOrder order = RowOrder::kBottomUp;
    int parts = 0;  // that share the samples of a grey page's blocks; 0 for as many as pay on the page's threads

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr memorySource{};
    std::jmp_buf onError{};
    std::jmp_buf* errorTarget = &onError;
    std::optional<OwnedBitmap> image;
    bool mayShareBlocks = true;
    bool sharedBlocks = false;         // the page's threads had its blocks
    std::vector<JBLOCKROW> blockRows;  // a grey page's blocks of coefficients, row by row
    // libjpeg hands over the array of coefficients once all are read, so it is noted when libjpeg asks for it.
    jvirt_barray_ptr coefficients = nullptr;
    decltype(jpeg_memory_mgr::request_virt_barray) requestArray = nullptr;
    jpeg_progress_mgr progress{};
    BlockRowsRead rowsRead;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    std::longjmp(*static_cast<JpegDecoder*>(info->client_data)->errorTarget, 1);
}

void vemrakNoOp(j_decompress_ptr) {}

// The data is used up: the image ends as if it were complete.
boolean jpegMemFillInputBuffer(j_decompress_ptr info) {
    static constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void jpegMemSkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    const size_t skipped = std::min(static_cast<size_t>(count), info->src->bytes_in_buffer);
    info->src->next_input_byte += skipped;
    info->src->bytes_in_buffer -= skipped;
}

void attach_source(JpegDecoder& decoder) {
    if (decoder.file) return jpeg_stdio_src(&decoder.info, decoder.file);
    decoder.memorySource = {.next_input_byte = decoder.bytes.data(),
                            .bytes_in_buffer = decoder.bytes.size(),
                            .init_source = vemrakNoOp,
                            .fill_input_buffer = jpegMemFillInputBuffer,
                            .skip_input_data = jpegMemSkipInputData,
                            .resync_to_restart = jpeg_resync_to_restart,
                            .term_source = vemrakNoOp};
    decoder.info.src = &decoder.memorySource;
}

void pad_row(const BarcodeBitmap& bitmap, uint8_t* row, int64_t rowBytes) {
    std::fill(row + rowBytes, row + bitmap.widthBytes, kWhite);
}

// Whether the samples of the page's blocks may be computed apart from libjpeg, and so by several threads at once: an
// 8-bit grey page in one scan at its own size, decoded by the accurate integer method.
bool has_shareable_blocks(const jpeg_decompress_struct& info) {
    return info.num_components == 1 && info.out_color_space == JCS_GRAYSCALE && !info.progressive_mode &&
           info.data_precision == 8 && info.dct_method == JDCT_ISLOW && info.output_width == info.image_width &&
           info.output_height == info.image_height;
}

// Turns rows `first` up to `end` of the page's blocks into its rows of samples. False where a block leaves the range
// in which its samples are certain to be libjpeg's.
bool fill_block_rows(const JpegDecoder& decoder, const uint16_t* steps, int first, int end) {
    const BarcodeBitmap& bitmap = decoder.image->bitmap;
    const int width = static_cast<int>(decoder.info.output_width),
              height = static_cast<int>(decoder.info.output_height);
    uint8_t edge[kBlockSize];
    uint8_t* edgeRows[kBlockSide];
    for (int y = 0; y < kBlockSide; ++y) edgeRows[y] = edge + y * kBlockSide;
    for (int blockRow = first; blockRow < end; ++blockRow) {
        const int top = blockRow * kBlockSide, rows = std::min(kBlockSide, height - top);
        uint8_t* lines[kBlockSide];
        for (int y = 0; y < rows; ++y) lines[y] = row_in_order(bitmap, decoder.order, top + y);
        const JBLOCKROW blocks = decoder.blockRows[static_cast<size_t>(blockRow)];
        for (int left = 0; left < width; left += kBlockSide) {
            const int columns = std::min(kBlockSide, width - left);
            const bool whole = rows == kBlockSide && columns == kBlockSide;
            if (!block_samples(blocks[left / kBlockSide], steps, whole ? lines : edgeRows, whole ? left : 0))
                return false;
            if (whole) continue;
            for (int y = 0; y < rows; ++y) std::copy_n(edgeRows[y], columns, lines[y] + left);
        }
        for (int y = 0; y < rows; ++y) pad_row(bitmap, lines[y], width);
    }
    return true;
}

// Lists the rows of blocks read up to `count`, and tells the waiting threads of every strip's worth.
void list_rows_read(JpegDecoder& decoder, jvirt_barray_ptr coefficients, int count, bool over) {
    BlockRowsRead& read = decoder.rowsRead;
    const auto common = reinterpret_cast<j_common_ptr>(&decoder.info);
    for (; read.listed < count; ++read.listed)
        decoder.blockRows[static_cast<size_t>(read.listed)] =
            decoder.info.mem->access_virt_barray(common, coefficients, read.listed, 1, FALSE)[0];
    if (!over && count < read.told + kStripBlockRows) return;
    {
        const std::lock_guard lock(read.lock);
        read.count = read.told = count;
        read.steps = decoder.info.comp_info[0].quant_table ? decoder.info.comp_info[0].quant_table->quantval : nullptr;
        read.over = over;
    }
    read.more.notify_all();
}

// libjpeg's own, noting the array of the one component's coefficients.
jvirt_barray_ptr request_noted_array(j_common_ptr common, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                     JDIMENSION rows, JDIMENSION rowsAtOnce) {
    JpegDecoder& decoder = *static_cast<JpegDecoder*>(common->client_data);
    const jvirt_barray_ptr array = decoder.requestArray(common, pool, preZero, blocksPerRow, rows, rowsAtOnce);
    if (!decoder.coefficients) decoder.coefficients = array;
    return array;
}

// libjpeg's progress, called between its rows of blocks: those read so far are handed on.
void on_rows_read(j_common_ptr common) {
    const auto info = reinterpret_cast<j_decompress_ptr>(common);
    JpegDecoder& decoder = *static_cast<JpegDecoder*>(info->client_data);
    if (!decoder.coefficients || info->input_scan_number != 1) return;
    const jpeg_component_info& component = info->comp_info[0];
    const int count =
        static_cast<int>(std::min(info->input_iMCU_row * component.v_samp_factor, component.height_in_blocks));
    list_rows_read(decoder, decoder.coefficients, count, false);
}

void end_rows(BlockRowsRead& read) {
    {
        const std::lock_guard lock(read.lock);
        read.over = true;
    }
    read.more.notify_all();
}

// Reads the coefficients of every block. False where libjpeg fails: its error ends here, on the thread that the
// others wait for, and they are told that no more rows are to come.
bool read_all_coefficients(JpegDecoder& decoder) {
    std::jmp_buf* const outer = decoder.errorTarget;
    std::jmp_buf here;
    decoder.errorTarget = &here;
    if (setjmp(here)) {
        decoder.errorTarget = outer;
        end_rows(decoder.rowsRead);
        return false;
    }
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&decoder.info);
    list_rows_read(decoder, coefficients[0], static_cast<int>(decoder.blockRows.size()), true);
    decoder.errorTarget = outer;
    return true;
}

// Turns strips of rows of blocks into samples as they are read, until none is left or reading has failed.
void fill_strips(JpegDecoder& decoder) {
    BlockRowsRead& read = decoder.rowsRead;
    const int count = static_cast<int>(decoder.blockRows.size());
    for (int first = read.nextStrip++ * kStripBlockRows; first < count && !read.refused;
         first = read.nextStrip++ * kStripBlockRows) {
        const int end = std::min(first + kStripBlockRows, count);
        const uint16_t* steps = nullptr;
        {
            std::unique_lock lock(read.lock);
            read.more.wait(lock, [&] { return read.count >= end || read.over; });
            if (read.count < end) return;
            steps = read.steps;
        }
        if (!fill_block_rows(decoder, steps, first, end)) read.refused = true;
    }
}

// libjpeg reads the coefficients of the blocks, one row after the other, and the page's other threads turn each row
// into samples as soon as it is read. False where a block's samples might not be libjpeg's, or memory ran short.
bool read_shared_blocks(BarcodeState& state, JpegDecoder& decoder, int parts) {
    decoder.sharedBlocks = true;
    jpeg_decompress_struct& info = decoder.info;
    std::atomic<bool> readFailed = false;
    try {
        decoder.blockRows.resize(info.comp_info[0].height_in_blocks);
        decoder.requestArray = std::exchange(info.mem->request_virt_barray, request_noted_array);
        decoder.progress.progress_monitor = on_rows_read;
        info.progress = &decoder.progress;
        // The calling thread reads; each helper waits in its first part for strips to fill, so that the calling
        // thread is left a part of its own to read in.
        _vk_share_work(state, parts, [&](BarcodeState& own, int, int) {
            if (&own == &state && !decoder.rowsRead.readerStarted.exchange(true))
                readFailed = !read_all_coefficients(decoder);
            fill_strips(decoder);
        });
    } catch (const std::bad_alloc&) {
        return false;
    }
    info.progress = nullptr;
    if (readFailed) return false;
    jpeg_finish_decompress(&info);
    return !decoder.rowsRead.refused;
}

bool read_image(BarcodeState& state, JpegDecoder& decoder) {
    jpeg_decompress_struct& info = decoder.info;
    jpeg_create_decompress(&info);
    attach_source(decoder);
    jpeg_read_header(&info, TRUE);
    jpeg_calc_output_dimensions(&info);

    const int components = info.output_components;
    if (components == 2 || components > 4) return false;
    const int64_t rowBytes = int64_t{info.output_width} * components;
    const int64_t width = padded_to_dword(rowBytes) / components;
    decoder.image = new_page_bitmap(state, width, info.output_height, 8 * components, Fill::kNone);
    if (!decoder.image) return false;

    const BarcodeBitmap& bitmap = decoder.image->bitmap;
    if (decoder.mayShareBlocks && has_shareable_blocks(info)) {
        const int parts = decoder.parts ? decoder.parts : std::min(kMostBlockParts, _vk_parts_of(state, bitmap));
        if (parts > 1) return read_shared_blocks(state, decoder, parts);
    }
    jpeg_start_decompress(&info);
    VK_TRACE(state, "vemrakLoadJPEGImage: About to read scanlines\n");
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = row_in_order(bitmap, decoder.order, static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        pad_row(bitmap, row, rowBytes);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool try_read_image(BarcodeState& state, JpegDecoder& decoder) {
    if (setjmp(decoder.onError)) return false;
    return read_image(state, decoder);
}

// For the page to be decoded once more from the start of its data, as a whole.
void start_again(JpegDecoder& decoder) {
    jpeg_destroy_decompress(&decoder.info);
    decoder.image.reset();
    decoder.blockRows.clear();
    decoder.mayShareBlocks = decoder.sharedBlocks = false;
    if (decoder.file) std::rewind(decoder.file);
}

std::optional<LoadedPage> load_jpeg(BarcodeState& state, JpegDecoder decoder) {
    VK_TRACE(state, "vemrakLoadJPEGImage: Start\n");
    if (!decoder.file && decoder.bytes.empty()) return std::nullopt;
    decoder.info.err = jpeg_std_error(&decoder.errors);
    decoder.info.client_data = &decoder;
    decoder.errors.error_exit = jpegErrorExit;
    bool decoded = try_read_image(state, decoder);
    // What failed with shared blocks, such as memory for all their coefficients at once, need not fail the page.
    if (!decoded && decoder.sharedBlocks) {
        start_again(decoder);
        decoded = try_read_image(state, decoder);
    }
    jpeg_destroy_decompress(&decoder.info);
    if (!decoded) return std::nullopt;
    VK_TRACE(state, "vemrakLoadJPEGImage: End\n");
    return LoadedPage{.image = std::move(*decoder.image)};
}

}  // namespace

std::optional<LoadedPage> vemrakLoadJPEGImage(BarcodeState& state, Bytes bytes, RowOrder order) {
    return load_jpeg(state, {.bytes = bytes, .order = order});
}

std::optional<LoadedPage> vemrakLoadJPEGImage(BarcodeState& state, Bytes bytes, RowOrder order, int parts) {
    return load_jpeg(state, {.bytes = bytes, .order = order, .parts = parts});
}

std::optional<LoadedPage> vemrakLoadJPEGFile(BarcodeState& state, const char* path) {
    const platform::File file = vemrakFopen(state, path, "rb");
    return load_jpeg(state, {.file = file.get()});
}

}  // namespace vemrak
