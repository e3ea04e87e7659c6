#include "engine/platform/platform_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

/// A resource name is one plain file name: no folders, no way up and out.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

PlatformFiles::PlatformFiles(std::filesystem::path streamingAssets, std::filesystem::path resources,
                             std::filesystem::path persistentData)
    : streamingAssets_(std::move(streamingAssets)),
      resources_(std::move(resources)),
      persistentData_(std::move(persistentData)) {}

std::optional<std::string> PlatformFiles::loadTextResource(std::string_view name) const {
    if (!isPlainName(name)) return std::nullopt;
    const std::filesystem::path exact = resources_ / std::string(name);
    if (std::filesystem::is_regular_file(exact)) return readText(exact);
    // Resources are looked up without their extension, as on the phone.
    for (const auto& file : listFiles(resources_)) {
        if (file.stem() == name) return readText(file);
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> PlatformFiles::listFiles(
    const std::filesystem::path& folder) const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> PlatformFiles::readText(const std::filesystem::path& file) {
    // A folder opens as a stream that reads nothing: it is no text, not an empty one.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace engine
