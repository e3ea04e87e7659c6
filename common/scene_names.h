#pragma once
// The scenes the game loads by name or by build index.

#include <string_view>

namespace SceneNames {

inline constexpr int kStartupIndex = 0;  ///< the start-up scene comes first in the build
inline constexpr int kMenuIndex = 1;
inline constexpr std::string_view kMenu = "GUI";
inline constexpr std::string_view kGamePlay = "GamePlay";

}  // namespace SceneNames
