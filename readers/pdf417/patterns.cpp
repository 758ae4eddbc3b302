/*
 * Builds its look-up arrays from the pattern tables at compile time, so that a query costs one key
 * computation and one array read. Table entries and measured widths go through the same key
 * function, and a key selects the slot that holds the value.
 */
#include "readers/pdf417/patterns.h"

#include <cstddef>
#include <cstdint>

#include "readers/pdf417/pattern_tables.h"

namespace vemrak {
namespace {

constexpr int kWidestElement = 6;

// Finds a pattern in one step. The key has a bit for each boundary between two modules, set where an element ends.
template <size_t Elements, int Modules>
class PatternIndex {
public:
    template <size_t Count>
    constexpr void add(const std::array<uint32_t, Count>& patterns, int firstValue) {
        for (size_t i = 0; i < Count; ++i) {
            std::array<int, Elements> modules{};
            uint32_t digits = patterns[i];
            // Digits come off the end, so the elements fill backwards: 221113 gives the widths 2,
            // 2, 1, 1, 1, 3.
            for (size_t e = Elements; e-- > 0; digits /= 10) modules[e] = static_cast<int>(digits % 10);
            const int key = key_of(modules);
            if (key != kNoKey && slots_[key] == 0) ++size_;
            slots_[key] = static_cast<int16_t>(firstValue + i + 1);
        }
    }

    constexpr int find(const std::array<int, Elements>& modules) const { return slots_[key_of(modules)] - 1; }

    // The patterns that were well-formed and differed from all others.
    constexpr int size() const { return size_; }

private:
    static constexpr int kNoKey = 0;

    // With 10 modules, the widths 2, 2, 1, 1, 1, 3 end at 2, 4, 5, 6, 7 and 10. The last end is
    // implied, so bits 1, 3, 4, 5 and 6 are set and the key is 122. The length test before the
    // shift keeps every key inside `slots_`.
    static constexpr int key_of(const std::array<int, Elements>& modules) {
        int key = 0, end = 0;
        for (const int width : modules) {
            if (width < 1 || width > kWidestElement || end + width > Modules) return kNoKey;
            if (end > 0) key |= 1 << (end - 1);
            end += width;
        }
        return end == Modules ? key : kNoKey;
    }

    int16_t slots_[1 << (Modules - 1)] = {};  // the value plus 1
    int size_ = 0;
};

constexpr auto kCodewords = [] {
    PatternIndex<kCodewordElements, kCodewordModules> index;
    for (const auto& cluster : kPdf417Patterns) index.add(cluster, 0);
    return index;
}();

constexpr auto index_row_addresses(const std::array<uint32_t, kRowAddressCount>& patterns) {
    PatternIndex<kRowAddressElements, kRowAddressModules> index;
    index.add(patterns, 1);
    return index;
}

constexpr auto kOuterRowAddresses = index_row_addresses(kOuterRowAddressPatterns);
constexpr auto kCentreRowAddresses = index_row_addresses(kCentreRowAddressPatterns);

static_assert(kCodewords.size() == 3 * 929);
// Each of these tables has 52 entries, so a malformed or repeated one would lower the count and
// stop the build.
static_assert(kOuterRowAddresses.size() == kRowAddressCount && kCentreRowAddresses.size() == kRowAddressCount);

}  // namespace

int pdf417_codeword_from_pattern(int cluster, const CodewordPattern& modules) {
    const int value = kCodewords.find(modules);
    // All clusters share one index, which does not record the cluster, so that is worked out again
    // from the widths.
    return value >= 0 && pdf417_cluster_of(modules) == cluster ? value : -1;
}

int micropdf417_rap_from_pattern(const RowAddressPattern& modules) {
    return kOuterRowAddresses.find(modules);
}

int micropdf417_centre_rap_from_pattern(const RowAddressPattern& modules) {
    return kCentreRowAddresses.find(modules);
}

}  // namespace vemrak
