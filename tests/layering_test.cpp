// The game sits on the engine's own types: no game folder may see a header of a
// library the engine wraps, directly or through a header of the project it includes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource = HR_SOURCE_DIR;

const char* const kGameFolders[] = {"common", "startup",  "ads", "vehicle",
                                    "flow",   "gameplay", "sdk"};

/// Bullet, SDL, OpenGL, curl, SQLite and ImGui headers, as they are included.
bool isWrappedLibraryHeader(const std::string& header) {
    static const std::regex wrapped(
        R"(^(bt[A-Z].*|Bullet.*|LinearMath/.*|SDL.*|GL/.*|GLES.*/.*|epoxy/.*|curl/.*|sqlite3.*|)"
        R"(imgui.*|backends/imgui.*)$)");
    return std::regex_match(header, wrapped);
}

/// The headers `file` includes, in order.
std::vector<std::string> includesOf(const std::filesystem::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, include)) found.push_back(m[1]);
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
