#pragma once
// Where the game keeps the player's data on this machine.

#include <filesystem>

namespace engine {

/// $XDG_DATA_HOME/haulroad, else ~/.local/share/haulroad (the folder need not exist yet).
std::filesystem::path defaultDataDir();

}  // namespace engine
