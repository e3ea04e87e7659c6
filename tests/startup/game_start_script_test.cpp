// The start-up behaviour on the real start-up scene: reading, deciphering and
// applying the local copy on both loaders, and the hand-over to the client.

#include "startup/game_start_script.h"

#include <gtest/gtest.h>

#include "tests/startup/startup_rig.h"

namespace PelAdSdk::testing {
namespace {

using GameStartScriptTest = StartupRig;

// What each kind of local copy leads to, read the phone's way. Nothing that fails
// may apply anything, keep the screen awake or reach the client.
TEST_F(GameStartScriptTest, EachLocalCopyFollowsItsPathOnThePhone) {
    ConfigServer server(ConfigServer::serving(document({remoteRecord()})));
    const std::string good = document({localRecord(server.url())});
    struct Case {
        const char* what;
        std::function<void(StartupRig&)> place;  // puts the local copy in place
        bool applied;                            // the start-up reader ran to its end
        const char* logPart;                     // a log line holding this
    };
    const Case cases[] = {
        {"missing", [](StartupRig&) {}, false, "file error."},
        {"not Base64", [](StartupRig& r) { r.assets.write(std::string(kPackage) + ".xml", "@@@"); },
         false, "cannot decipher the local copy"},
        {"wrong passphrase",
         [&good](StartupRig& r) {
             r.assets.write(std::string(kPackage) + ".xml",
                            EncryptStringSample::StringCipher::Encrypt(good, "SomeOtherPass123"));
         },
         false, "cannot decipher the local copy"},
        {"malformed", [](StartupRig& r) { r.writeLocalCopy("<AdConfig><IDs"); }, false,
         "not a well-formed document"},
        // Cut right after a first block that ends in nine tabs: without a length or an
        // integrity check this deciphers, to the document's first 23 bytes.
        {"cut after a block that looks padded",
         [](StartupRig& r) {
             r.host->appInfo().cipherPassphrase = "CutOffSample2026";
             r.assets.write(std::string(kPackage) + ".xml",
                            *engine::PlatformFiles::readText(
                                std::string(HR_TEST_FIXTURES) +
                                "/adconfig/local_copy_cut_after_first_block.enc"));
         },
         false, "not a well-formed document"},
        {"doctype", [&good](StartupRig& r) { r.writeLocalCopy("<!DOCTYPE AdConfig>" + good); },
         false, "a document type declaration is not allowed"},
        {"no xmlURL",
         [&server](StartupRig& r) {
             r.writeLocalCopy(document({without(localRecord(server.url()), {"xmlURL"})}));
         },
         false, "lacks the required attribute \"xmlURL\""},
        {"no SnapAndroidAppID",
         [&server](StartupRig& r) {
             r.writeLocalCopy(document({without(localRecord(server.url()), {"SnapAndroidAppID"})}));
         },
         true, "inside else statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HolderReset::resetAll();
        logMark = engine::Log::lastSerial();
        server.requests = 0;
        std::filesystem::remove(assets / (std::string(kPackage) + ".xml"));
        makeHost(engine::NetworkReachability::ReachableViaLocalAreaNetwork,
                 engine::PlatformKind::Android);
        c.place(*this);
        loadStartup();
        settle();

        EXPECT_EQ(linesContaining(c.logPart), 1);
        EXPECT_EQ(host->runtime().settings().screenSleep() == engine::ScreenSleep::NeverSleep,
                  c.applied);
        EXPECT_EQ(server.requests, c.applied ? 1 : 0) << "the hand-over";
        EXPECT_EQ(MorrowAds::packageName.has_value(), c.applied);
        if (c.applied) {
            EXPECT_TRUE(logged("before parsing"));
            EXPECT_EQ(AdIDs::UnityAdID, "remote-unity") << "handed over, and the remote applied";
            EXPECT_TRUE(MorrowAds::morrowAdsSdk_initialized);
        } else {
            EXPECT_TRUE(adIdsUntouched());
            EXPECT_FALSE(MorrowAds::morrowAdsSdk_initialized);
        }
        // Every visit records who the game is, whatever became of the local copy.
        EXPECT_EQ(host->store().getString("BundleIdentifier"), kPackage);
    }
}

TEST_F(GameStartScriptTest, TheDesktopLoaderReadsEveryMatchingFileButEditorSideFiles) {
    makeHost(engine::NetworkReachability::NotReachable, engine::PlatformKind::Linux);
    const std::string pkg = kPackage;
    writeLocalCopy(document({localRecord("https://a.example/r.xml")}), pkg + ".xml");
    writeLocalCopy(document({with(localRecord("https://b.example/r.xml"), "UnityAdID", "second")}),
                   pkg + ".second.xml");
    // Side files and other games' copies would apply other values if they were read.
    assets.write(pkg + ".xml.meta", "fileFormatVersion: 2");
    writeLocalCopy(document({with(localRecord("https://c.example/r.xml"), "UnityAdID", "meta")}),
                   pkg + ".meta.xml");
    writeLocalCopy(document({with(localRecord("https://d.example/r.xml"), "UnityAdID", "other")}),
                   "com.other.game.xml");
    loadStartup();
    settle();

    EXPECT_TRUE(logged("full name" + (assets / (pkg + ".xml")).string()));
    EXPECT_TRUE(logged("full name" + (assets / (pkg + ".second.xml")).string()));
    EXPECT_EQ(linesContaining("full name"), 2);
    EXPECT_EQ(linesContaining("cannot decipher"), 0) << "the side file is never read";
    // Both loads apply and hand over; the one that finishes last decides.
    EXPECT_EQ(linesContaining(kOfflineLine), 2);
    EXPECT_TRUE(AdIDs::UnityAdID == "local-unity" || AdIDs::UnityAdID == "second");
    EXPECT_NE(GameStartScript::xmlURL, "https://c.example/r.xml");
    EXPECT_NE(GameStartScript::xmlURL, "https://d.example/r.xml");
    EXPECT_EQ(host->runtime().settings().screenSleep(), engine::ScreenSleep::NeverSleep);
}

TEST_F(GameStartScriptTest, TheRunsPassphraseDeciphersTheLocalCopy) {
    makeHost(engine::NetworkReachability::NotReachable, engine::PlatformKind::Android);
    host->appInfo().cipherPassphrase = "RunPassphrase42x";
    writeLocalCopy(document({localRecord("https://a.example/r.xml")}));
    loadStartup();
    settle();
    EXPECT_EQ(AdIDs::Cipher_Passwords, "RunPassphrase42x");
    EXPECT_EQ(AdIDs::UnityAdID, "local-unity");
}

}  // namespace
}  // namespace PelAdSdk::testing
