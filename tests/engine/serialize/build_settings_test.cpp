/*
 * Checks the reading of build settings, a JSON object whose "scenes" array gives the scene names
 * in build order. loadBuildSettings reads a file and parseBuildSettings reads text under a given
 * name; either returns an empty result on failure and explains it in error.
 */
#include "engine/serialize/build_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(HR_TEST_FIXTURES) / "serialize";

TEST(SerializeBuildSettingsTest, ReadsTheBuildOrderAndKeepsTheOtherKeys) {
    std::string error;
    const auto settings = loadBuildSettings(kFixtures / "build_settings.json", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->scenes, (std::vector<std::string>{"Startup", "GUI", "GamePlay"}));
    // Keys other than "scenes" stay reachable through the document; a dropped key would give the
    // "" default and fail here.
    EXPECT_EQ(settings->document.value("catalogue", ""), "haulroad-main");
}

TEST(SerializeBuildSettingsTest, RejectsBadFilesNamingTheProblem) {
    // The first text is 15 characters long, so its error falls at column 16, just past the end.
    // For a duplicate the index is that of the repeat, 2, not that of the first A.
    struct Case {
        const char* text;
        const char* error;  // after "build: "
    } cases[] = {
        {"{\"scenes\": [\"A\"", "parse error at line 1, column 16"},
        {R"(["A"])", "expected an object, got [\"A\"]"},
        {R"({"catalogue": "x"})", "field 'scenes': missing"},
        {R"({"scenes": []})", "field 'scenes': expected a non-empty array of scene names, got []"},
        {R"({"scenes": "GUI"})",
         "field 'scenes': expected a non-empty array of scene names, got \"GUI\""},
        {R"({"scenes": ["A", 2]})", "field 'scenes[1]': expected a scene name, got 2"},
        {R"({"scenes": ["A", ""]})", "field 'scenes[1]': expected a scene name, got \"\""},
        {R"({"scenes": ["A", "B", "A"]})", "field 'scenes[2]': 'A' is listed twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseBuildSettings(c.text, "build", error)) << c.text;
        EXPECT_EQ(error.rfind(std::string("build: ") + c.error, 0), 0u) << error;
    }

    std::string error;
    EXPECT_FALSE(loadBuildSettings(kFixtures / "no_such_settings.json", error));
    EXPECT_EQ(error, (kFixtures / "no_such_settings.json").string() +
                         ": cannot open the file: no such file");
}

}  // namespace
}  // namespace engine
