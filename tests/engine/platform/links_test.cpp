/*
 * Checks that opened addresses reach the opener in order and stay listed until takeNew collects
 * them, and that the system opener refuses an empty address or one that starts with a dash.
 */
#include "engine/platform/links.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LinksTest, EveryLinkIsRecordedAndHandedToTheOpenerOnce) {
    Links links;
    std::vector<std::string> opened;
    links.setOpener([&opened](const std::string& address) { opened.push_back(address); });
    links.open("market://details?id=a.b");
    links.open("https://example.org/");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"market://details?id=a.b", "https://example.org/"}));
    EXPECT_EQ(links.takeNew().size(), 2u);
    // The first takeNew emptied the list.
    EXPECT_TRUE(links.takeNew().empty());
}

TEST(LinksTest, TheSystemOpenerRefusesWhatItWouldReadAsItsOwnOption) {
    EXPECT_FALSE(openWithSystemOpener("--help"));
    EXPECT_FALSE(openWithSystemOpener(""));
}

}  // namespace
}  // namespace engine
