/*
 * Drives a truck along a route in two stages. Construction plans a speed limit and a take-off
 * speed for each route sample, in arrays that share the samples' indices. Each drive() call then
 * updates the progress from the truck's position and derives steering and pedals from the plan
 * around that point, so track must run before the other two. Once the truck has arrived, that
 * state stays and the brakes are held.
 */
#include "levels/route_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "levels/level_check.h"

namespace levels {

namespace {

constexpr float kRadians = 3.14159265f / 180.0f;
constexpr float kGravity = 9.81f;
/// Samples either side used to measure how sharply the road bends.
constexpr int kBendSpan = 4;
/// Metres before a ramp where the take-off speed must already be reached.
constexpr float kRunUpLead = 12.0f;
/// Metres over which the truck eases across the road to pass a hazard.
constexpr float kAvoidEase = 15.0f;
/// Metres kept between the truck's side and the road's edge when it moves aside.
constexpr float kEdgeMargin = 0.6f;

bool isHazard(ItemKind kind) {
    return kind == ItemKind::Spikes || kind == ItemKind::Obstacle;
}

float horizontalDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

RouteFollower::RouteFollower(const LevelFile& level, FollowerTuning tuning)
    : route_(level), tuning_(tuning) {
    for (const LevelItem& item : level.items)
        if (isHazard(item.kind)) hazards_.push_back(item);
    // Reads route_ and tuning_, so it can only run once both are initialised.
    planSpeeds(level);
}

void RouteFollower::planSpeeds(const LevelFile& level) {
    const auto& samples = route_.samples();
    const int n = static_cast<int>(samples.size());
    // Every sample starts at cruise speed, and the rules below can only lower it.
    speedLimit_.assign(samples.size(), tuning_.cruiseSpeed);
    takeOffSpeed_.assign(samples.size(), 0.0f);
    for (int i = 0; i < n; ++i) {
        const RouteSample& s = samples[static_cast<std::size_t>(i)];
        float& limit = speedLimit_[static_cast<std::size_t>(i)];
        // Bend is heading change per metre over up to four samples each side, with the window cut
        // short at the route's ends. Measuring across several samples also makes the limit take
        // hold shortly before a curve begins.
        const RouteSample& a = samples[static_cast<std::size_t>(std::max(0, i - kBendSpan))];
        const RouteSample& b = samples[static_cast<std::size_t>(std::min(n - 1, i + kBendSpan))];
        const float span = std::max(1e-3f, b.distance - a.distance);
        const float bend =
            std::abs(headingDifference(a.headingDegrees, b.headingDegrees)) * kRadians / span;
        // Cornering acceleration is speed squared times bend, so a 50 m radius (bend 0.02) with a
        // lateralAccel of 4 allows about 14.1 m/s. Near-straight road is skipped to avoid dividing
        // by almost zero.
        if (bend > 1e-5f) limit = std::min(limit, std::sqrt(tuning_.lateralAccel / bend));
        if (s.grade < tuning_.steepDescentGrade) limit = std::min(limit, tuning_.descentSpeed);
        if (level.pieces[static_cast<std::size_t>(s.piece)].kind == PieceKind::Plank)
            limit = std::min(limit, tuning_.plankSpeed);
    }
    // A gap asks for a least speed at its ramp, and over the run-up just before it.
    for (int i = 1; i < n; ++i) {
        const RouteSample& s = samples[static_cast<std::size_t>(i)];
        const RoutePiece& piece = level.pieces[static_cast<std::size_t>(s.piece)];
        if (piece.kind != PieceKind::Ramp || s.piece + 1 >= static_cast<int>(level.pieces.size()))
            continue;
        // Only a ramp directly followed by a gap is a jump; other ramps ask for no least speed.
        const RoutePiece& gap = level.pieces[static_cast<std::size_t>(s.piece + 1)];
        if (gap.kind != PieceKind::Gap) continue;
        // A ramp's height grows with the square of the distance, so its grade at the lip is twice
        // the average: 1.5 m over 10 m leaves at 0.3, not 0.15.
        const float needed =
            jumpSpeedNeeded(2.0f * piece.rise / piece.length, gap.length, gap.rise, kGravity) *
                tuning_.jumpSpeedMargin +
            tuning_.jumpExtra;
        // Walks back from each ramp sample in turn, so the first one sets how early the run-up
        // starts. On a 10 m ramp that sample lies 1 m in and reaches back 22 m, to 21 m before the
        // ramp. Where two run-ups overlap, the higher speed stays.
        for (int k = i; k >= 0 && s.distance - samples[static_cast<std::size_t>(k)].distance <=
                                      kRunUpLead + piece.length;
             --k)
            takeOffSpeed_[static_cast<std::size_t>(k)] =
                std::max(takeOffSpeed_[static_cast<std::size_t>(k)], needed);
    }
    // The truck must stand still at the end; the backward pass below spreads this zero into a
    // braking curve.
    speedLimit_.back() = 0.0f;
    // Slow down in time for whatever is ahead: no limit asks more braking than planned.
    for (int i = n - 2; i >= 0; --i) {
        // Speed squared grows by 2 * deceleration * distance going backwards. With a brakeDecel of
        // 2 and 1 m steps, the limits before the end are 2, 2.83 and 3.46 m/s.
        const float ds = samples[static_cast<std::size_t>(i + 1)].distance -
                         samples[static_cast<std::size_t>(i)].distance;
        const float next = speedLimit_[static_cast<std::size_t>(i + 1)];
        auto& limit = speedLimit_[static_cast<std::size_t>(i)];
        limit = std::min(limit, std::sqrt(next * next + 2.0f * tuning_.brakeDecel * ds));
    }
    // Applied last so that a jump's least speed wins over bends and braking; done earlier, the
    // backward pass could pull it below what the gap needs.
    for (std::size_t i = 0; i < speedLimit_.size(); ++i)
        speedLimit_[i] = std::max(speedLimit_[i], takeOffSpeed_[i]);
}

std::size_t RouteFollower::sampleAt(float distance) const {
    const auto& samples = route_.samples();
    const auto after =
        std::lower_bound(samples.begin(), samples.end(), distance,
                         [](const RouteSample& sample, float d) { return sample.distance < d; });
    // Picks the first sample at or beyond the distance, and the last one past the route's end, so
    // the index is valid for both speed arrays.
    return after == samples.end() ? samples.size() - 1
                                  : static_cast<std::size_t>(after - samples.begin());
}

float RouteFollower::plannedSpeed(float distance) const {
    return speedLimit_[sampleAt(distance)];
}

float RouteFollower::plannedOffset(float distance) const {
    const RouteSample here = route_.at(distance);
    // How far the truck's middle may leave the centre line. An 8 m road and a half width of 1.25 m
    // leave 4 - 1.25 - 0.6 = 2.15 m.
    const float room = 0.5f * here.width - tuning_.truckHalfWidth - kEdgeMargin;
    float offset = 0.0f;
    for (const LevelItem& hazard : hazards_) {
        const float from = hazard.at - tuning_.avoidBefore;
        const float to = hazard.at + tuning_.avoidAfter;
        if (distance < from || distance > to) continue;
        // The least distance between the hazard's middle and the truck's middle. With 3 m, a
        // hazard 1 m to the right is passed at -2, left of the centre line; one exactly in the
        // middle is passed on the left too.
        const float keepAway =
            tuning_.hazardHalfWidth + tuning_.truckHalfWidth + tuning_.hazardClearance;
        // Pass on the side with more road: away from the hazard's own offset.
        const float pass =
            hazard.offset >= 0.0f ? hazard.offset - keepAway : hazard.offset + keepAway;
        // The offset grows over the first 15 m of the window and fades over its last 7.5 m. It is
        // zero at both ends, so the aim point doesn't jump as a hazard enters or leaves the
        // window.
        const float ease =
            std::min({1.0f, (distance - from) / kAvoidEase, (to - distance) / (0.5f * kAvoidEase)});
        offset += pass * std::max(0.0f, ease);
    }
    // Offsets of overlapping hazards add up before this clamp. On a road too narrow for any room
    // the limit becomes 0 and the truck keeps to the centre line.
    return std::clamp(offset, -std::max(0.0f, room), std::max(0.0f, room));
}

void RouteFollower::track(engine::Vec3 position) {
    const auto& samples = route_.samples();
    float best = std::numeric_limits<float>::infinity();
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Looks only near the last known progress, so a stretch of road passing close to this one
        // can't capture the truck. The height term below helps tell stacked decks apart.
        if (std::abs(samples[i].distance - progress_) > tuning_.searchWindow) continue;
        const float d = horizontalDistance(samples[i].position, position) +
                        std::abs(samples[i].position.y - position.y);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const RouteSample& s = samples[nearest];
    const engine::Vec3 along = Route::forwardOf(s.headingDegrees);
    // Projects the truck onto the sample's heading to get progress between samples: 0.4 m past the
    // sample at 40 m gives 40.4. The value is negative when the truck is still behind it.
    const float ahead =
        (position.x - s.position.x) * along.x + (position.z - s.position.z) * along.z;
    const float before = progress_;
    progress_ = std::clamp(s.distance + ahead, 0.0f, route_.length());
    // Adds one when this update crosses the hazard, as in going from 49.8 to 50.3 past one at 50.
    for (const LevelItem& hazard : hazards_)
        hazardsPassed_ += before < hazard.at && progress_ >= hazard.at;
}

float RouteFollower::steerFor(const TruckState& truck) const {
    const float speed = std::abs(truck.speed);
    const float lookAhead = std::clamp(tuning_.lookAheadMin + tuning_.lookAheadPerSpeed * speed,
                                       tuning_.lookAheadMin, tuning_.lookAheadMax);
    const float at = progress_ + lookAhead;
    const RouteSample target = route_.at(at);
    // The offset is read at the aim point, not at the truck, so swerving begins ahead of the
    // hazard window.
    const engine::Vec3 aim =
        target.position + Route::rightOf(target.headingDegrees) * plannedOffset(at);
    // The truck's forward turned a quarter to the right on the ground plan, matching
    // Route::rightOf: +Z gives +X. A positive x below therefore means steering right.
    const engine::Vec3 right(truck.forward.z, 0.0f, -truck.forward.x);
    const engine::Vec3 to = aim - truck.position;
    const float x = to.x * right.x + to.z * right.z;
    const float z = to.x * truck.forward.x + to.z * truck.forward.z;
    // The floor of 1 m keeps a very near aim point from demanding extreme wheel angles.
    const float reach = std::max(1.0f, std::hypot(x, z));
    // Pure pursuit: the wheel angle whose arc passes through the aim point.
    const float alpha = std::atan2(x, z);
    // With a wheelbase of 4, a reach of 10 and an aim 30 degrees to the right, this is atan(0.4),
    // about 21.8 degrees. A 35 degree maximum then gives a steer of 0.62.
    const float wheel = std::atan(2.0f * truck.wheelbase * std::sin(alpha) / reach) / kRadians;
    return std::clamp(wheel / std::max(1.0f, truck.maxSteerDegrees), -1.0f, 1.0f);
}

void RouteFollower::pedalsFor(const TruckState& truck, DriverCommand& command) const {
    // Aim at what the plan wants a little ahead, so the truck is slowing as a bend comes.
    const float lead = std::max(3.0f, std::abs(truck.speed) * 0.6f);
    // Taking the lower of the two speeds brakes early for a bend but doesn't speed up before
    // leaving it. At 20 m/s the second point is 12 m ahead.
    const float wanted = std::min(plannedSpeed(progress_), plannedSpeed(progress_ + lead));
    const float error = wanted - truck.speed;
    // The constant keeps some gas on when the speed is right. Braking starts only beyond 0.8 m/s
    // too fast, so small errors are left to the gas.
    command.gas = std::clamp(0.15f + error * tuning_.speedGain, 0.0f, 1.0f);
    command.brake = error < -0.8f ? std::clamp(-error * tuning_.speedGain, 0.0f, 1.0f) : 0.0f;
    // With a low gain both could be pressed: a gain of 0.1 at 1 m/s too fast gives gas 0.05 and
    // brake 0.1.
    if (command.brake > 0.0f) command.gas = 0.0f;
    const float takeOff = takeOffSpeed_[sampleAt(progress_)];
    command.boost = takeOff > 0.0f && truck.speed < takeOff;
    // Comes after the gas was cleared, so a truck that is too fast in the air has neither pedal
    // pressed.
    if (!truck.grounded) command.brake = 0.0f;  // braked wheels land badly
}

DriverCommand RouteFollower::drive(const TruckState& truck) {
    DriverCommand command;
    if (arrived_) {
        command.brake = 1.0f;
        command.handbrake = 1.0f;
        return command;
    }
    track(truck.position);
    const float left = route_.length() - progress_;
    // The second test covers a truck that comes to rest just short of the stopping point, where
    // the planned speed is close to zero and might not move it on.
    if (left <= tuning_.stopBefore || (left < 6.0f && std::abs(truck.speed) < 0.3f)) {
        arrived_ = true;
        command.brake = 1.0f;
        command.handbrake = 1.0f;
        return command;
    }
    command.steer = steerFor(truck);
    pedalsFor(truck, command);
    return command;
}

}  // namespace levels
