// Seeded choices for drawing test pages: the same on every machine with the same standard library.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace vemrak::test {

using Random = std::mt19937;

inline int between(Random& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

inline double uniform(Random& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

inline bool chance(Random& random, double probability) {
    return uniform(random, 0, 1) < probability;
}

inline std::string from(Random& random, std::string_view alphabet, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
}

}  // namespace vemrak::test
