/*
 * Makes and distorts grey pictures in memory, so that tests can imitate imperfect scans. The
 * operations that return a picture leave the original alone and can be chained; filling and
 * pasting change it in place. Most distortions work backwards: for each pixel of the result they
 * compute the point it came from and blend the four pixels around it. Packing ends the chain by
 * laying the greys out as padded rows.
 */
#include "tests/support/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

namespace vemrak::test {
namespace {

// Calls `greyAt` row by row from the top left, an order on which the repeatable noise depends. The
// cast drops fractions, so painters that compute in doubles round first.
template <typename Painter>
Image painted(int width, int height, Painter greyAt) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.at(x, y) = static_cast<uint8_t>(greyAt(x, y));
    }
    return image;
}

uint8_t to_grey(double value) {
    return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

uint8_t grey_or_white(const Image& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() ? image.at(x, y) : kWhite;
}

// Pixel (0, 0) covers the square from (0, 0) to (1, 1).
uint8_t interpolate(const Image& image, double x, double y) {
    // Pixel centres lie at halves: x = 2.5 is pixel 2 alone, while x = 3 blends pixels 2 and 3
    // equally.
    const int left = static_cast<int>(std::floor(x - 0.5));
    const int top = static_cast<int>(std::floor(y - 0.5));
    const auto along_row = [&](int row) {
        return std::lerp(grey_or_white(image, left, row), grey_or_white(image, left + 1, row), x - 0.5 - left);
    };
    return to_grey(std::lerp(along_row(top), along_row(top + 1), y - 0.5 - top));
}

// Convolves the rows and returns them as columns, so that two calls treat both axes.
Image convolved_and_transposed(const Image& image, const std::vector<double>& kernel) {
    const int radius = static_cast<int>(kernel.size() / 2);
    const double total = std::accumulate(kernel.begin(), kernel.end(), 0.0);
    // The names are swapped on purpose: the column of the result is the row of the source.
    return painted(image.height(), image.width(), [&](int y, int x) {
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            // Past the ends the edge pixel is repeated, so borders do not fade.
            sum += kernel[i + radius] * image.at(std::clamp(x + i, 0, image.width() - 1), y);
        }
        // Dividing by the sum of the weights leaves even areas as they were.
        return to_grey(sum / total);
    });
}

}  // namespace

Image::Image(int width, int height, uint8_t grey)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, grey) {}

Image& Image::fill(int left, int top, int width, int height, uint8_t grey) {
    for (int y = std::max(top, 0); y < std::min(top + height, height_); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, width_); ++x) at(x, y) = grey;
    }
    return *this;
}

// Parts that fall outside are skipped, so the offsets may be negative; cropped relies on this.
Image& Image::paste(const Image& image, int left, int top) {
    for (int y = std::max(top, 0); y < std::min(top + image.height_, height_); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + image.width_, width_); ++x) {
            at(x, y) = image.at(x - left, y - top);
        }
    }
    return *this;
}

Image Image::cropped(int left, int top, int width, int height) const {
    return Image(width, height).paste(*this, -left, -top);
}

// A negative margin trims the picture instead.
Image Image::padded(int margin) const {
    return cropped(-margin, -margin, width_ + 2 * margin, height_ + 2 * margin);
}

Image Image::turned(int quarterTurns) const {
    if (quarterTurns % 4 == 0) return *this;
    // One quarter turn clockwise: the top left pixel comes from the bottom left. The mask makes
    // negative counts work, as -1 leaves -2 & 3 = 2 further turns, three in all.
    return painted(height_, width_, [&](int x, int y) { return at(y, height_ - 1 - x); })
        .turned((quarterTurns - 1) & 3);
}

Image Image::rotated(double degrees) const {
    const double cosine = std::cos(degrees * std::numbers::pi / 180);
    const double sine = std::sin(degrees * std::numbers::pi / 180);
    // Sides of the box that holds the turned picture: 100 x 50 at 90 degrees becomes 50 x 100.
    // Rounding absorbs the tiny error of the cosine there.
    const auto width = static_cast<int>(std::lround(width_ * std::abs(cosine) + height_ * std::abs(sine)));
    const auto height = static_cast<int>(std::lround(width_ * std::abs(sine) + height_ * std::abs(cosine)));
    return painted(width, height, [&](int x, int y) {
        const double dx = x + 0.5 - width / 2.0;
        const double dy = y + 0.5 - height / 2.0;
        // Turns the offset from the centre back by the angle, which makes positive degrees
        // clockwise.
        return interpolate(*this, width_ / 2.0 + dx * cosine + dy * sine, height_ / 2.0 - dx * sine + dy * cosine);
    });
}

