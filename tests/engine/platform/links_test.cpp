// Links leave the game as one argument to the system's opener, never through a shell.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/links.h"
#include "engine/platform/platform_files.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

TEST(LinksTest, TheRecordingFormKeepsEveryAddressInOrder) {
    RecordingLinks links;
    links.open("market://details?id=a.b");
    links.open("");
    EXPECT_EQ(links.opened(), (std::vector<std::string>{"market://details?id=a.b", ""}));
}

TEST(LinksTest, AddressesAnOpenerWouldMisreadAreRefused) {
    struct Case {
        const char* address;
        bool refused;
    };
    const Case cases[] = {
        {"market://details?id=pkg.name", false},
        {"https://example.com/a b;c$(d)", false},
        {"", true},
        {"--help", true},
        {"https://example.com/\nsecond", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!SystemLinks::refusal(c.address).empty(), c.refused) << c.address;
}

TEST(LinksTest, TheOpenerGetsTheAddressAsOneUntouchedArgument) {
    testing::TempFolder folder;
    const auto seen = folder / "seen.txt";
    const auto opener = folder.write(
        "opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + seen.string() +
                         ".part'\nmv '" + seen.string() + ".part' '" + seen.string() + "'\n");
    ::chmod(opener.c_str(), 0700);
    const std::string address = "https://example.com/a b;touch x$(id)'\"";
    {
        SystemLinks links(opener.string());
        links.open(address);
        // The opener runs on its own; wait (bounded) until it has written what it got.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!std::filesystem::exists(seen) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(PlatformFiles::readText(seen).value_or("(nothing)"), "1|" + address);
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
}

TEST(ReplaceFileTest, WritesWholeFilesAndLeavesNoTemporaryBehind) {
    testing::TempFolder folder;
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9, 8};
    std::string error;
    ASSERT_TRUE(PlatformFiles::replaceFile(folder / "pic.png", first, error)) << error;
    ASSERT_TRUE(PlatformFiles::replaceFile(folder / "pic.png", second, error)) << error;
    EXPECT_EQ(PlatformFiles::readBytes(folder / "pic.png"), second);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_FALSE(PlatformFiles::replaceFile(folder / "missing" / "pic.png", first, error));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace engine
