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
    EXPECT_TRUE(links.takeNew().empty());
}

TEST(LinksTest, TheSystemOpenerRefusesWhatItWouldReadAsItsOwnOption) {
    EXPECT_FALSE(openWithSystemOpener("--help"));
    EXPECT_FALSE(openWithSystemOpener(""));
}

TEST(LinksTest, StoreLinksOpenTheWebStoreOnTheDesktopAndOtherLinksAsTheyAre) {
    const std::pair<const char*, const char*> cases[] = {
        {"market://details?id=com.haulroad.truckdelivery",
         "https://play.google.com/store/apps/details?id=com.haulroad.truckdelivery"},
        {"market://details?id=a.b&referrer=promo",
         "https://play.google.com/store/apps/details?id=a.b&referrer=promo"},
        {"market://search?q=pub:Haul+Road", "https://play.google.com/store/search?q=pub:Haul+Road"},
        // Nothing the web store has a page for: handed on untouched.
        {"market://collection/x", "market://collection/x"},
        {"https://haulroad.example/privacy.html", "https://haulroad.example/privacy.html"},
        {"mailto:games@haulroad.example", "mailto:games@haulroad.example"},
        {"", ""},
    };
    for (const auto& [link, opened] : cases) EXPECT_EQ(desktopAddressFor(link), opened) << link;
}

}  // namespace
}  // namespace engine
