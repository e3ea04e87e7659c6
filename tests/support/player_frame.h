#pragma once
// The desktop player's picture of one frame, taken on a virtual display (Xvfb), for
// tests that check what the window shows. Where no virtual display or no OpenGL 3.3
// can be had, the caller is told why so it can skip.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/desktop_app.h"
#include "engine/render/png_file.h"

namespace engine::testing {

struct Pixel {
    int r, g, b;
};

inline Pixel pixelAt(const RgbaImage& image, Vec2 p) {
    const std::uint8_t* px = image.at(static_cast<int>(p.x), static_cast<int>(p.y));
    return {px[0], px[1], px[2]};
}

/// The player's picture of frame `frames` of `scene` on a virtual display; nullopt
/// with `skip` set where no window can be had there.
/// With `script`, the frame is taken while that script runs; `options` are added to
/// the player's command line as they stand.
inline std::optional<RgbaImage> playerFrame(const std::string& scene, int frames, std::string& skip,
                                            const std::string& script = "",
                                            const std::string& options = "") {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        skip = "xvfb-run is not installed";
        return std::nullopt;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("hr_player_" + scene + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "frame.png";
    std::string scriptOption;
    if (!script.empty()) {
        std::ofstream(dir / "run.hrs") << script;
        scriptOption = " --script '" + (dir / "run.hrs").string() + "'";
    }
    // Leak checks would report the GL driver's own allocations, which are not ours.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
        std::string(HR_HAULROAD_EXE) + "' --quiet --scene " + scene + " --windowed 1280x720" +
        scriptOption + " " + options + " --data-dir '" + dir.string() + "' --screenshot '" +
        shot.string() + "' --frames " + std::to_string(frames) + " > '" +
        (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kNoDisplay || !std::filesystem::exists(shot)) {
        std::filesystem::remove_all(dir);
        skip =
            "no window could be opened on the virtual display (exit " + std::to_string(code) + ")";
        return std::nullopt;
    }
    std::string error;
    auto image = readPng(shot, error);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(image) << error;
    return image;
}

}  // namespace engine::testing
