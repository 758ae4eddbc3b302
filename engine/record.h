#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/geometry.h"

namespace vemrak {

enum ReportFlag : uint32_t {
    kLinkage = 0x1,    // DataBar: a composite component belongs to it
    kDoubtful = 0x80,  // weighs less in the choice of a best candidate
    kUnknownCharacters = 0x100,
    kResynchronised = 0x200,
    kUnread = 0x400,    // seen but not decoded
    kReversed = 0x800,  // the symbol reads against the direction of the scan
};

// Stands in a linear value for a character that no line has read yet.
constexpr char kUnknownCharacter = '\x81';

constexpr int kMaxSkewSlope = 8;

// The first and the last row on which a record was hit.
struct HitRows {
    bool hit = false;
    int32_t first = 0, last = 0;
};

// A scan line: its skew slope and its row.
struct ScanLine {
    int32_t slope = 0, row = 0;

    bool operator==(const ScanLine&) const = default;
};

// One barcode seen (temporary) or accepted (found).
struct BarcodeRecord {
    std::string value;
    std::string type;
    std::string message;  // of a PDF417 symbol: its data, before the settings that shape a value have touched it
    Rect rect;
    int32_t page = 0;  // 0-based
    uint16_t direction = 0;
    std::array<HitRows, 2 * kMaxSkewSlope + 1> slopeRows{};
    BarcodeGeometry geometry;  // of the first report
    int32_t hits = 0;          // 0 once the record has lost a conflict
    // A linear read repeated on its first line, at another threshold or in the other direction, confirms nothing: its
    // hits stay at 1 until another line reads it.
    ScanLine firstLine;
    bool readOnOtherLines = false;
    bool found = false;
    uint32_t flags = 0;
    int32_t angle = 0;     // of the rotated copy that it was seen on
    int32_t quality = -1;  // 0 to 100 for a 2-D read
    int32_t height = 0;    // of the bars

    // Set when the page is finished.
    int32_t pageWidth = 0, pageHeight = 0;
    float faxScale = 1;
};

}  // namespace vemrak
