#pragma once
// The tags the game tests on scene objects, and the object names it looks up.

#include <string_view>

namespace Tags {

inline constexpr std::string_view kPlayer = "Player";  ///< the player's truck
inline constexpr std::string_view kStartStunt = "start_stunt";
inline constexpr std::string_view kEndStunt = "End_stunt";
inline constexpr std::string_view kSpikes = "Sspikes";
inline constexpr std::string_view kBoost = "booost";
inline constexpr std::string_view kShadow = "shadow";
inline constexpr std::string_view kDownForce = "DownForce";
inline constexpr std::string_view kUpForce = "UpForce";

}  // namespace Tags

namespace ObjectNames {

/// Its animator delays the buttons of the pause, completion and failure dialogs.
inline constexpr std::string_view kDelayedDialogButtons = "Outer";
inline constexpr std::string_view kFollowCamera = "VHXCamera";
/// The truck's steering helper's two markers, children of the truck.
inline constexpr std::string_view kSteeringDirection = "Steering Direction";
inline constexpr std::string_view kVelocityDirection = "Velocity Direction";

}  // namespace ObjectNames
