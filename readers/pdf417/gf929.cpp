#include "readers/pdf417/gf929.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vemrak {
namespace {

constexpr uint32_t kModulus = 929;
constexpr int kOrder = kModulus - 1;

// An error takes two check codewords to correct. Two more must be left to confirm it.
constexpr int kChecksForOneError = 4;

// 3 generates the field.
struct PowerTables {
    std::array<uint16_t, kOrder> power{};
    std::array<uint16_t, kModulus> log3{};
};

constexpr PowerTables kTables = [] {
    PowerTables tables;
    uint16_t x = 1;
    for (uint16_t exponent = 0; exponent < kOrder; ++exponent, x = x * 3 % kModulus) {
        tables.power[exponent] = x;
        tables.log3[x] = exponent;
    }
    return tables;
}();

uint32_t multiply(uint32_t a, uint32_t b) {
    return a * b % kModulus;
}

uint32_t subtract(uint32_t a, uint32_t b) {
    return (a + kModulus - b) % kModulus;
}

uint32_t inverse(uint32_t x) {
    return kTables.power[(kOrder - kTables.log3[x]) % kOrder];
}

// Lowest power first.
using Polynomial = std::vector<uint32_t>;

// The codewords, as a polynomial whose last one is the constant, at 3, 3^2 and so on. Unknown ones count as 0.
Polynomial syndromes_of(std::span<const int> codewords, int ecCount) {
    Polynomial syndromes(ecCount);
    for (const int codeword : codewords) {
        const uint32_t known = std::max(codeword, 0);
        for (int j = 0; j < ecCount; ++j) syndromes[j] = (syndromes[j] * kTables.power[j + 1] + known) % kModulus;
    }
    return syndromes;
}

bool is_zero(std::span<const uint32_t> coefficients) {
    return std::ranges::all_of(coefficients, [](uint32_t coefficient) { return coefficient == 0; });
}

bool pdf417_check_syndromes(std::span<const int> codewords, int ecCount) {
    return is_zero(syndromes_of(codewords, ecCount));
}

// The syndromes times (1 - Xz) for the locator X of each erased position. With m erasures, the first m coefficients
// give their values (Forney), and the rest are syndromes of the errors that remain.
struct Erasures {
    Polynomial evaluator;
    std::vector<uint32_t> locators;
};

void erase(Erasures& erasures, uint32_t locator) {
    Polynomial& p = erasures.evaluator;
    for (size_t j = p.size() - 1; j > 0; --j) p[j] = subtract(p[j], multiply(p[j - 1], locator));
    erasures.locators.push_back(locator);
}

std::span<const uint32_t> remaining_syndromes(const Erasures& erasures) {
    return std::span(erasures.evaluator).subspan(erasures.locators.size());
}

// The syndromes of a single error grow by its locator from one to the next.
bool erase_single_error(Erasures& erasures, size_t codewordCount) {
    const auto syndromes = remaining_syndromes(erasures);
    if (syndromes.size() < kChecksForOneError || syndromes[0] == 0 || syndromes[1] == 0) return false;
    const uint32_t locator = multiply(syndromes[1], inverse(syndromes[0]));
    if (kTables.log3[locator] >= codewordCount || std::ranges::count(erasures.locators, locator) > 0) return false;
    erase(erasures, locator);
    return is_zero(remaining_syndromes(erasures));
}

void pdf417_solve_erasures(std::span<int> codewords, const Erasures& erasures) {
    for (const uint32_t locator : erasures.locators) {
        const uint32_t root = inverse(locator);
        uint32_t numerator = 0, denominator = locator;
        for (size_t j = erasures.locators.size(); j-- > 0;) {
            numerator = (numerator * root + erasures.evaluator[j]) % kModulus;
            const uint32_t other = erasures.locators[j];
            if (other != locator) denominator = multiply(denominator, subtract(1, multiply(other, root)));
        }
        int& codeword = codewords[codewords.size() - 1 - kTables.log3[locator]];
        codeword = static_cast<int>(subtract(std::max(codeword, 0), multiply(numerator, inverse(denominator))));
    }
}

}  // namespace

bool gf929_correct(std::span<int> codewords, int ecCount) {
    const int count = static_cast<int>(codewords.size());
    if (ecCount < 1 || ecCount >= count || count > kMaxPdf417Codewords) return false;
    if (std::ranges::count_if(codewords, [](int codeword) { return codeword < 0; }) >= ecCount) return false;

    Erasures erasures{.evaluator = syndromes_of(codewords, ecCount)};
    for (int i = 0; i < count; ++i) {
        if (codewords[i] < 0) erase(erasures, kTables.power[count - 1 - i]);
    }
    if (!is_zero(remaining_syndromes(erasures)) && !erase_single_error(erasures, codewords.size())) return false;
    if (erasures.locators.empty()) return true;

    pdf417_solve_erasures(codewords, erasures);
    return pdf417_check_syndromes(codewords, ecCount);
}

}  // namespace vemrak
