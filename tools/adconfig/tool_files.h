#pragma once
// Whole-file reads and writes for the tool. A write goes to a temporary file
// beside the target and is renamed over it, so a failure never leaves half a file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace adconfig {

/// The whole file, or nullopt with `error` naming the file and the reason.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error);
/// Replaces `file` with `bytes`; false with `error` when it could not.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace adconfig
