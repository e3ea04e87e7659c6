#pragma once
// A level's road as a centre line: the pieces of a level file walked from the start,
// sampled about every metre. The road builder, the checks and the autopilot all read
// this one line, so what is checked is what is built and driven.

#include <vector>

#include "engine/core/math.h"
#include "levels/level_file.h"

namespace levels {

struct RouteSample {
    float distance = 0.0f;  ///< metres along the route from the start
    engine::Vec3 position{0.0f};
    float headingDegrees = 0.0f;
    float grade = 0.0f;  ///< rise per metre of the road here (the slope's tangent)
    float width = 0.0f;
    float bankDegrees = 0.0f;
    bool onRoad = true;  ///< false over a gap
    int piece = 0;       ///< index of the piece this sample belongs to
};

class Route {
public:
    /// Longest step between two samples, in metres.
    static constexpr float kSampleSpacing = 1.0f;

    explicit Route(const LevelFile& level);

    /// In order of distance; the first is the start, the last the route's end.
    const std::vector<RouteSample>& samples() const { return samples_; }
    float length() const { return samples_.back().distance; }
    /// The centre line at `distance`, blended between samples (clamped to the route).
    RouteSample at(float distance) const;

    /// The horizontal direction of a heading (0 along +Z, 90 along +X).
    static engine::Vec3 forwardOf(float headingDegrees);
    /// Right of the road at that heading, on the ground plan.
    static engine::Vec3 rightOf(float headingDegrees);

private:
    void walk(const RoutePiece& piece, int index, float levelWidth);

    struct Cursor {
        double x = 0, y = 0, z = 0, heading = 0, distance = 0;
    };
    std::vector<RouteSample> samples_;
    Cursor cursor_;
};

/// The difference b - a between two headings, wrapped into -180..180.
float headingDifference(float a, float b);

}  // namespace levels
