// The samples of a grey JPEG's blocks computed apart from libjpeg, so that a page's threads share them, must be
// libjpeg's own to the last bit, or be refused.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include "engine/state.h"
#include "input/jpeg_blocks.h"
#include "input/jpeg_loader.h"
#include "tests/support/formats.h"
#include "tests/support/random.h"

namespace vemrak {
namespace {

using Block = test::JpegBlock;
using Steps = test::JpegSteps;
using Samples = std::array<uint8_t, kBlockSize>;

// The whole blocks of a grey JPEG as libjpeg reads them, row by row, with their steps.
struct Coded {
    std::vector<Block> blocks;
    Steps steps;
    int across = 0;
};

Coded coded_blocks(const std::string& bytes) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);
    Coded coded{.across = static_cast<int>(info.image_width) / kBlockSide};
    std::copy_n(info.comp_info[0].quant_table->quantval, kBlockSize, coded.steps.begin());
    for (int row = 0; row < static_cast<int>(info.image_height) / kBlockSide; ++row) {
        JBLOCKROW line =
            info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[0], row, 1, FALSE)[0];
        for (int column = 0; column < coded.across; ++column)
            std::copy_n(line[column], kBlockSize, coded.blocks.emplace_back().begin());
    }
    jpeg_destroy_decompress(&info);
    return coded;
}

Bytes bytes_of(const std::string& file) {
    return bytes_at(file.data(), file.size());
}

// Block `index` of a page, row by row from the top.
Samples samples_of(const LoadedPage& page, int index, int across) {
    Samples samples{};
    const int left = index % across * kBlockSide, top = index / across * kBlockSide;
    for (int y = 0; y < kBlockSide; ++y) {
        for (int x = 0; x < kBlockSide; ++x)
            samples[y * kBlockSide + x] = image_row(page.image.bitmap, top + y)[left + x];
    }
    return samples;
}

// Lines of strokes the size of letters, as a scanner sees them: blurred, on paper with noise.
test::Image letter_of_strokes() {
    test::Image page(1240, 1754);
    test::Random random(3);
    for (int top = 100; top < 1650; top += 40) {
        for (int left = 100; left < 1100; left += test::between(random, 9, 30))
            page.fill(left, top, test::between(random, 2, 8), test::between(random, 12, 24), test::kBlack);
    }
    return page.blurred(1.0).noisy(6);
}

// 32 x 32 blocks of coefficients up to `largest` in size, rarer towards the high frequencies as in a picture, with
// steps up to `largestStep`.
std::string random_blocks(test::Random& random, int largest, int largestStep) {
    constexpr int kSide = 32;
    Steps steps;
    for (uint16_t& step : steps) step = static_cast<uint16_t>(test::between(random, 1, largestStep));
    std::vector<Block> blocks(kSide * kSide, Block{});
    for (Block& block : blocks) {
        for (int i = 0; i < kBlockSize; ++i) {
            if (i == 0 || test::chance(random, 0.5 / (1 + i / 8)))
                block[i] = static_cast<int16_t>(test::between(random, -largest, largest));
        }
    }
    return test::jpeg_of_blocks(blocks, kSide, steps);
}

TEST(JpegBlocks, SamplesAreLibjpegsOrRefused) {
    test::Random random(7);
    const struct {
        const char* name;
        std::string bytes;
        bool allTaken;
    } kCases[] = {
        {"a letter", test::jpeg_bytes(letter_of_strokes()), true},
        {"small coefficients", random_blocks(random, 20, 16), true},
        {"past black and white", random_blocks(random, 250, 20), false},
        {"past 16 bits", random_blocks(random, 1023, 255), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Coded coded = coded_blocks(c.bytes);
        BarcodeState state;
        const auto page = vemrakLoadJPEGImage(state, bytes_of(c.bytes), RowOrder::kBottomUp, 1);
        ASSERT_TRUE(page);
        int taken = 0;
        for (size_t i = 0; i < coded.blocks.size(); ++i) {
            Samples samples;
            uint8_t* rows[kBlockSide];
            for (int y = 0; y < kBlockSide; ++y) rows[y] = samples.data() + y * kBlockSide;
            if (!block_samples(coded.blocks[i].data(), coded.steps.data(), rows, 0)) continue;
            ++taken;
            ASSERT_EQ(samples_of(*page, static_cast<int>(i), coded.across), samples) << "block " << i;
        }
        if (c.allTaken) {
            EXPECT_EQ(taken, std::ssize(coded.blocks));
        } else {
            EXPECT_LT(taken, std::ssize(coded.blocks));
        }
    }
}

std::vector<uint8_t> pixels_of(const LoadedPage& page) {
    const BarcodeBitmap& bitmap = page.image.bitmap;
    return {bitmap.bits, bitmap.bits + byte_size(bitmap)};
}

// A page whose blocks libjpeg alone decodes differently from the shared ones, which have to give way to it.
std::string page_past_16_bits() {
    Steps steps;
    steps.fill(200);
    std::vector<Block> blocks(4, Block{});
    blocks[2][0] = 300;  // 60000 once multiplied by its step
    return test::jpeg_of_blocks(blocks, 2, steps);
}

TEST(JpegBlocks, ThreadsSharingAPageGiveLibjpegsPage) {
    const test::Image letter = letter_of_strokes();
    const std::string whole = test::jpeg_bytes(letter), odd = test::jpeg_bytes(letter.cropped(0, 0, 1001, 777));
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"a letter", whole},
        {"sides of no whole block", odd},
        {"cut short", odd.substr(0, odd.size() / 2)},
        {"cut just before its end", odd.substr(0, odd.size() - 10)},
        {"past 16 bits", page_past_16_bits()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        BarcodeState state;
        const auto alone = vemrakLoadJPEGImage(state, bytes_of(c.bytes), RowOrder::kBottomUp, 1);
        ASSERT_TRUE(alone);
        for (const int parts : {2, 3, 16}) {
            const auto shared = vemrakLoadJPEGImage(state, bytes_of(c.bytes), RowOrder::kBottomUp, parts);
            ASSERT_TRUE(shared);
            EXPECT_EQ(shared->image.bitmap.width, alone->image.bitmap.width);
            EXPECT_EQ(shared->image.bitmap.height, alone->image.bitmap.height);
            EXPECT_TRUE(pixels_of(*shared) == pixels_of(*alone)) << parts << " parts";
        }
    }
}

}  // namespace
}  // namespace vemrak
