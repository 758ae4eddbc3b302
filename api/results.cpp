// The exported getters of the last scan's results.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "api/session.h"
#include "engine/progress.h"
#include "engine/results.h"
#include "engine/text_encoding.h"
#include "platform/utf16.h"

using namespace vemrak;

namespace {

constexpr int kNoResult = -1;

// The place of a result in the engine's lists, or kNoResult. Hosts may leave anything in an index's upper half.
int place_of(const BarcodeInstance& session, int index) {
    // Only the low 16 bits count, and results are numbered from 1: 0x10002 becomes 2 and gives
    // place 1, while 0x10000 becomes 0 and gives no result.
    const int place = static_cast<int16_t>(index) - 1;
    // While a background scan exists the engine's lists still belong to it, so no index has a
    // place.
    if (place < 0 || has_background_scan(session)) return kNoResult;
    // A failed scan leaves a negative count, which no place is below. The list is checked as well,
    // so that a count larger than the list can't lead past its end; std::ssize keeps that
    // comparison signed.
    return place < session.count && place < std::ssize(result_values(*session.engine)) ? place : kNoResult;
}

const BarcodeRecord* record_at(const BarcodeInstance& session, int index) {
    const int place = place_of(session, index);
    return place == kNoResult ? nullptr : &scan_results(*session.engine)[place];
}

const char* value_at(const BarcodeInstance& session, int index) {
    const int place = place_of(session, index);
    return place == kNoResult ? nullptr : result_values(*session.engine)[place];
}

bool asks_for_latest(const BarcodeInstance& session, int index) {
    // Index 0 is no valid place, which leaves it free to mean the newest barcode of a running
    // background scan.
    return static_cast<int16_t>(index) == 0 && has_background_scan(session);
}

// The session keeps a copy, because the scanning threads go on replacing theirs.
const char* latest_value(BarcodeInstance& session) {
    BackgroundScan& background = session.background;
    // Cleared first, so that the page reads 0 when there is no barcode yet. latestValue is left
    // alone in that case, and a pointer handed out earlier stays good until a call that does find
    // a barcode.
    background.latestPage = 0;
    std::optional<LatestBarcode> latest = _vk_latest_bar_code(*session.engine);
    if (!latest) return nullptr;
    background.latestValue = std::move(latest->value);
    background.latestPage = latest->page;
    return background.latestValue.c_str();
}

const char* value_or_latest(BarcodeInstance& session, int index) {
    if (!asks_for_latest(session, index)) return value_at(session, index);
    return guarded<const char*>(nullptr, [&] { return latest_value(session); });
}

// Returns the page, or kNoResult.
int locate(const BarcodeInstance& session, int index, Rect& rect) {
    const int place = place_of(session, index);
    return place == kNoResult ? kNoResult : _vk_get_bar_code_rect(*session.engine, place, rect);
}

int reported_page(const BarcodeInstance& session, int page) {
    if (has_background_scan(session)) return kNoResult;
    // A PageNo other than 0 wins over the page the engine gave: with PageNo 5, page 5 is reported.
    const int onlyPage = session.engine->settings->PageNo;
    return onlyPage != 0 ? onlyPage : page;
}

int edge_at(const BarcodeInstance& session, int index, int32_t Rect::*edge) {
    Rect rect;
    // The rectangle is read only once locate has succeeded. The member pointer lets the four
    // coordinate getters share this check.
    return locate(session, index, rect) == kNoResult ? kNoResult : rect.*edge;
}

}  // namespace

const char* mtGetBarString(VemrakSession session, int index) {
    const char* value = value_or_latest(*session, index);
    // Hosts get an empty string instead of null, so no result and an empty value look alike here.
    return value ? value : "";
}

const char* vkGetBarString(int index) {
    return mtGetBarString(default_session(), index);
}

int mtGetBarStringA(VemrakSession session, int index, char* buffer, int size) {
    // Uses value_at, so index 0 doesn't fetch the latest barcode of a background scan as it does
    // in mtGetBarString.
    const char* found = value_at(*session, index);
    if (!found || !buffer || size <= 0) return kNoResult;
    const std::string_view value = found;
    // One byte is kept for the terminator. With size 4, the value "12345" leaves "123" in the
    // buffer and returns kNoResult, because the copy is incomplete; with size 6 it returns 5.
    const size_t copied = value.copy(buffer, static_cast<size_t>(size) - 1);
    buffer[copied] = '\0';
    return copied == value.size() ? static_cast<int>(copied) : kNoResult;
}

int vkGetBarStringA(int index, char* buffer, int size) {
    return mtGetBarStringA(default_session(), index, buffer, size);
}

