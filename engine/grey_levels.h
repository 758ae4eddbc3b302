#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/bitmap.h"

// Pages of 4 bits a pixel and more, as levels from black up: 16 of them at 4 and 16 bits, 256 at 8 bits, and 768 for
// the sum of three colours.
namespace vemrak {

struct BarcodeState;

// Whether at least one byte in a hundred is neither nearly black nor nearly white.
bool has_mid_tones(const BarcodeState& state, const BarcodeBitmap& bitmap);

int level_count(int bitsPixel);

// The middle of the levels that the page uses.
int automatic_threshold(const BarcodeState& state, const BarcodeBitmap& bitmap);

// How often each level occurs in the sample of memory rows `first` up to `end` that automatic_threshold counts. The
// counts of parts of the page add up to those of the whole, so that threads may count its parts at once.
std::vector<int64_t> sample_levels(const BarcodeBitmap& bitmap, int first, int end);

// The same counts gathered a few rows at a time, in lanes of neighbouring pixels, which mostly share a level: counted
// apart, their additions overlap.
constexpr int kLevelLanes = 4;
struct LevelLanes {
    std::vector<std::array<uint32_t, kLevelLanes>> counts;  // by level
};

LevelLanes level_lanes(int bitsPixel);
void add_sampled_levels(const BarcodeBitmap& bitmap, int first, int end, LevelLanes& lanes);
std::vector<int64_t> histogram_of(const LevelLanes& lanes);

// The threshold from the counts of the whole page.
int automatic_threshold(const BarcodeState& state, const BarcodeBitmap& bitmap,
                        const std::vector<int64_t>& levelCounts);

// A 1-bit copy. Black are the pixels below the threshold or, with `brightIsBlack`, those above it.
OwnedBitmap binarise(const BarcodeBitmap& bitmap, int threshold, bool brightIsBlack);

// The Contrast setting; 0 when it is out of range.
int contrast_of(const BarcodeState& state);

}  // namespace vemrak
