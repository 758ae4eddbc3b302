// The first pages of the text sweep (tests/sweeps/text_sweep.cpp): text, tables and forms without a barcode, on which
// nothing may be reported, with the defaults or with every reader on.
#include <gtest/gtest.h>

#include "tests/support/session.h"
#include "tests/support/text_pages.h"

namespace vemrak::test {
namespace {

constexpr uint32_t kSeed = 1;
constexpr int kPages = 36;

class TextPages : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Api, TextPages, testing::Range(0, kPages));

TEST_P(TextPages, ReportNothing) {
    const TextPage page = draw_text_page(kSeed, GetParam());
    SCOPED_TRACE(page.description);
    for (const char* settings : {"", kEveryReaderButPatchAndShortCode128}) {
        EXPECT_EQ(typed_values(Session(settings).scan(page.image, page.depth)), Texts{}) << settings;
    }
}

}  // namespace
}  // namespace vemrak::test
