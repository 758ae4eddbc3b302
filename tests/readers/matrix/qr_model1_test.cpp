// libzint draws no Model 1 symbols, so these are put together here.
#include <gtest/gtest.h>

#include <algorithm>

#include "readers/matrix/qr_tables.h"
#include "readers/matrix/reed_solomon.h"
#include "tests/readers/matrix/qr_bits.h"
#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {
namespace {

using Codewords = std::vector<uint8_t>;

// The format information of mask 1 at `level`: a BCH (15, 5) code, masked as Model 1 masks it.
int model1_format(QrLevel level) {
    constexpr int kLevelBits[] = {0b01, 0b00, 0b11, 0b10};  // in the order of QrLevel
    const int data = kLevelBits[static_cast<int>(level)] << 3 | 1;
    int remainder = data << 10;
    // Long division without carries: each step clears the highest bit left, until ten bits remain.
    // Level L has data 01001, or 0x2400 when shifted; the remainder is 0x2E1, the code 0x26E1 and
    // the masked result 0x0EC4.
    for (int bit = 14; bit >= 10; --bit) {
        if (remainder >> bit & 1) remainder ^= 0x537 << (bit - 10);
    }
    return (data << 10 | remainder) ^ 0x2825;
}

// Zero has no logarithm and is handled apart. The sum of two logarithms can reach 508 and is not
// reduced, so the power table must go on past its first 255 entries.
uint8_t multiply(uint8_t a, uint8_t b) {
    return a && b ? kQrReedSolomon.power[kQrReedSolomon.logarithm[a] + kQrReedSolomon.logarithm[b]] : 0;
}

Codewords error_correction(const Codewords& data, int count) {
    Codewords generator{1};
    for (int root = 0; root < count; ++root) {
        generator.push_back(0);
        // Multiplies by (x + 2^root), highest coefficient first. Going downwards keeps generator[i
        // - 1] at its old value until it has been used. Two roots give {1, 1}, then {1, 3, 2}.
        for (int i = root + 1; i > 0; --i) generator[i] ^= multiply(generator[i - 1], kQrReedSolomon.power[root]);
    }
    Codewords remainder(count);
    for (const uint8_t codeword : data) {
        const uint8_t factor = codeword ^ remainder.front();
        // Shifts the remainder by one place while subtracting; going upwards reads remainder[i]
        // before it is overwritten.
        for (int i = 1; i <= count; ++i)
            remainder[i - 1] = (i < count ? remainder[i] : 0) ^ multiply(generator[i], factor);
    }
    return remainder;
}

// With the blocks one after another.
Codewords make_codewords(const std::string& text, int version, QrLevel level) {
    const QrCapacity capacity = qr_capacity(QrModel::k1, version, level);
    const int length = capacity.data_codewords() / capacity.blocks;
    // The four zero bits in front count as data for the error correction, but place_codewords
    // starts at bit 4 and never draws them.
    Codewords codewords = QrBits().add(0, 4).bytes(text, version).codewords();
    codewords.resize(length * capacity.blocks);
    for (int block = 0; block < capacity.blocks; ++block) {
        const Codewords data(codewords.begin() + block * length, codewords.begin() + (block + 1) * length);
        std::ranges::copy(error_correction(data, capacity.errorCodewords / capacity.blocks),
                          std::back_inserter(codewords));
    }
    // Codewords that belong to no block are filled with zeros.
    codewords.resize(capacity.codewords);
    return codewords;
}

void place_codewords(ModuleGrid& grid, const Codewords& codewords) {
    const int last = static_cast<int>(grid.size()) - 1;
    size_t bit = 4;
    // Fills an area given by its bottom right module, from right to left and then upwards.
    const auto place = [&](int right, int bottom, int columns, int rows) {
        const int position = columns == 2 ? bottom : right;
        const bool onEdge = (columns == 2 ? right : bottom) == last;
        // Some areas on the right and bottom edges carry a fixed pattern, dark along the outermost
        // line, and use up no bits. In version 2, where `last` is 24, the only such position is
        // 16; version 1 has none.
        const bool extension = onEdge && position >= 16 && position < last - 4 && (last - position) % 8 == 0;
        for (int i = 0; i < columns * rows; ++i) {
            const int x = right - i % columns, y = bottom - i / columns;
            bool dark = x == last || y == last;
            // Highest bit first, inverted on even rows, which is mask 1.
            if (!extension) dark = (codewords.at(bit / 8) >> (7 - bit % 8) & 1) != (y % 2 == 0), ++bit;
            grid[y][x] = dark ? '#' : '.';
        }
    };
    // Only four modules, for the half of the first codeword that is drawn.
    place(last, last - 2, 2, 2);
    for (int y = last - 4; y >= 12; y -= 4) place(last, y, 2, 4);
    for (int y = last; y >= 12; y -= 4) place(last - 2, y, 2, 4);
    for (int x = last - 4; x >= 12; x -= 4) {
        // The first strip stops below the finder on the right and its format row. The others run
        // to the top, and from y = 6 on they move up by one to step over the timing row.
        for (int y = last; y >= (x == last - 4 ? 10 : 2); y -= 2) place(x, y <= 6 ? y - 1 : y, 4, 2);
    }
    // Between the two finders on the left; column 6 is left out for the timing pattern.
    for (const int x : {8, 5, 3, 1}) {
        for (int y = last - 8; y >= 12; y -= 4) place(x, y, 2, 4);
    }
    // Holds only if the areas have room for exactly the codewords given.
    EXPECT_EQ(bit, codewords.size() * 8);
}

Image draw_model1(const std::string& text, int version, QrLevel level = QrLevel::kH) {
    // The finders and the timing patterns are those of Model 2.
    ModuleGrid grid = encode({.symbology = Symbology::kQrCode, .data = "1", .option2 = version});
    const int last = static_cast<int>(grid.size()) - 1;
    for (int i = 8; i <= last - 8; ++i) grid[6][i] = grid[i][6] = i % 2 == 0 ? '#' : '.';
    grid[last - 1].replace(last - 1, 2, "..");
    grid[last].replace(last - 1, 2, ".#");
    // Overwrites what Model 2 had in the data area, including format modules, so the format has to
    // be drawn afterwards.
    place_codewords(grid, make_codewords(text, version, level));
    const int format = model1_format(level);

    const int lines[] = {0, 1, 2, 3, 4, 5, 7, 8};
    // Writes the 15 bits twice, stepping over the timing line at 6. Bits 0 to 7 go down column 8
    // and in from the right along row 8; bits 14 to 8 go along row 8 from the left and up column 8
    // from the bottom.
    for (int i = 0; i < 8; ++i) {
        grid[lines[i]][8] = grid[8][last - i] = format >> i & 1 ? '#' : '.';
        if (i < 7) grid[8][lines[i]] = grid[last - i][8] = format >> (14 - i) & 1 ? '#' : '.';
    }
    return draw_modules(grid, 4);
}

TEST(QrModel1, EveryVersionIsReadAtEveryLevel) {
    Session session("<ReadQRCode>1</><QRCodeModel>0</>");
    for (int version = 1; version <= kQrMaxModel1Version; ++version) {
        for (const QrLevel level : {QrLevel::kL, QrLevel::kM, QrLevel::kQ, QrLevel::kH}) {
            std::string text;
            // Leaves room for the leading zero bits, the mode and the count, with some zero
            // padding after the text.
            const int length = qr_capacity(QrModel::k1, version, level).data_codewords() - 8;
            for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i * i % 23);
            const Image page = draw_model1(text, version, level).turned(version % 4);
            const char name = "LMQH"[static_cast<int>(level)];
            EXPECT_EQ(values(session.scan(page)), Texts{text}) << version << "-" << name;
        }
    }
}

TEST(QrModel1, TheSettingChoosesTheModels) {
    Image page(600, 300);
    page.paste(draw_model1("first", 2), 0, 0);
    page.paste(draw({.symbology = Symbology::kQrCode, .data = "second"}), 300, 0);

    Session session("<ReadQRCode>1</><MaxBarcodesPerPage>0</>");
    EXPECT_EQ(values(session.scan(page)), Texts{"second"});
    EXPECT_EQ(values(session.set("QRCodeModel", 1).scan(page)), Texts{"first"});
    EXPECT_EQ(values(session.set("QRCodeModel", 0).scan(page)), (Texts{"first", "second"}));
}

}  // namespace
}  // namespace vemrak::test