Image Image::scaled(double factor) const {
    // Sizes are cut to whole pixels. At a factor of 0.5, pixel 0 is taken from x = 1, midway
    // between pixels 0 and 1.
    return painted(static_cast<int>(width_ * factor), static_cast<int>(height_ * factor),
                   [&](int x, int y) { return interpolate(*this, (x + 0.5) / factor, (y + 0.5) / factor); });
}

// A point (u, v) of the picture, as fractions of its sides, lands at x = 1/2 + (u - 1/2) (1 - k) / (1 - k v) and
// y = (1 - k) v / (1 - k v); each pixel is painted from the point it came from.
Image Image::keystoned(double keystone) const {
    // Must stay below 1. A value of 0.2 narrows the top edge to 80 per cent and keeps the bottom
    // edge at full width.
    const double k = keystone;
    return painted(width_, height_, [&](int x, int y) {
        const double across = (x + 0.5) / width_ - 0.5;
        const double down = (y + 0.5) / height_;
        const double v = down / (1 - k + k * down);
        const double u = 0.5 + across * (1 - k * v) / (1 - k);
        return interpolate(*this, u * width_, v * height_);
    });
}

Image Image::mirrored() const {
    return painted(width_, height_, [&](int x, int y) { return at(width_ - 1 - x, y); });
}

Image Image::inverted() const {
    return faded(kWhite, kBlack);
}

Image Image::faded(uint8_t ink, uint8_t paper) const {
    // Maps 0 to `ink` and kWhite to `paper`, in signed integers, so `ink` may be the lighter one.
    return painted(width_, height_, [&](int x, int y) { return ink + (paper - ink) * at(x, y) / kWhite; });
}

Image Image::thresholded(uint8_t level) const {
    return painted(width_, height_, [&](int x, int y) { return at(x, y) < level ? kBlack : kWhite; });
}

Image Image::blurred(double sigma) const {
    if (sigma <= 0) return *this;
    // Beyond three sigma the weights are negligible: a sigma of 1.5 gives a radius of 5 and 11
    // weights.
    const auto radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel;
    for (int i = -radius; i <= radius; ++i) kernel.push_back(std::exp(-i * i / (2 * sigma * sigma)));
    return convolved_and_transposed(convolved_and_transposed(*this, kernel), kernel);
}

// The standard distributions differ between libraries; the sum of four random bytes is near enough to a Gaussian.
Image Image::noisy(double sigma, uint32_t seed) const {
    // Four bytes of mean 127.5 sum to 510; the variance of each is 65535 / 12, so the deviation of
    // the sum is the root of 21845, about 147.8.
    constexpr double kMeanOfSum = 510;
    constexpr double kDeviationOfSum = 147.8;
    std::mt19937 random(seed);
    return painted(width_, height_, [&](int x, int y) {
        // One draw a pixel, from a generator whose sequence the standard fixes, gives the same
        // noise for the same seed.
        const auto bits = static_cast<uint32_t>(random());
        const double sum = (bits & 0xFF) + (bits >> 8 & 0xFF) + (bits >> 16 & 0xFF) + (bits >> 24);
        return to_grey(at(x, y) + sigma * (sum - kMeanOfSum) / kDeviationOfSum);
    });
}

PackedRows Image::packed(Depth depth, RowOrder order) const {
    const int bits = static_cast<int>(depth);
    // Rows are padded to 4 bytes: 33 pixels of 1 bit take 8, and 10 pixels of 24 bits take 32.
    PackedRows rows{width_, height_, (width_ * bits + 31) / 32 * 4, bits};
    rows.bytes.resize(static_cast<size_t>(rows.bytesPerRow) * height_);
    for (int y = 0; y < height_; ++y) {
        const size_t memoryRow = order == RowOrder::kTopDown ? y : height_ - 1 - y;
        uint8_t* row = rows.bytes.data() + memoryRow * rows.bytesPerRow;
        for (int x = 0; x < width_; ++x) {
            if (depth != Depth::kBlackAndWhite) {
                std::fill_n(row + x * bits / 8, bits / 8, at(x, y));
            } else if (at(x, y) < 128) {
                // A set bit is black and the highest bit is leftmost: pixel 10 sets 0x20 in byte
                // 1.
                row[x / 8] |= 0x80 >> x % 8;
            }
        }
    }
    return rows;
}

}  // namespace vemrak::test
