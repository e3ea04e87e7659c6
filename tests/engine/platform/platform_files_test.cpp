// Whole-file writes that a crash can never leave cut.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/platform_files.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

TEST(ReplaceFileTest, WritesWholeFilesAndLeavesNoTemporaryBehind) {
    testing::TempFolder folder;
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9, 8};
    std::string error;
    ASSERT_TRUE(PlatformFiles::replaceFile(folder / "pic.png", first, error)) << error;
    // This write meets an existing file, and its shorter content would show any bytes left over
    // from the first.
    ASSERT_TRUE(PlatformFiles::replaceFile(folder / "pic.png", second, error)) << error;
    EXPECT_EQ(PlatformFiles::readBytes(folder / "pic.png"), second);
    // Only pic.png may remain; a temporary file left by either write would raise the count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
    // A missing parent folder makes the write fail, and the call must not create that folder.
    EXPECT_FALSE(PlatformFiles::replaceFile(folder / "missing" / "pic.png", first, error));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace engine
