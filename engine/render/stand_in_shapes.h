#pragma once
// Plain looks for things that have a physical shape but nothing to show it: the
// sandbox's ground and ramps are bare colliders, its truck a box collider on
// ray-cast wheels. The renderer draws these in flat colours so a scene built for
// physics alone can still be driven on screen.

#include "engine/core/math.h"

namespace engine {

class Collider;
class ShapeRenderer;
class WheelCollider;

/// Turns `collider`'s shape into `out` in `color`, in the collider's object space.
/// Terrain is a heightfield whose samples take the colour of their heaviest splat
/// layer. Returns false for shapes it cannot show (a terrain whose data is broken).
bool colliderLook(const Collider& collider, Vec4 color, ShapeRenderer& out);

/// Colours of a terrain's splat layers, by layer index: grass, earth, rock, sand, then
/// round again.
Vec4 terrainLayerColor(int layer);

/// A tyre of the wheel's radius, upright along Y (the caller turns it onto the axle),
/// and a spoke across it so the spin shows.
void wheelLook(const WheelCollider& wheel, ShapeRenderer& tyre, ShapeRenderer& spoke);

/// The wheel's rim: a pale disc inside the tyre, standing a little proud of its
/// sides, so the wheel reads round from any angle. Shaped as the tyre is, upright.
void rimLook(const WheelCollider& wheel, ShapeRenderer& rim);

/// Turns a wheel's pose (WheelCollider::getWorldPose) into the rotation its upright
/// tyre is drawn with: the axle runs along the wheel's right.
Quat tyreRotation(Quat wheelRotation);

}  // namespace engine
