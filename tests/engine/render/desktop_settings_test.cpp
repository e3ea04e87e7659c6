/*
 * Checks that desktop settings survive a save and a load, and that loading always yields usable
 * values. A missing file gives the defaults and is not created, and fields left out keep their
 * defaults. A file that cannot be accepted is moved aside unchanged under a new name and the
 * defaults are used.
 */
#include "engine/render/desktop_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

// Binary mode keeps line endings as they are, so the result can be compared byte for byte.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopSettingsTest, WhatIsSavedIsReadBack) {
    testing::TempFolder temp;
    // The test does not make the "haulroad" folder, so `save` has to.
    const auto file = temp.path() / "haulroad" / DesktopSettings::kFileName;
    EXPECT_EQ(DesktopSettings::load(file), DesktopSettings{});  // missing: the defaults
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading alone writes nothing";
    DesktopSettings s;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.fullscreen = true;
    s.volume = 0.25f;
    s.controlMode = "mobile";
    s.keyBindings["gas"] = "Up";
    ASSERT_TRUE(s.save(file));
    EXPECT_EQ(DesktopSettings::load(file), s);
    // A file with only some fields keeps the defaults of the others.
    temp.write("partial.json", R"({"volume": 0.5})");
    DesktopSettings partial;
    partial.volume = 0.5f;
    EXPECT_EQ(DesktopSettings::load(temp.path() / "partial.json"), partial);
}

TEST(DesktopSettingsTest, ABadFileIsKeptAsideAndTheDefaultsTakeItsPlace) {
    // These cover broken JSON, a wrong root type, wrong field types, values out of range and
    // unknown names. One bad field is enough to reject the whole file.
    const char* cases[] = {
        "not json at all",
        "[1, 2]",
        R"({"windowWidth": "wide"})",
        R"({"windowWidth": 0})",
        R"({"windowHeight": 100000})",
        R"({"volume": 3})",
        R"({"fullscreen": "yes"})",
        R"({"controlMode": "telepathy"})",
        R"({"keyBindings": {"fly": "Q"}})",
        R"({"keyBindings": {"gas": 5}})",
    };
    Log::setEcho(false);
    for (const char* bad : cases) {
        SCOPED_TRACE(bad);
        // Each case has a folder of its own, so exactly one file set aside is expected every time.
        testing::TempFolder temp;
        const auto file = temp.write(DesktopSettings::kFileName, bad);
        EXPECT_EQ(DesktopSettings::load(file), DesktopSettings{});
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
            if (entry.path().filename().string().starts_with("settings.json.bad-"))
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), bad) << "the old file is kept as it was";
        EXPECT_EQ(DesktopSettings::load(file), DesktopSettings{}) << "the defaults were written";
    }
    Log::setEcho(true);
}

}  // namespace
}  // namespace engine
