#include "engine/platform/data_paths.h"

#include <cstdlib>

namespace engine {

std::filesystem::path defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "haulroad";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "haulroad";
    }
    return std::filesystem::current_path() / ".haulroad";
}

}  // namespace engine
