#pragma once
// Names for the screenshots a player takes: the local time to the millisecond, and
// a counter when two land in the same millisecond, so no picture ever replaces
// another.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Creates `folder` if needed and claims a new, empty file in it named
/// "haulroad-YYYYMMDD-HHMMSS-mmm.png" after `when` (with "-2", "-3" ... added when
/// taken); nullopt with `error` set when the folder or the file cannot be made.
std::optional<std::filesystem::path> claimScreenshotFile(const std::filesystem::path& folder,
                                                         std::chrono::system_clock::time_point when,
                                                         std::string& error);

}  // namespace engine
