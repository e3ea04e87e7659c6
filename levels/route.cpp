/*
 * Turns level pieces into evenly spaced samples of a centre line, then answers queries between
 * them. The constructor walks the pieces in order, and a shared cursor carries position, heading
 * and distance from one piece to the next, so each starts where the last ended. The samples are
 * not changed after construction, and at() finds its pair by binary search, which needs them in
 * order of distance.
 */
#include "levels/route.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

/// The height gained after fraction `t` of a piece, as a share of its rise.
double riseShare(PieceKind kind, double t) {
    // Each curve gives 0 at t = 0 and 1 at t = 1, so a piece gains exactly its rise. Halfway, a
    // slope has half of it and a ramp a quarter.
    switch (kind) {
        case PieceKind::Slope:
            return t * t * (3.0 - 2.0 * t);  // eases in and out, so no kink at either end
        case PieceKind::Ramp:
            return t * t;  // steepest at the lip, where the truck takes off
        default:
            return t;
    }
}

/// Chord of an arc of length `ds` turning by `turnRadians`, as a share of `ds`.
double chordShare(double turnRadians) {
    // An arc's chord is 2R sin(half) and its length 2R times half, which leaves sin(half) / half.
    // A straight would divide zero by zero, hence the limit value 1.
    const double half = 0.5 * turnRadians;
    return std::abs(half) < 1e-9 ? 1.0 : std::sin(half) / half;
}

}  // namespace

Route::Route(const LevelFile& level) {
    RouteSample first;
    first.position = level.start.position;
    first.headingDegrees = level.start.headingDegrees;
    first.width = level.width;
    // The start sample goes in even when there are no pieces, so length() and at() always have one
    // to read.
    samples_.push_back(first);
    cursor_ = {level.start.position.x, level.start.position.y, level.start.position.z,
               level.start.headingDegrees, 0.0};
    for (std::size_t i = 0; i < level.pieces.size(); ++i)
        walk(level.pieces[i], static_cast<int>(i), level.width);
}

void Route::walk(const RoutePiece& piece, int index, float levelWidth) {
    // Rounding up keeps steps within kSampleSpacing and puts the last sample on the piece's end:
    // 10.4 m gives 11 steps of about 0.945 m.
    const int steps = std::max(1, static_cast<int>(std::ceil(piece.length / kSampleSpacing)));
    const double ds = static_cast<double>(piece.length) / steps;
    const double turnStep =
        piece.kind == PieceKind::Curve ? double(piece.turnDegrees) / steps : 0.0;
    const double startY = cursor_.y;
    for (int k = 1; k <= steps; ++k) {
        // Walked in double: a long route sums thousands of one-metre steps, and float
        // rounding alone would leave its end a metre off.
        const double midHeading = (cursor_.heading + 0.5 * turnStep) * kDegrees;
        // An arc's chord points along the heading halfway through the step, so the samples lie on
        // the true curve. With 3 degrees per step from heading 0, the first chord heads 1.5
        // degrees.
        const double chord = ds * chordShare(turnStep * kDegrees);
        cursor_.x += chord * std::sin(midHeading);
        cursor_.z += chord * std::cos(midHeading);
        cursor_.heading += turnStep;
        cursor_.distance += ds;
        const double t = static_cast<double>(k) / steps;
        const double height = startY + piece.rise * riseShare(piece.kind, t);
        RouteSample next;
        next.piece = index;
        next.distance = static_cast<float>(cursor_.distance);
        next.headingDegrees = static_cast<float>(std::fmod(cursor_.heading, 360.0));
        next.position = {static_cast<float>(cursor_.x), static_cast<float>(height),
                         static_cast<float>(cursor_.z)};
        // Uses the previous sample's height, so cursor_.y may only be updated after this.
        next.grade = static_cast<float>((height - cursor_.y) / ds);
        next.width = piece.width > 0.0f ? piece.width : levelWidth;
        next.bankDegrees = piece.bankDegrees;
        next.onRoad = piece.kind != PieceKind::Gap;
        cursor_.y = height;
        samples_.push_back(next);
    }
}

RouteSample Route::at(float distance) const {
    const auto after =
        std::lower_bound(samples_.begin(), samples_.end(), distance,
                         [](const RouteSample& sample, float d) { return sample.distance < d; });
    if (after == samples_.begin()) return samples_.front();
    if (after == samples_.end()) return samples_.back();
    const RouteSample& a = *(after - 1);
    const RouteSample& b = *after;
    const float t = (distance - a.distance) / std::max(1e-6f, b.distance - a.distance);
    // Grade, width, bank, piece and onRoad are taken from the sample ahead, not blended.
    RouteSample blended = b;
    blended.distance = distance;
    blended.position = a.position + (b.position - a.position) * t;
    // Blends the short way round: halfway from 350 to 10 gives 360, which is not wrapped back to
    // 0.
    blended.headingDegrees =
        a.headingDegrees + headingDifference(a.headingDegrees, b.headingDegrees) * t;
    return blended;
}

engine::Vec3 Route::forwardOf(float headingDegrees) {
    const float h = static_cast<float>(headingDegrees * kDegrees);
    return {std::sin(h), 0.0f, std::cos(h)};
}

engine::Vec3 Route::rightOf(float headingDegrees) {
    const float h = static_cast<float>(headingDegrees * kDegrees);
    return {std::cos(h), 0.0f, -std::sin(h)};
}

float headingDifference(float a, float b) {
    // From 350 to 10 the raw difference is -340, and adding 360 gives 20. After fmod one
    // correction is enough.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace levels
