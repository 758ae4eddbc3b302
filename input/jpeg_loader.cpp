#include "input/jpeg_loader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// Needs the configuration that jpeglib.h brings in.
#include <jerror.h>

#include "engine/state.h"

namespace vemrak {
namespace {

constexpr uint8_t kWhite = 255;

// Holds all that needs destroying, outside the frames that libjpeg's errors jump over.
struct JpegDecoder {
    std::FILE* file = nullptr;  // the source, or null for `bytes`
    Bytes bytes;
    RowOrder order = RowOrder::kBottomUp;

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr memorySource{};
    std::jmp_buf onError{};
    std::optional<OwnedBitmap> image;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
    std::longjmp(static_cast<JpegDecoder*>(info->client_data)->onError, 1);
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

    jpeg_start_decompress(&info);
    VK_TRACE(state, "vemrakLoadJPEGImage: About to read scanlines\n");
    const BarcodeBitmap& bitmap = decoder.image->bitmap;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = row_in_order(bitmap, decoder.order, static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        std::fill(row + rowBytes, row + bitmap.widthBytes, kWhite);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool try_read_image(BarcodeState& state, JpegDecoder& decoder) {
    if (setjmp(decoder.onError)) return false;
    return read_image(state, decoder);
}

std::optional<LoadedPage> load_jpeg(BarcodeState& state, JpegDecoder decoder) {
    VK_TRACE(state, "vemrakLoadJPEGImage: Start\n");
    if (!decoder.file && decoder.bytes.empty()) return std::nullopt;
    decoder.info.err = jpeg_std_error(&decoder.errors);
    decoder.info.client_data = &decoder;
    decoder.errors.error_exit = jpegErrorExit;
    const bool decoded = try_read_image(state, decoder);
    jpeg_destroy_decompress(&decoder.info);
    if (!decoded) return std::nullopt;
    VK_TRACE(state, "vemrakLoadJPEGImage: End\n");
    return LoadedPage{.image = std::move(*decoder.image)};
}

}  // namespace

std::optional<LoadedPage> vemrakLoadJPEGImage(BarcodeState& state, Bytes bytes, RowOrder order) {
    return load_jpeg(state, {.bytes = bytes, .order = order});
}

std::optional<LoadedPage> vemrakLoadJPEGFile(BarcodeState& state, const char* path) {
    const platform::File file = vemrakFopen(state, path, "rb");
    return load_jpeg(state, {.file = file.get()});
}

}  // namespace vemrak
