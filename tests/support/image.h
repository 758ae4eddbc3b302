// Grey pictures for tests: pages to paste symbols on, and the things that paper and scanners do to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vemrak::test {

inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kWhite = 255;

enum class Depth { kBlackAndWhite = 1, kGrey = 8, kColour = 24 };
enum class RowOrder { kBottomUp, kTopDown };

// Pixel rows as the library takes them: padded to four bytes, and at one bit a pixel a set bit is dark.
struct PackedRows {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    int bitsPerPixel = 0;
    std::vector<uint8_t> bytes;
};

// Rows count from the top. The const operations return a changed copy, so they chain:
//     draw(symbol).padded(50).rotated(2).blurred(0.8).noisy(10)
class Image {
public:
    Image() = default;
    Image(int width, int height, uint8_t grey = kWhite);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // What falls outside this image is cut off.
    Image& fill(int left, int top, int width, int height, uint8_t grey);
    Image& paste(const Image& image, int left, int top);

    Image cropped(int left, int top, int width, int height) const;  // white where it reaches outside
    Image padded(int margin) const;
    Image turned(int quarterTurns) const;  // clockwise, exact
    Image rotated(double degrees) const;   // clockwise, interpolated, on a white ground large enough to hold it
    Image scaled(double factor) const;     // interpolated
    // In perspective, as a sheet that does not lie flat on the glass: the top row shorter than the bottom one by
    // `keystone` of the width, and the rows nearer together towards the top; on a white ground of the same size.
    Image keystoned(double keystone) const;
    Image mirrored() const;  // left to right
    Image inverted() const;
    Image faded(uint8_t ink, uint8_t paper) const;       // black becomes `ink`, white becomes `paper`
    Image thresholded(uint8_t level = 128) const;        // black below `level`
    Image blurred(double sigma) const;                   // Gaussian, in pixels
    Image noisy(double sigma, uint32_t seed = 1) const;  // in grey levels; the same on every platform

    PackedRows packed(Depth depth, RowOrder order = RowOrder::kBottomUp) const;

    bool operator==(const Image&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace vemrak::test
