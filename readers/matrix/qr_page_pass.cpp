#include <algorithm>
#include <cstdlib>

#include "engine/time_out.h"
#include "readers/matrix/qr_decode.h"
#include "readers/matrix/qr_reader.h"

namespace vemrak {
namespace {

constexpr size_t kMaxTriedTriples = 100;
constexpr double kMinFinderShare = 0.07;  // of the distance to the next finder

using FinderIds = std::array<int, 3>;

// The matching of one level's finders.
struct Matching {
    BarcodeState& state;
    std::vector<QrFinder>& finders;
    std::vector<FinderIds>& tried;  // at all levels so far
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
    if (!have_comparable_sizes(finders)) return false;
    const std::array<int64_t, 3> sides = squared_sides(finders);
    std::swap(finders[0], finders[std::ranges::max_element(sides) - sides.begin()]);
    // With only three finders on the page there is no other symbol that one of them could belong to.
    if (matching.finders.size() > 3 && !are_large_for_their_distance(finders)) return false;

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

// For a symbol with one finder destroyed: the two that were seen span its diagonal, or one of its sides.
bool try_predicted_thirds(Matching& matching, const QrFinder& p, const QrFinder& q) {
    const Point middle{(p.centre.x + q.centre.x) / 2, (p.centre.y + q.centre.y) / 2};
    const Point halfSquare{middle.y - p.centre.y, p.centre.x - middle.x};
    const Point square{q.centre.y - p.centre.y, p.centre.x - q.centre.x};
    const Point places[] = {qr_advance(middle, halfSquare, 1), qr_advance(middle, halfSquare, -1),
                            qr_advance(q.centre, square, 1),   qr_advance(q.centre, square, -1),
                            qr_advance(p.centre, square, 1),   qr_advance(p.centre, square, -1)};
    return std::ranges::any_of(places, [&](Point place) {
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

void _vk_qr_match_finders(Matching& matching) {
    const std::vector<QrFinder>& finders = matching.finders;
    for (size_t first = 0; first < finders.size() && !out_of_2d_time(matching.state); ++first) {
        for (size_t second = first + 1; second < finders.size() && is_available(finders[first]); ++second) {
            if (!may_pair(matching, finders[first], finders[second])) continue;
            if (try_pair(matching, first, second) && !matching.state.settings->MultipleRead) return;
        }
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
            _vk_qr_match_finders(matching);
        }
    }
    _vk_qr_join_structured_append(state);
}

}  // namespace vemrak
