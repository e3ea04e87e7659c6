#pragma once
// The ways out of the start-up scene that its behaviours share: the offline check
// of every GUI pass and the fail-safe timer of every frame, both leading to the
// next scene of the build order.

namespace engine {
class Behaviour;
class Runtime;
}  // namespace engine

namespace StartupExits {

/// Whether the device reports no network reachability at all.
bool offline(const engine::Runtime& runtime);
/// Asks for the scene after the active one in the build order (at the end of the frame).
void loadNextScene(engine::Runtime& runtime);
/// Offline in the start-up scene: asks for the next scene. The caller's pass goes on.
void leaveWhenOffline(engine::Runtime& runtime);
/// One frame of a fail-safe timer: once `elapsed` is past `limitSeconds` while the
/// start-up scene is active, ends `owner`'s routines and asks for the next scene;
/// otherwise adds the frame's game-time step to `elapsed`.
void failSafeStep(engine::Behaviour& owner, float& elapsed, float limitSeconds);

}  // namespace StartupExits
