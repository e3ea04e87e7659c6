// The cross-promotion scene in the real runner, against a picture server on loopback:
// the first run downloads the main picture into the data folder, the next finds it
// there; the tap asks for the promoted game's store page.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/visual/png_codec.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/loopback_server.h"
#include "tests/support/run_command.h"

namespace {

std::string smallPicture() {
    engine::Texture2D t;
    t.width = t.height = 2;
    t.pixels.assign(16, 200);
    const std::vector<std::uint8_t> png = engine::encodePng(t);
    return std::string(png.begin(), png.end());
}

TEST(CrossPromoRunTest, TheNextRunShowsTheCachedMainPictureAndAsksOnlyForTheMissingOnes) {
    const std::string picture = smallPicture();
    std::atomic<int> requests{0};
    engine::testing::LoopbackServer server([&](httplib::Server& s) {
        s.set_keep_alive_max_count(1);
        s.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            if (req.path == "/moreadicons/com.example.other.png")
                res.set_content(picture, "image/png");
            else
                res.status = 404;
        });
    });
    const engine::testing::TempFolder folder;
    const auto data = folder / "data";
    std::filesystem::create_directories(data);
    const auto script = folder.write(
        "icon.hrs", "crosspromo 1 \"" + server.url("/moreadicons/com.example.other.png") +
                        "\"\n"
                        "realwait 1\n"
                        "expect field Canvas/CrossPromoIcon MiniADdIcon_script.tempaddsprite == "
                        "\"crosspromo/com.example.other.png\"\n"
                        "click Canvas/CrossPromoIcon\n"
                        "print links\n");
    const std::string command = std::string(HR_HAULROAD_EXE) +
                                " --headless --quiet --realtime --platform android --scene "
                                "crosspromo --icon-server '" +
                                server.url("/") + "' --data-dir '" + data.string() +
                                "' --script '" + script.string() + "'";

    const auto first = engine::testing::runCommand(command);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find(": link market://details?id=com.example.other\n"),
              std::string::npos)
        << first.output;
    // The main picture, and the other two (missing) once in each chain.
    EXPECT_EQ(requests.load(), 1 + 2 + 1);
    EXPECT_TRUE(std::filesystem::exists(data / "com.example.other.png"));

    const int before = requests.load();
    const auto second = engine::testing::runCommand(command);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    // Only the two pictures that never arrived are asked for again, once each.
    EXPECT_EQ(requests.load() - before, 1 + 1);
}

}  // namespace
