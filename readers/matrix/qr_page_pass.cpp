#include <algorithm>
#include <cstdlib>
#include <map>
#include <span>
#include <utility>

#include "engine/time_out.h"
#include "engine/trace.h"
#include "readers/matrix/qr_decode.h"
#include "readers/matrix/qr_reader.h"
#include "readers/matrix/qr_timing.h"

namespace vemrak {
namespace {

constexpr size_t kMaxTriedTriples = 100;
constexpr size_t kFindersOfOneSymbol = 3;
constexpr double kMinFinderShare = 0.07;  // of the distance to the next finder
// The finders of the largest symbol stand 170 modules apart, a little over 24 finder sizes; with room for sizes that
// were measured short.
constexpr int kMostFinderSizesApart = 28;

using FinderIds = std::array<int, 3>;

// The matching of one level's finders.
struct Matching {
    BarcodeState& state;
    std::vector<QrFinder>& finders;
    std::vector<FinderIds>& tried;                      // at all levels so far
    std::map<std::pair<int, int>, bool> timingJoins{};  // by the ids of two finders
};

int64_t squared_distance(const QrFinder& a, const QrFinder& b) {
    const int64_t dx = a.centre.x - b.centre.x;
    const int64_t dy = a.centre.y - b.centre.y;
    return dx * dx + dy * dy;
}

// Entry i is the square of the side opposite finder i.
std::array<int64_t, 3> squared_sides(const QrFinderTriple& finders) {
    const auto& [p, q, r] = finders;
    return {squared_distance(q, r), squared_distance(p, r), squared_distance(p, q)};
}

// Loosely so, to allow for perspective.
bool is_right_angled(const QrFinderTriple& finders) {
    std::array<int64_t, 3> sides = squared_sides(finders);
    std::ranges::sort(sides);
    const auto [a, b, hypotenuse] = sides;
    return hypotenuse > b && 3 * (b - a) <= 2 * (a + b) && std::abs(hypotenuse - (a + b)) <= hypotenuse / 5;
}

// A real finder is hit by about three modules' worth of lines; this asks for a third of them.
bool is_available(const QrFinder& finder) {
    const int hitFloor = finder.height < 42 ? 2 : finder.height / kQrFinderModules - 3;
    return !finder.used && finder.hits > hitFloor;
}

// Whether `other` lies within `halves` halves of the finder's own size.
bool is_within(const QrFinder& finder, const QrFinder& other, int64_t halves) {
    return std::abs(other.centre.x - finder.centre.x) <= halves * finder.width / 2 &&
           std::abs(other.centre.y - finder.centre.y) <= halves * finder.height / 2;
}

bool may_pair(const Matching& matching, const QrFinder& finder, const QrFinder& other) {
    return is_available(other) && other.inverted == finder.inverted &&
           is_within(finder, other, 2 * matching.state.settings->QRCodeRatio1);
}

bool joined_by_timing(Matching& matching, const QrFinder& a, const QrFinder& b) {
    if (a.synthesized || b.synthesized) return false;
    const std::pair<int, int> ids = std::minmax(a.id, b.id);
    if (const auto known = matching.timingJoins.find(ids); known != matching.timingJoins.end()) return known->second;
    const QrImage image{
        .page = matching.state.page.grey, .threshold = (a.threshold + b.threshold) / 2, .inverted = a.inverted};
    return matching.timingJoins[ids] = qr_joined_by_timing(image, a, b);
}

// With the corner first.
bool are_legs_joined_by_timing(Matching& matching, const QrFinderTriple& finders) {
    return joined_by_timing(matching, finders[0], finders[1]) && joined_by_timing(matching, finders[0], finders[2]);
}

bool have_comparable_sizes(const QrFinderTriple& finders) {
    const auto& [p, q, r] = finders;
    const auto [narrowest, widest] = std::minmax({p.width, q.width, r.width});
    const auto [lowest, highest] = std::minmax({p.height, q.height, r.height});
    return widest < 2 * narrowest && highest < 2 * lowest;
}

bool are_large_for_their_distance(const QrFinderTriple& finders) {
    const auto spans = [&](const QrFinder& finder, const QrFinder& far) {
        return finder.width >= kMinFinderShare * std::abs(far.centre.x - finders[0].centre.x) &&
               finder.height >= kMinFinderShare * std::abs(far.centre.y - finders[0].centre.y);
    };
    return spans(finders[0], finders[1]) && spans(finders[1], finders[2]);
}

// Each level has its own entries for the finders of a symbol.
bool is_decoded_already(const QrState& qr, const QrFinderTriple& finders) {
    return std::ranges::any_of(qr.decodedAreas, [&](const Rect& area) {
        return std::ranges::all_of(finders, [&](const QrFinder& finder) { return contains(area, finder.centre); });
    });
}

bool _vk_qr_try_triple(Matching& matching, QrFinderTriple finders) {
    if (is_decoded_already(*matching.state.qr, finders)) return true;
    VK_TRACE(matching.state, "QR triple %d (%d,%d) %d (%d,%d) %d (%d,%d)%s\n", finders[0].id, finders[0].centre.x,
             finders[0].centre.y, finders[1].id, finders[1].centre.x, finders[1].centre.y, finders[2].id,
             finders[2].centre.x, finders[2].centre.y, finders[2].synthesized ? " predicted" : "");
    if (!have_comparable_sizes(finders)) {
        VK_TRACE(matching.state, "QR triple: finders of different sizes\n");
        return false;
    }
    const std::array<int64_t, 3> sides = squared_sides(finders);
    std::swap(finders[0], finders[std::ranges::max_element(sides) - sides.begin()]);
    // With only three finders on the page there is no other symbol that one of them could belong to. Timing patterns
    // from the corner to the others vouch for any distance.
    if (matching.finders.size() > kFindersOfOneSymbol && !are_large_for_their_distance(finders) &&
        !are_legs_joined_by_timing(matching, finders)) {
        VK_TRACE(matching.state, "QR triple: finders too small for their distance\n");
        return false;
    }

    const QrImage image{.page = matching.state.page.grey,
                        .threshold = (finders[0].threshold + finders[1].threshold + finders[2].threshold) / 3,
                        .inverted = finders[0].inverted};
    return !out_of_2d_time(matching.state) && _vk_qr_decode_symbol(matching.state, image, finders);
}

// False for a triple that was tried before, and once too many were.
bool note_as_tried(Matching& matching, const QrFinderTriple& finders) {
    FinderIds ids{finders[0].id, finders[1].id, finders[2].id};
    std::ranges::sort(ids);
    if (matching.tried.size() >= kMaxTriedTriples || std::ranges::count(matching.tried, ids) > 0) return false;
    matching.tried.push_back(ids);
    return true;
}

// For a symbol with one finder destroyed: the two that were seen span its diagonal, or one of its sides. Two finders
// on a side are joined by its timing pattern; letters of a line of text that pass for finders are not, and without the
// pattern each of the four places beside them would be sampled at every version tried. With no more finders than one
// symbol has there is nothing else on the page that the two could belong to, and a pattern that blur or damage broke
// does not cost the symbol.
bool try_predicted_thirds(Matching& matching, const QrFinder& p, const QrFinder& q) {
    const Point middle{(p.centre.x + q.centre.x) / 2, (p.centre.y + q.centre.y) / 2};
    const Point halfSquare{middle.y - p.centre.y, p.centre.x - middle.x};
    const Point square{q.centre.y - p.centre.y, p.centre.x - q.centre.x};
    // The two places across the diagonal first, then the four beside a side.
    const Point places[] = {qr_advance(middle, halfSquare, 1), qr_advance(middle, halfSquare, -1),
                            qr_advance(q.centre, square, 1),   qr_advance(q.centre, square, -1),
                            qr_advance(p.centre, square, 1),   qr_advance(p.centre, square, -1)};
    const bool side = matching.finders.size() <= kFindersOfOneSymbol || joined_by_timing(matching, p, q);
    const size_t plausible = side ? std::size(places) : 2;
    return std::ranges::any_of(std::span(places).first(plausible), [&](Point place) {
        QrFinder third = p;
        third.centre = place;
        third.synthesized = true;
        return is_inside(matching.state.page.grey, place.x, place.y) && _vk_qr_try_triple(matching, {p, q, third});
    });
}

// Completes the pair with a later finder of the list or, when none fits, with a predicted one.
bool try_pair(Matching& matching, size_t first, size_t second) {
    QrFinder& p = matching.finders[first];
    QrFinder& q = matching.finders[second];
    bool triedAny = false;
    for (size_t third = second + 1; third < matching.finders.size(); ++third) {
        QrFinder& r = matching.finders[third];
        if (!may_pair(matching, p, r)) continue;
        const QrFinderTriple triple{p, q, r};
        if (!is_right_angled(triple) || !note_as_tried(matching, triple)) continue;
        triedAny = true;
        if (_vk_qr_try_triple(matching, triple)) return p.used = q.used = r.used = true;
    }

    if (triedAny || matching.state.qr->foundOnLine) return false;
    if (!is_within(p, q, matching.state.settings->QRCodeRatio1) || !try_predicted_thirds(matching, p, q)) return false;
    return p.used = q.used = true;
}

// True when a symbol was decoded and no more are wanted.
bool _vk_qr_match_finders(Matching& matching) {
    const std::vector<QrFinder>& finders = matching.finders;
    for (size_t first = 0; first < finders.size() && !out_of_2d_time(matching.state); ++first) {
        for (size_t second = first + 1; second < finders.size() && is_available(finders[first]); ++second) {
            if (!may_pair(matching, finders[first], finders[second])) continue;
            if (try_pair(matching, first, second) && !matching.state.settings->MultipleRead) return true;
        }
    }
    return false;
}

// The QRCodeRatio1 finder sizes that may part two finders are meant for small symbols: by default 8, which holds up to
// about version 11. The finders of a larger symbol may stand further apart, with a timing pattern between the corner
// and each of the others.
bool is_leg(Matching& matching, const QrFinder& corner, const QrFinder& other) {
    return is_within(corner, other, 2 * matching.state.settings->QRCodeRatio1) ||
           (is_within(corner, other, 2 * kMostFinderSizesApart) && joined_by_timing(matching, corner, other));
}

bool has_legs(Matching& matching, const QrFinderTriple& finders) {
    const std::array<int64_t, 3> sides = squared_sides(finders);
    const auto corner = std::ranges::max_element(sides) - sides.begin();
    return is_leg(matching, finders[corner], finders[(corner + 1) % 3]) &&
           is_leg(matching, finders[corner], finders[(corner + 2) % 3]);
}

bool try_triple_from(Matching& matching, size_t first) {
    std::vector<QrFinder>& finders = matching.finders;
    QrFinder& p = finders[first];
    for (size_t second = first + 1; second < finders.size(); ++second) {
        QrFinder& q = finders[second];
        if (!is_available(q) || q.inverted != p.inverted) continue;
        for (size_t third = second + 1; third < finders.size(); ++third) {
            QrFinder& r = finders[third];
            if (!is_available(r) || r.inverted != p.inverted) continue;
            const QrFinderTriple triple{p, q, r};
            if (!is_right_angled(triple) || !has_legs(matching, triple) || !note_as_tried(matching, triple)) continue;
            if (_vk_qr_try_triple(matching, triple)) return p.used = q.used = r.used = true;
        }
    }
    return false;
}

// After _vk_qr_match_finders, the triples it could not pair: those of large symbols, and those whose corner is not
// the first of the three in the list while its other two are too far apart.
bool match_by_legs(Matching& matching) {
    for (size_t first = 0; first < matching.finders.size() && !out_of_2d_time(matching.state); ++first) {
        if (!is_available(matching.finders[first])) continue;
        if (try_triple_from(matching, first) && !matching.state.settings->MultipleRead) return true;
    }
    return false;
}

void trace_finders(const BarcodeState& state, int level, const std::vector<QrFinder>& finders) {
    if (!state.trace.stream) return;
    write_trace(state.trace, "QR page pass, level %d: %d finders\n", level, static_cast<int>(finders.size()));
    for (const QrFinder& f : finders) {
        write_trace(state.trace, "QR finder %d at %d,%d, %dx%d, %d hits%s\n", f.id, f.centre.x, f.centre.y, f.width,
                    f.height, f.hits, is_available(f) ? "" : ", used or seen too seldom");
    }
}

}  // namespace

void _vk_qr_read_page(BarcodeState& state) {
    QrState& qr = *state.qr;
    if (!qr.foundOnLine || state.settings->MultipleRead) {
        std::vector<FinderIds> tried;
        const int lastLevel = std::clamp<int>(state.settings->ColorProcessingLevel, 0, QrFinderLists::kLevels - 1);
        for (int level = 0; level <= lastLevel; ++level) {
            Matching matching{state, qr.finders.levels[level], tried};
            trace_finders(state, level, matching.finders);
            if (!_vk_qr_match_finders(matching)) match_by_legs(matching);
        }
    }
    _vk_qr_join_structured_append(state);
}

}  // namespace vemrak
