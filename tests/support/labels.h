// Small pages with one Code 128 label each, for tests of everything but the readers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/session.h"
#include "tests/support/symbols.h"

namespace vemrak::test {

// The label lies in the upper half, off centre, so that a flipped or sheared page shows. Neither side of the page is a
// multiple of 4.
constexpr int kLabelLeft = 45, kLabelTop = 20, kLabelHeight = 60;

inline Image blank_page() {
    return Image(451, 203);
}

inline Image labelled_page(const std::string& value) {
    const Image label = draw({.data = value, .quietModules = 0, .heightModules = kLabelHeight / 3});
    return blank_page().paste(label, kLabelLeft, kLabelTop);
}

inline testing::AssertionResult is_the_label(const Barcodes& found, const std::string& value) {
    constexpr int kSlack = 5;
    if (found.size() == 1 && found[0].value == value && std::abs(found[0].left - kLabelLeft) <= kSlack &&
        found[0].top >= kLabelTop - kSlack && found[0].bottom <= kLabelTop + kLabelHeight + kSlack) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "found " << testing::PrintToString(found);
}

inline int scan_bytes(const Session& session, const std::string& bytes) {
    return mtScanBarCodeFromString(session.handle(), bytes.data(), bytes.size());
}

// For example {"1:A100", "3:B200"}.
inline Texts paged_values(const Barcodes& barcodes) {
    Texts texts;
    for (const Barcode& barcode : barcodes) texts.push_back(std::to_string(barcode.page) + ':' + barcode.value);
    return texts;
}

}  // namespace vemrak::test
