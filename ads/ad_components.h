#pragma once
// Makes the game's ad behaviours and the ad SDK's components nameable in scene
// files, and connects the simulated ad network to the engine's clock.

namespace engine {
class Runtime;
}

/// Registers the ad components; calling it again changes nothing.
void registerAdComponents();

/// Installs the simulated ad network on `runtime`'s real-time clock, so placements load
/// in the runner's simulated time as they would in real time. `runtime` must outlive
/// every later ad call.
void installSimulatedAdNetwork(engine::Runtime& runtime);
