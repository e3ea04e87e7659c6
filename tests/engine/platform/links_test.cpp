#include "engine/platform/links.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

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

TEST(LinksTest, TheOpenerSeesEachLinkAndTheRecordKeepsIt) {
    Links links;
    std::vector<std::string> seen;
    links.setOpener([&seen](const std::string& a) { seen.push_back(desktopAddressFor(a)); });
    links.open("market://details?id=x.y");
    EXPECT_EQ(seen, std::vector<std::string>{"https://play.google.com/store/apps/details?id=x.y"});
    EXPECT_EQ(links.opened(), std::vector<std::string>{"market://details?id=x.y"});
}

}  // namespace
}  // namespace engine
