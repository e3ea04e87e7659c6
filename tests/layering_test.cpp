// The game sits on the engine's own types: no game folder may see a header of a
// library the engine wraps, directly or through a header of the project it includes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::filesystem::path kSource = HR_SOURCE_DIR;

const char* const kGameFolders[] = {"common", "startup",  "ads",    "vehicle",
                                    "flow",   "gameplay", "levels", "sdk"};

/// Bullet, SDL, OpenGL, curl, SQLite and ImGui headers, as they are included.
bool isWrappedLibraryHeader(std::string_view header) {
    static constexpr std::string_view kPrefixes[] = {"Bullet", "LinearMath/",   "SDL",   "GL/",
                                                     "GLES",   "epoxy/",        "curl/", "sqlite3",
                                                     "imgui",  "backends/imgui"};
    // Bullet's own headers are named bt<Something>.h.
    if (header.size() > 2 && header.starts_with("bt") && std::isupper(header[2])) return true;
    return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                       [header](std::string_view p) { return header.starts_with(p); });
}

/// The headers `file` includes, in order.
std::vector<std::string> includesOf(const std::filesystem::path& file) {
    std::vector<std::string> found;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::string_view rest = line;
        const auto skipSpace = [&rest] {
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
                rest.remove_prefix(1);
        };
        skipSpace();
        if (!rest.starts_with('#')) continue;
        rest.remove_prefix(1);
        skipSpace();
        if (!rest.starts_with("include")) continue;
        rest.remove_prefix(7);
        skipSpace();
        if (rest.empty() || (rest.front() != '<' && rest.front() != '"')) continue;
        const char close = rest.front() == '<' ? '>' : '"';
        const std::size_t end = rest.find(close, 1);
        if (end != std::string_view::npos) found.emplace_back(rest.substr(1, end - 1));
    }
    return found;
}

/// Follows the project's own headers from `file`; records in `reached` the first chain
/// that ends at a wrapped library's header.
void follow(const std::filesystem::path& file, std::vector<std::string>& chain,
            std::set<std::filesystem::path>& seen, std::vector<std::string>& reached) {
    if (!seen.insert(file).second) return;
    for (const std::string& header : includesOf(file)) {
        if (isWrappedLibraryHeader(header)) {
            std::string path;
            for (const std::string& step : chain) path += step + " -> ";
            reached.push_back(path + header);
            continue;
        }
        const std::filesystem::path own = kSource / header;
        if (!std::filesystem::is_regular_file(own)) continue;  // the standard library, json, glm
        chain.push_back(header);
        follow(own, chain, seen, reached);
        chain.pop_back();
    }
}

TEST(LayeringTest, GameFoldersNeverSeeAHeaderOfALibraryTheEngineWraps) {
    std::vector<std::string> reached;
    std::size_t files = 0;
    for (const char* folder : kGameFolders) {
        if (!std::filesystem::is_directory(kSource / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            std::vector<std::string> chain{
                std::filesystem::relative(entry.path(), kSource).string()};
            std::set<std::filesystem::path> seen;
            follow(entry.path(), chain, seen, reached);
        }
    }
    EXPECT_GT(files, 50u) << "the game folders were found";
    for (const std::string& path : reached) ADD_FAILURE() << path;
}

TEST(LayeringTest, TheHeaderPatternsCatchEachWrappedLibrary) {
    for (const char* header :
         {"btBulletDynamicsCommon.h", "SDL.h", "SDL2/SDL.h", "GL/gl.h", "epoxy/gl.h", "curl/curl.h",
          "sqlite3.h", "imgui.h", "backends/imgui_impl_sdl.h", "LinearMath/btVector3.h"}) {
        EXPECT_TRUE(isWrappedLibraryHeader(header)) << header;
    }
    for (const char* header : {"nlohmann/json.hpp", "glm/glm.hpp", "string", "engine/core/log.h"}) {
        EXPECT_FALSE(isWrappedLibraryHeader(header)) << header;
    }
}

}  // namespace
