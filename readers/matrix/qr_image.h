// The page as the QR Code reader sees it: dark or light, at one threshold and in one polarity.
#pragma once

#include "engine/bitmap.h"
#include "engine/geometry.h"

namespace vemrak {

inline constexpr int kQrDefaultThreshold = 128;

struct QrImage {
    GreyPage page;
    int threshold = kQrDefaultThreshold;
    bool inverted = false;  // the symbol is light on dark, so light pixels count as dark
    int scale = 1;          // 1 or 2: points for each pixel, on either axis

    int width() const { return page.width * scale; }
    int height() const { return page.height * scale; }
    bool contains(Point point) const { return point.x >= 0 && point.y >= 0 && point.x < width() && point.y < height(); }
};

// A place or a displacement between the points of the image.
struct QrVector {
    double x = 0, y = 0;

    friend QrVector operator+(QrVector a, QrVector b) { return {a.x + b.x, a.y + b.y}; }
    friend QrVector operator-(QrVector a, QrVector b) { return {a.x - b.x, a.y - b.y}; }
    friend QrVector operator*(QrVector a, double factor) { return {a.x * factor, a.y * factor}; }
};

inline QrVector qr_vector(Point point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

inline QrVector lerp(QrVector from, QrVector to, double share) {
    return from + (to - from) * share;
}

inline Point qr_advance(Point from, Point direction, int steps) {
    return {from.x + direction.x * steps, from.y + direction.y * steps};
}

// Whether the point is dark. Beyond the image all is light, in either polarity.
// For a point that the caller knows to lie inside the image: sampling a grid asks this of every module.
inline bool qr_module_inside(const QrImage& image, Point point) {
    const int shift = image.scale - 1;
    return (grey_inside(image.page, point.x >> shift, point.y >> shift) < image.threshold) != image.inverted;
}

inline bool _vk_qr_module_at(const QrImage& image, Point point) {
    return image.contains(point) && qr_module_inside(image, point);
}

// The same at the nearest point. Takes any value, however far degenerate geometry has thrown it.
inline bool qr_module_near(const QrImage& image, QrVector place) {
    const double x = place.x + 0.5;
    const double y = place.y + 0.5;
    if (!(x >= 0 && y >= 0 && x < image.width() && y < image.height())) return false;
    return qr_module_inside(image, {static_cast<int>(x), static_cast<int>(y)});
}

}  // namespace vemrak
