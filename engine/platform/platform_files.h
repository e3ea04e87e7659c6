#pragma once
// The folders the game reads from and writes to: the streaming assets shipped
// with the game, the packaged text resources and the player's persistent data.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlatformFiles {
public:
    PlatformFiles(std::filesystem::path streamingAssets, std::filesystem::path resources,
                  std::filesystem::path persistentData);

    const std::filesystem::path& streamingAssetsPath() const { return streamingAssets_; }
    const std::filesystem::path& resourcesPath() const { return resources_; }
    const std::filesystem::path& persistentDataPath() const { return persistentData_; }

    /// The text resource `name` (a file in the resources folder, any extension), or
    /// nullopt when there is none. Names never reach outside the folder.
    std::optional<std::string> loadTextResource(std::string_view name) const;
    /// Full paths of the regular files in `folder`, sorted; empty when it cannot be read.
    std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder) const;
    /// A whole file as text, or nullopt when it cannot be read.
    static std::optional<std::string> readText(const std::filesystem::path& file);
    /// A whole file as bytes, or nullopt when it cannot be read.
    static std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file);
    /// Writes `bytes` to a temporary file beside `file`, then renames it over `file`: a
    /// crash or a full disk leaves the old file or none, never a cut one. False with
    /// `error` set when it could not be written (the temporary file is removed).
    static bool replaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                            std::string& error);

private:
    std::filesystem::path streamingAssets_;
    std::filesystem::path resources_;
    std::filesystem::path persistentData_;
};

}  // namespace engine
