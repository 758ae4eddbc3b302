#include "readers/matrix/qr_decode.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/report.h"
#include "engine/scoped_value.h"
#include "engine/text_encoding.h"
#include "engine/trace.h"
#include "readers/matrix/corner_text.h"
#include "readers/matrix/qr_alignment.h"
#include "readers/matrix/qr_nudging.h"
#include "readers/matrix/qr_timing.h"

namespace vemrak {
namespace {

// False when the geometry is degenerate.
bool try_version(const BarcodeState& state, QrSymbol& symbol, int version) {
    _vk_qr_set_version(symbol, version);
    _vk_qr_alignment_grid(symbol);
    VK_TRACE(state, "QR version %d: alignment pattern %s at %d,%d\n", version,
             symbol.anchorFound ? "found" : "predicted", symbol.anchor.x, symbol.anchor.y);
    return _vk_qr_sample_symbol(*state.settings, symbol);
}

// The estimate first; then what a large symbol says of itself, or the next nearest version for a small one.
bool try_versions(const BarcodeState& state, QrSymbol& symbol) {
    const QrFinderTriple seen = symbol.finders;
    const int estimate = symbol.version;
    if (!try_version(state, symbol, estimate)) return false;

    if (!symbol.payload && symbol.version >= kQrFirstVersionWithInfo) {
        const int stated = _vk_qr_read_version_info(symbol.grid);
        if (stated != symbol.version && !try_version(state, symbol, stated)) return false;
    }
    // The version information lies where a grid of the wrong version is sampled wrong, and may even name a version
    // whose modules are of another size; the timing patterns can be counted whatever the version. The count starts
    // afresh from the finders as they were seen and the module size they suggest, before the nudges made for the
    // versions tried so far.
    if (!symbol.payload && symbol.version >= kQrFirstVersionWithInfo) {
        QrSymbol fresh = symbol;
        fresh.finders = seen;
        _vk_qr_set_version(fresh, estimate);
        const int counted = qr_timing_version(fresh);
        VK_TRACE(state, "QR symbol: the timing patterns count version %d\n", counted);
        if (counted != 0 && counted != symbol.version) {
            symbol.finders = seen;
            if (!try_version(state, symbol, counted)) return false;
        }
    }
    if (!symbol.payload && symbol.version <= kQrFirstVersionWithInfo) {
        const bool roundedDown = symbol.version == static_cast<int>(symbol.versionEstimate);
        const int neighbour = symbol.version + (roundedDown ? 1 : -1);
        if (neighbour >= 1 && neighbour <= kQrFirstVersionWithInfo) return try_version(state, symbol, neighbour);
    }
    return true;
}

Point in_pixels(const QrSymbol& symbol, Point point) {
    return {point.x / symbol.image.scale, point.y / symbol.image.scale};
}

Rect pixel_rect(const QrSymbol& symbol) {
    const auto [left, top, right, bottom] = symbol.rect;
    return rect_between(in_pixels(symbol, {left, top}), in_pixels(symbol, {right, bottom}));
}

std::optional<QrRead> read_text(const BarcodeState& state, const QrSymbol& symbol) {
    const QrTextOptions options{.byteMode = state.settings->QRCodeByteMode,
                                .autoUtf8 = state.settings->QRCodeAutoUTF8 != 0,
                                .kanjiToUtf8 = state.settings->QRCodeKanjiModeConvertUTF8 != 0};
    const QrPayload& payload = *symbol.payload;
    std::optional<QrMessage> message = qr_decode_data(payload.data, payload.model, payload.version, options);
    if (!message) return std::nullopt;

    const auto centre = [&](int finder) { return in_pixels(symbol, symbol.finders[finder].centre); };
    message->text += corner_text(state, {centre(1), centre(2), centre(0)});
    return QrRead{std::move(*message), pixel_rect(symbol), symbol.direction, payload.quality};
}

void report(BarcodeState& state, const QrRead& read) {
    const ScopedValue direction(state.pass.direction, read.direction);
    _vk_add_2d_bar_code(state, read.message.text, "QRCODE", {.rect = read.rect}, 0, 0, read.quality);
}

bool same_sequence(const QrRead& a, const QrRead& b) {
    return a.message.sequence.total == b.message.sequence.total &&
           a.message.sequence.parity == b.message.sequence.parity;
}

// A symbol that is decoded twice must not come out as the lone part of a second sequence.
void queue_part(std::vector<QrRead>& parts, QrRead read) {
    const bool queued = std::ranges::any_of(parts, [&](const QrRead& part) {
        return same_sequence(part, read) && part.message.sequence.index == read.message.sequence.index &&
               contains(part.rect, centre_of(read.rect));
    });
    if (!queued) parts.push_back(std::move(read));
}

// Takes one part for each index of the first part's sequence out of the queue, in the order of their indexes.
std::vector<QrRead> take_sequence(std::vector<QrRead>& parts) {
    const QrRead first = parts.front();
    std::vector<QrRead> taken;
    for (int index = 0; index < first.message.sequence.total; ++index) {
        const auto part = std::ranges::find_if(parts, [&](const QrRead& candidate) {
            return same_sequence(candidate, first) && candidate.message.sequence.index == index;
        });
        if (part == parts.end()) continue;
        taken.push_back(std::move(*part));
        parts.erase(part);
    }
    return taken;
}

// Nothing when a part is missing, or the whole is too long for a value.
std::optional<QrRead> join(const std::vector<QrRead>& sequence) {
    if (std::ssize(sequence) != sequence.front().message.sequence.total) return std::nullopt;
    QrRead whole{
        .rect = sequence.front().rect, .direction = sequence.front().direction, .quality = sequence.back().quality};
    for (const QrRead& part : sequence) {
        whole.message.text += part.message.text;
        whole.rect = union_of(whole.rect, part.rect);
    }
    if (whole.message.text.size() >= kValueBufferSize) return std::nullopt;
    return whole;
}

QrAttempt attempt_of(const QrImage& image, const QrFinderTriple& finders) {
    QrAttempt attempt{
        .page = image.page.topRow, .threshold = image.threshold, .inverted = image.inverted, .scale = image.scale};
    for (size_t i = 0; i < finders.size(); ++i) {
        const QrFinder& finder = finders[i];
        std::ranges::copy(std::array{finder.centre.x, finder.centre.y, finder.width, finder.height},
                          attempt.finders.begin() + 4 * i);
        attempt.synthesized[i] = finder.synthesized;
    }
    return attempt;
}

void report_unread(BarcodeState& state, const Rect& rect) {
    if (state.settings->ReportUnreadBarcodes & kReportUnreadQrCode) add_unread_symbol(state, rect, 0);
}

// Nothing when a grid of the symbol decoded; otherwise the failure, with the symbol's rectangle once it was sampled.
std::optional<QrFailure> sample_symbol(BarcodeState& state, QrSymbol& symbol, const QrAttempt& attempt) {
    _vk_qr_order_finders(symbol);
    if (!_vk_qr_estimate_version(symbol)) return QrFailure{attempt};
    VK_TRACE(state, "QR symbol: version estimate %.2f, module %.2f x %.2f\n", symbol.versionEstimate,
             symbol.moduleWidth, symbol.moduleHeight);
    if (!try_versions(state, symbol)) return QrFailure{attempt};
    VK_TRACE(state, "QR symbol: version %d %s\n", symbol.version, symbol.payload ? "decoded" : "not decoded");
    if (!symbol.payload) return QrFailure{attempt, pixel_rect(symbol)};
    return std::nullopt;
}

}  // namespace

bool _vk_qr_decode_symbol(BarcodeState& state, const QrImage& image, const QrFinderTriple& finders) {
    std::vector<QrFailure>& failures = state.qr->failures;
    const QrAttempt attempt = attempt_of(image, finders);
    if (const auto known = std::ranges::find(failures, attempt, &QrFailure::attempt); known != failures.end()) {
        if (known->unread) report_unread(state, *known->unread);
        return false;
    }

    VK_TRACE(state, "QR symbol: finders %d,%d (%dx%d), %d,%d (%dx%d), %d,%d (%dx%d), threshold %d, scale %d%s\n",
             finders[0].centre.x, finders[0].centre.y, finders[0].width, finders[0].height, finders[1].centre.x,
             finders[1].centre.y, finders[1].width, finders[1].height, finders[2].centre.x, finders[2].centre.y,
             finders[2].width, finders[2].height, image.threshold, image.scale,
             std::ranges::any_of(finders, &QrFinder::synthesized) ? ", one predicted" : "");
    QrSymbol symbol{.image = image, .finders = finders};
    if (std::optional<QrFailure> failure = sample_symbol(state, symbol, attempt)) {
        if (failure->unread) report_unread(state, *failure->unread);
        failures.push_back(std::move(*failure));
        return false;
    }
    std::optional<QrRead> read = read_text(state, symbol);
    if (!read) {
        failures.push_back({attempt});
        return false;
    }
    state.page.qrDecoded = true;
    state.qr->decodedAreas.push_back(read->rect);
    // An index beyond the total has no place in any sequence.
    if (read->message.sequence.index < read->message.sequence.total) {
        queue_part(state.qr->parts, std::move(*read));
    } else {
        report(state, *read);
    }
    return true;
}

void _vk_qr_join_structured_append(BarcodeState& state) {
    while (!state.qr->parts.empty()) {
        const std::vector<QrRead> sequence = take_sequence(state.qr->parts);
        if (const std::optional<QrRead> whole = join(sequence)) {
            report(state, *whole);
        } else {
            for (const QrRead& part : sequence) report(state, part);
        }
    }
}

}  // namespace vemrak
