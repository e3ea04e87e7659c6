/*
 * Measures a level against LevelLimits by calculation, without driving it, and returns totals
 * together with a sentence for each broken rule. checkLevel builds a Route from the level, sums
 * climb and descent over its samples, then runs the closure, grade, gap and item checks, which
 * append to the same LevelSummary. A problem in one check does not stop the next, so a single run
 * reports on all four.
 */
#include "levels/level_check.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace levels {

namespace {

std::string pieceName(const LevelFile& level, int index) {
    return "piece " + std::to_string(index + 1) + " (" +
           pieceKindName(level.pieces[static_cast<std::size_t>(index)].kind) + ")";
}

std::string metres(float value) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << value;
    return text.str();
}

void checkClosure(const LevelFile& level, const Route& route, const LevelLimits& limits,
                  LevelSummary& summary) {
    // Needs a route with at least one sample. A miss exactly at a limit still passes.
    const RouteSample& last = route.samples().back();
    const float miss = glm::length(last.position - level.end.position);
    const float turn = std::abs(headingDifference(last.headingDegrees, level.end.headingDegrees));
    if (miss > limits.closeMetres || turn > limits.closeDegrees) {
        const engine::Vec3 p = last.position;
        summary.problems.push_back("the route ends at (" + metres(p.x) + ", " + metres(p.y) + ", " +
                                   metres(p.z) + ") heading " + metres(last.headingDegrees) + ": " +
                                   metres(miss) + " m and " + metres(turn) +
                                   " degrees from the end point");
    }
}

void checkGrades(const LevelFile& level, const Route& route, const LevelLimits& limits,
                 LevelSummary& summary) {
    // Keeps one worst value per piece, so a long steep slope gives a single problem. Descents
    // count like climbs, and a piece without road samples stays at 0 and passes.
    std::vector<float> steepest(level.pieces.size(), 0.0f);
    for (const RouteSample& sample : route.samples()) {
        if (!sample.onRoad) continue;
        auto& worst = steepest[static_cast<std::size_t>(sample.piece)];
        worst = std::max(worst, std::abs(sample.grade));
    }
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const bool ramp = level.pieces[i].kind == PieceKind::Ramp;
        const float limit = ramp ? limits.maxRampGrade : limits.maxGrade;
        if (steepest[i] > limit + 1e-4f)
            summary.problems.push_back(pieceName(level, static_cast<int>(i)) + " has a grade of " +
                                       metres(steepest[i]) + ", above " + metres(limit));
    }
}

/// Metres of road before piece `index` since the last curve or gap: the run-up.
float runUpBefore(const LevelFile& level, std::size_t index) {
    float run = 0.0f;
    // Walks backwards and includes the ramp itself: for a curve, a 60 m slope, a 12 m ramp and
    // then the gap, the run-up is 12 + 60 = 72 m. Testing before the decrement ends the loop after
    // piece 0 without wrapping the unsigned index.
    for (std::size_t i = index; i-- > 0;) {
        const PieceKind kind = level.pieces[i].kind;
        if (kind == PieceKind::Curve || kind == PieceKind::Gap) break;
        run += level.pieces[i].length;
    }
    return run;
}

void checkGaps(const LevelFile& level, const LevelLimits& limits, LevelSummary& summary) {
    for (std::size_t i = 0; i < level.pieces.size(); ++i) {
        const RoutePiece& gap = level.pieces[i];
        if (gap.kind != PieceKind::Gap) continue;
        ++summary.jumps;
        const std::string name = pieceName(level, static_cast<int>(i));
        // The speed estimate below takes its lip from the previous piece, so a gap without a ramp
        // before it cannot be judged further.
        if (i == 0 || level.pieces[i - 1].kind != PieceKind::Ramp) {
            summary.problems.push_back(name + " does not follow a ramp");
            continue;
        }
        if (i + 1 == level.pieces.size() || level.pieces[i + 1].kind == PieceKind::Gap) {
            summary.problems.push_back(name + " has no road to land on");
            continue;
        }
        const RoutePiece& ramp = level.pieces[i - 1];
        // The lip is taken as twice the ramp's average grade, as on a profile that steepens evenly
        // from flat: 2.5 m over 12 m averages 0.21 and ends at 0.42.
        const float lipGrade = 2.0f * ramp.rise / ramp.length;
        const float needed = jumpSpeedNeeded(lipGrade, gap.length + limits.landingMarginMetres,
                                             gap.rise, limits.gravity);
        const float runUp = runUpBefore(level, i);
        // Speed reached from rest under constant acceleration, v = sqrt(2as), capped at
        // maxJumpSpeed. With the default limits 72 m gives about 14.2 m/s, and the 24 m/s cap
        // takes over at about 206 m.
        const float allowed =
            std::min(limits.maxJumpSpeed, std::sqrt(2.0f * limits.jumpAcceleration * runUp));
        if (needed > allowed)
            summary.problems.push_back(name + " needs " + metres(needed * 3.6f) +
                                       " km/h at take-off; its run-up of " + metres(runUp) +
                                       " m allows " + metres(allowed * 3.6f) + " km/h");
    }
}

void countItems(const LevelFile& level, const Route& route, LevelSummary& summary) {
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        const LevelItem& item = level.items[i];
        const std::string name =
            "item " + std::to_string(i + 1) + " (" + itemKindName(item.kind) + ")";
        // The range test comes first, so route.at is asked only about distances on the route, and
        // an item gives at most one problem. The counts below include items that have problems.
        if (item.at < 0.0f || item.at + item.length > route.length())
            summary.problems.push_back(name + " lies beyond the route's " + metres(route.length()) +
                                       " m");
        else if (!route.at(item.at).onRoad)
            summary.problems.push_back(name + " stands over a gap");
        else if (std::abs(item.offset) > 0.5f * route.at(item.at).width)
            summary.problems.push_back(name + " stands off the road");
        summary.stunts += item.kind == ItemKind::Stunt;
        summary.spikes += item.kind == ItemKind::Spikes;
        summary.pickups += item.kind == ItemKind::Pickup;
    }
}

}  // namespace

float jumpSpeedNeeded(float lipGrade, float gap, float landingRise, float gravity) {
    // The truck leaves the lip along its slope and must be no lower than the landing
    // when it has crossed the gap: y(gap) = gap tan(a) - g gap^2 / (2 v^2 cos^2(a)).
    const float angle = std::atan(lipGrade);
    // Height of the straight take-off line above the landing point. Gravity can only pull the
    // truck below that line, so at 0 or less no speed is enough, and the infinity returned makes
    // checkGaps report the gap.
    const float reach = gap * std::tan(angle) - landingRise;
    if (reach <= 0.0f) return std::numeric_limits<float>::infinity();
    const float c = std::cos(angle);
    // The formula above solved for v. A lip grade of 0.417, a 14.3 m gap and a landing 1 m lower
    // give a reach of 6.96 m and a speed of about 13.0 m/s.
    return std::sqrt(gravity * gap * gap / (2.0f * c * c * reach));
}

LevelSummary checkLevel(const LevelFile& level, const LevelLimits& limits) {
    const Route route(level);
    LevelSummary summary;
    summary.level = level.level;
    summary.length = route.length();
    for (std::size_t i = 1; i < route.samples().size(); ++i) {
        const float dy = route.samples()[i].position.y - route.samples()[i - 1].position.y;
        (dy > 0.0f ? summary.climb : summary.descent) += std::abs(dy);
    }
    checkClosure(level, route, limits, summary);
    checkGrades(level, route, limits, summary);
    checkGaps(level, limits, summary);
    countItems(level, route, summary);
    return summary;
}

}  // namespace levels
