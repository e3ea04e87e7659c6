/*
 * Picks per-user folders from the environment: each function tries its XDG variable, then HOME,
 * then a last fallback. Nothing is created here, and the variables are read again on each call.
 */
#include "engine/platform/data_paths.h"

#include <cstdlib>
#include <optional>

namespace engine {

namespace {

/// An XDG variable's folder; a relative one is invalid and must be ignored.
std::optional<std::filesystem::path> xdgDir(const char* variable) {
    const char* value = std::getenv(variable);
    // The null test must come first, as a path cannot be built from a null pointer. Unset, empty
    // and relative values all send the caller on to HOME.
    if (!value || !*value || !std::filesystem::path(value).is_absolute()) return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> homeDir() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::nullopt;
    return std::filesystem::path(home);
}

}  // namespace

std::filesystem::path defaultDataDir() {
    if (auto xdg = xdgDir("XDG_DATA_HOME")) return *xdg / "haulroad";
    if (auto home = homeDir()) return *home / ".local" / "share" / "haulroad";
    return std::filesystem::current_path() / ".haulroad";
}

std::filesystem::path defaultConfigDir() {
    if (auto xdg = xdgDir("XDG_CONFIG_HOME")) return *xdg / "haulroad";
    if (auto home = homeDir()) return *home / ".config" / "haulroad";
    // Reached only without a usable HOME, so this gives the XDG_DATA_HOME folder or the one under
    // the working directory.
    return defaultDataDir();
}

std::filesystem::path defaultPicturesDir(const std::filesystem::path& dataDir) {
    if (auto xdg = xdgDir("XDG_PICTURES_DIR")) return *xdg / "haulroad";
    if (auto home = homeDir()) return *home / "Pictures" / "haulroad";
    return dataDir / "screenshots";
}

}  // namespace engine
