#pragma once
// Where the game keeps the player's data on this machine.

#include <filesystem>

namespace engine {

/// $XDG_DATA_HOME/haulroad, else ~/.local/share/haulroad (the folder need not exist yet).
std::filesystem::path defaultDataDir();

/// $XDG_CONFIG_HOME/haulroad, else ~/.config/haulroad, else the data folder.
std::filesystem::path defaultConfigDir();

/// Where the player's pictures go: $XDG_PICTURES_DIR/haulroad, else
/// ~/Pictures/haulroad, else `dataDir`'s "screenshots".
std::filesystem::path defaultPicturesDir(const std::filesystem::path& dataDir);

}  // namespace engine