int mtGetBarStringW(VemrakSession session, VemrakUtf16* buffer, int size, int index) {
    const char* value = value_or_latest(*session, index);
    if (!value || !buffer) return kNoResult;
    return guarded(kNoResult, [&] {
        const std::u16string units = platform::utf8_to_utf16(value);
        // The size is in UTF-16 units and must include the terminator: "ABC" needs 4. Unlike
        // mtGetBarStringA, a buffer that is too small is left untouched, and success returns 0,
        // not a length.
        if (std::ssize(units) >= size) return kNoResult;
        // The extra unit is the terminating zero, which c_str() guarantees.
        std::copy_n(units.c_str(), units.size() + 1, buffer);
        return 0;
    });
}

int vkGetBarStringW(VemrakUtf16* buffer, int size, int index) {
    return mtGetBarStringW(default_session(), buffer, size, index);
}

int mtGetRawBarString(VemrakSession session, int index, void* buffer, int size) {
    const char* value = value_at(*session, index);
    if (!value) return kNoResult;
    return guarded(kNoResult, [&] {
        const std::string bytes = _vk_utf8_to_latin1(value);
        const int count = static_cast<int>(bytes.size());
        // A null buffer asks for the length only, whatever the size. No terminator is written, so
        // a size equal to the count is enough. The count is that of the Latin-1 bytes: "é" takes
        // two bytes in the stored UTF-8 and one here.
        if (buffer && size < count) return kNoResult;
        if (buffer) bytes.copy(static_cast<char*>(buffer), bytes.size());
        return count;
    });
}

const char* mtGetBarStringType(VemrakSession session, int index) {
    const int place = place_of(*session, index);
    return place == kNoResult ? "" : result_types(*session->engine)[place];
}

const char* vkGetBarStringType(int index) {
    return mtGetBarStringType(default_session(), index);
}

int mtGetBarStringPos(VemrakSession session, int index, int* left, int* top, int* right, int* bottom) {
    Rect rect;
    const int page = locate(*session, index, rect);
    // The coordinates are written only when all four pointers are given; the page is returned
    // either way, and mtGetBarStringPage relies on that by passing nulls.
    if (page != kNoResult && left && top && right && bottom) {
        *left = rect.left;
        *top = rect.top;
        *right = rect.right;
        *bottom = rect.bottom;
    }
    return reported_page(*session, page);
}

int vkGetBarStringPos(int index, int* left, int* top, int* right, int* bottom) {
    return mtGetBarStringPos(default_session(), index, left, top, right, bottom);
}

int mtGetBarStringTlx(VemrakSession session, int index) {
    return edge_at(*session, index, &Rect::left);
}

int mtGetBarStringTly(VemrakSession session, int index) {
    return edge_at(*session, index, &Rect::top);
}

int mtGetBarStringBrx(VemrakSession session, int index) {
    return edge_at(*session, index, &Rect::right);
}

int mtGetBarStringBry(VemrakSession session, int index) {
    return edge_at(*session, index, &Rect::bottom);
}

int mtGetBarStringPage(VemrakSession session, int index) {
    // This is the page stored by the last latest_value call, not a fresh look at the scan. Fetch
    // the value with index 0 first, then its page, and the two belong together.
    if (asks_for_latest(*session, index)) return session->background.latestPage;
    return mtGetBarStringPos(session, index, nullptr, nullptr, nullptr, nullptr);
}

int mtGetBarStringDirection(VemrakSession session, int index) {
    const BarcodeRecord* record = record_at(*session, index);
    return record ? record->direction : kNoResult;
}

int vkGetBarStringDirection(int index) {
    return mtGetBarStringDirection(default_session(), index);
}

int mtGetBarCodeConfidence(VemrakSession session, int index) {
    const BarcodeRecord* record = record_at(*session, index);
    // The confidence is the record's number of hits.
    return record ? record->hits : kNoResult;
}

int vkGetBarCodeConfidence(int index) {
    return mtGetBarCodeConfidence(default_session(), index);
}

int mtGetBarStringQualityScore(VemrakSession session, int index) {
    return _vk_get_quality_score(*session->engine, place_of(*session, index));
}

int vkGetBarStringQualityScore(int index) {
    return mtGetBarStringQualityScore(default_session(), index);
}

int mtGetBlankPageCount(VemrakSession session) {
    return static_cast<int>(blank_pages(*session->engine).size());
}

int mtGetBlankPage(VemrakSession session, int n) {
    // Numbered as the results are, from 1 and by the low 16 bits: n = 1 reads the first entry, and
    // n = 0 gives kNoResult.
    const int place = static_cast<int16_t>(n) - 1;
    return place >= 0 && place < mtGetBlankPageCount(session) ? blank_pages(*session->engine)[place] : kNoResult;
}
