/*
 * Checks that each claimed screenshot file has its own name, even for presses at the same instant.
 * A claim makes the folder if needed, creates the file and returns its path; on failure it returns
 * nothing and fills in the error text.
 */
#include "engine/render/screenshot_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

/// "haulroad-YYYYMMDD-HHMMSS-mmm.png", or with "-2" / "-3" before ".png".
bool namedToTheMillisecond(const std::string& name) {
    const std::string shape = "haulroad-########-######-###";
    // This check comes first because the loop indexes `name` up to the shape's length and the
    // subtraction below would wrap around on a shorter name.
    if (name.size() < shape.size() + 4 || !name.ends_with(".png")) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // `isdigit` is undefined for negative values, which a plain char can hold.
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (shape[i] == '#' ? !digit : name[i] != shape[i]) return false;
    }
    // What lies between the 28 characters of the shape and ".png": a name of 34 characters leaves
    // 34 - 28 - 4 = 2, such as "-2".
    const std::string rest = name.substr(shape.size(), name.size() - shape.size() - 4);
    return rest.empty() || rest == "-2" || rest == "-3";
}

TEST(ScreenshotFilesTest, PressesInOneMillisecondNeverShareAFile) {
    testing::TempFolder temp;
    const auto folder = temp.path() / "Pictures" / "haulroad";  // made when missing
    // One instant is shared by all three claims, which forces their names to collide.
    const auto when = std::chrono::system_clock::now();
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        std::string error;
        const auto path = claimScreenshotFile(folder, when, error);
        ASSERT_TRUE(path) << error;
        EXPECT_TRUE(std::filesystem::exists(*path));
        EXPECT_EQ(path->parent_path(), folder);
        names.insert(path->filename().string());
    }
    ASSERT_EQ(names.size(), 3u);
    for (const auto& name : names) EXPECT_TRUE(namedToTheMillisecond(name)) << name;
    // A later millisecond gets a name of its own, without a counter.
    std::string error;
    const auto later = claimScreenshotFile(folder, when + std::chrono::milliseconds(1), error);
    ASSERT_TRUE(later);
    EXPECT_FALSE(names.contains(later->filename().string()));
}

TEST(ScreenshotFilesTest, AFolderThatCannotBeMadeIsReported) {
    testing::TempFolder temp;
    // A plain file stands where a parent folder is needed, so creating the folder must fail.
    const auto blocker = temp.write("not-a-folder", "x");
    std::string error;
    EXPECT_FALSE(
        claimScreenshotFile(blocker / "haulroad", std::chrono::system_clock::now(), error));
    EXPECT_NE(error.find("not-a-folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
