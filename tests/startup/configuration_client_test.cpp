// The configuration client against a real server on loopback: what each answer
// of the server does to AdIDs, the package slots, the saved game and the flags.

#include <gtest/gtest.h>

#include "engine/platform/memory_store.h"
#include "engine/platform/reachability.h"
#include "startup/client/iuser_in_icentivized_callback.h"
#include "startup/utils_pel_sdk.h"
#include "tests/startup/startup_rig.h"

namespace PelAdSdk::testing {
namespace {

using ClientTest = StartupRig;

// Three copies are on offer, each with its own UnityAdID, so that one value tells which of them
// was applied last. The local copy carries the server's address and thereby leads to the remote
// one.
TEST_F(ClientTest, ServedRemoteCopyIsAppliedAndTheClientInitialised) {
    ConfigServer server(ConfigServer::serving(document({remoteRecord()})));
    makeHost(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    writeLocalCopy(document({localRecord(server.url())}));
    writeFallback(document({fallbackRecord()}));
    loadStartup();
    settle();

    // Exactly one request: a repeated fetch would leave the same values behind and go unnoticed
    // otherwise.
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(AdIDs::UnityAdID, "remote-unity");
    EXPECT_EQ(AdIDs::AdmobBannerID, "ZZAdmobBanner") << "stored unscrambled";
    EXPECT_EQ(AdIDs::AppName, host->appInfo().appCatalogueName);
    EXPECT_EQ(AdIDs::AppBundleID, "1");
    // Collected as optionals, so a slot that was never filled differs from one that is merely
    // empty.
    const std::array<std::optional<std::string>, 5> slots = {
        MorrowAds::getaddsurlpackage(), MorrowAds::getaddsurlpackage2(),
        MorrowAds::getaddsurlpackage3(), MorrowAds::getaddsurlpackage4(),
        MorrowAds::getaddsurlpackage5()};
    EXPECT_EQ(slots, (std::array<std::optional<std::string>, 5>{"PackageA", "PackageB", "PackageC",
                                                                "PackageD", "PackageE"}));
    EXPECT_EQ(host->store().getString("StartAppID"), "ZZStartApp");
    EXPECT_EQ(host->store().getInt("EnableDelayForbuttonsOnDialogs"), 1);
    EXPECT_TRUE(MorrowAds::morrowAdsSdk_initialized);
    EXPECT_TRUE(MorrowAds::isDataRead);
    EXPECT_EQ(MorrowAds::packageName, kPackage);
    EXPECT_FALSE(MorrowAds::HaltEverything);
    EXPECT_FALSE(logged(kOfflineLine));
}

// Every answer but a good document: whether the fallback copy is read, and what
// the flags and values end as. A fallback is there in every case.
TEST_F(ClientTest, EachFailedAnswerFollowsItsPath) {
    // Each row pairs one answer with the state it leaves. `unity` names the copy whose values
    // stand at the end, and an empty `startApp` means that nothing was saved under that key.
    struct Case {
        const char* what;
        std::function<void(httplib::Response&)> answer;  // empty: nothing listens
        const char* unity;  // AdIDs.UnityAdID afterwards: which copy was applied
        bool initialised;
        const char* startApp;  // the saved "StartAppID"
        bool slots;
        const char* logPart;  // a log line that holds this
    };
    // The rows fall into two groups. A failed request, or a page holding the site-info marker,
    // leads to the fallback and an initialised client. Any other text is taken as the answer, so a
    // fault in it leaves the local copy's values and an uninitialised client.
    const Case cases[] = {
        {"404", ConfigServer::serving("gone", 404), "fallback-unity", true, "fallback-start", true,
         ""},
        {"refused", {}, "fallback-unity", true, "fallback-start", true, ""},
        {"site-info", ConfigServer::serving("<html><div id=\"site-info\"/></html>"),
         "fallback-unity", true, "fallback-start", true, ""},
        // A text answer is taken as the document: it fails, and no fallback follows.
        {"empty body", ConfigServer::serving(""), "local-unity", false, "", false,
         "not a well-formed document"},
        {"malformed", ConfigServer::serving("<AdConfig><IDs"), "local-unity", false, "", false,
         "not a well-formed document"},
        {"no AdmobBanner",
         ConfigServer::serving(document({without(remoteRecord(), {"AdmobBanner"})})), "local-unity",
         false, "", false, "lacks the required attribute \"AdmobBanner\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holders outlive the host, so without this a client initialised by one row would
        // still count as initialised in the next. The log mark moves along, so that the count of
        // lines covers the current row alone.
        HolderReset::resetAll();
        logMark = engine::Log::lastSerial();
        std::unique_ptr<ConfigServer> server;
        // Stands for the refused row: a loopback port on which nothing listens. Rows with an
        // answer replace it with the address of their own server.
        std::string url =
            "http://127.0.0.1:" + std::to_string(engine::testing::closedLoopbackPort()) +
            "/remote.xml";
        if (c.answer) {
            server = std::make_unique<ConfigServer>(c.answer);
            url = server->url();
        }
        makeHost(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        writeLocalCopy(document({localRecord(url)}));
        writeFallback(document({fallbackRecord()}));
        loadStartup();
        settle();

        EXPECT_EQ(AdIDs::UnityAdID, c.unity);
        EXPECT_EQ(MorrowAds::morrowAdsSdk_initialized, c.initialised);
        // True in each row, even where the document fails: the flag records that a text was
        // obtained, not that it could be applied.
        EXPECT_TRUE(MorrowAds::isDataRead);
        EXPECT_EQ(host->store().getString("StartAppID"), c.startApp);
        EXPECT_EQ(!slotsAbsent(), c.slots);
        // An empty text marks a row without a log check; searching for it would match all lines.
        if (*c.logPart) {
            EXPECT_EQ(linesContaining(c.logPart), 1) << "logged once";
        }
        // The refused row has no server to ask.
        if (server) {
            EXPECT_EQ(server->requests, 1);
        }
    }
}

// A server and a fallback are both available, so the untouched request count and the absent slots
// come from the missing connection alone.
TEST_F(ClientTest, OfflineAtHandOverMakesNoRequestAndHalts) {
    ConfigServer server(ConfigServer::serving(document({remoteRecord()})));
    makeHost(engine::NetworkReachability::NotReachable, engine::PlatformKind::Android);
    writeLocalCopy(document({localRecord(server.url())}));
    writeFallback(document({fallbackRecord()}));
    loadStartup();
    settle();

    EXPECT_TRUE(logged(kOfflineLine));
    EXPECT_EQ(server.requests, 0);
    EXPECT_TRUE(MorrowAds::HaltEverything);
    EXPECT_FALSE(MorrowAds::morrowAdsSdk_initialized);
    EXPECT_TRUE(slotsAbsent());
    EXPECT_FALSE(MorrowAds::getaddsurlpackage5());
    EXPECT_EQ(AdIDs::UnityAdID, "local-unity") << "the local copy is still applied";
    // These three strings are written on the offline path too, so they do not depend on a fetched
    // document.
    EXPECT_EQ(host->store().getString("BundleIdentifier"), kPackage);
    EXPECT_EQ(host->store().getString("PrivacyPolicy"), host->appInfo().privacyPolicyUrl);
    EXPECT_EQ(host->store().getString("MoreApps"), host->appInfo().moreAppsUrl);
}

TEST_F(ClientTest, ASecondVisitLoadsOnlyWhileTheClientIsUninitialised) {
    ConfigServer server(ConfigServer::serving(document({remoteRecord()})));
    makeHost(engine::NetworkReachability::NotReachable);
    writeLocalCopy(document({localRecord(server.url())}));
    loadStartup();
    settle();
    // Asserted rather than expected, because the later count of 1 proves a new request only if the
    // first visit made none.
    ASSERT_EQ(server.requests, 0);

    // Back online: the next visit reads the local copy again and asks again.
    host->reachability().setOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    loadStartup();
    settle();
    EXPECT_EQ(server.requests, 1);
    ASSERT_TRUE(MorrowAds::morrowAdsSdk_initialized);

    // After success a visit only writes the three store strings again.
    for (const char* key : {"BundleIdentifier", "PrivacyPolicy", "MoreApps"})
        host->store().deleteKey(key);
    // Moves the mark past the loading visits; their lines would otherwise defeat the check that
    // nothing was loaded this time.
    logMark = engine::Log::lastSerial();
    loadStartup();
    settle();
    EXPECT_EQ(server.requests, 1);
    EXPECT_FALSE(loggedContaining("full name")) << "nothing loaded";
    // The keys were deleted just before, so their presence shows that this visit wrote them.
    EXPECT_EQ(host->store().getString("BundleIdentifier"), kPackage);
    EXPECT_TRUE(host->store().hasKey("PrivacyPolicy"));
    EXPECT_TRUE(host->store().hasKey("MoreApps"));
}

// The request stays open on purpose, which allows both checks: frames keep running beside it, and
// leaving the scene ends it.
TEST_F(ClientTest, AServerThatNeverAnswersBlocksNoFrameAndLeavingCancelsIt) {
    engine::testing::SilentServer silent;
    makeHost(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    writeLocalCopy(document({localRecord(silent.url("/remote.xml"))}));
    writeFallback(document({fallbackRecord()}));
    loadStartup();

    const auto began = std::chrono::steady_clock::now();
    // 50 steps of 0.02 make one second of game time. They must take less than a second of real
    // time, which they could not if a frame waited for the server.
    for (int i = 0; i < 50; ++i) host->runtime().step(0.02);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    EXPECT_EQ(host->web().pendingCount(), 1u);

    ASSERT_TRUE(host->runtime().scenes().loadSceneNow("demo"));
    // The cancelled request is looked for only after one more step in the new scene.
    host->runtime().step(0.02);
    EXPECT_EQ(host->web().pendingCount(), 0u);
    EXPECT_FALSE(MorrowAds::morrowAdsSdk_initialized) << "no outcome reaches the client";
    // Cancelling is not treated as a failed request: that would have read the fallback and left
    // "fallback-unity" here.
    EXPECT_EQ(AdIDs::UnityAdID, "local-unity");
}

// The remote copy's address comes from a document; only a web address is fetched,
// anything else counts as a failed request and the fallback is read.
TEST_F(ClientTest, AnAddressThatIsNotOnTheWebIsNotFetched) {
    // The planted file is a complete, valid remote copy. If its address were followed, UnityAdID
    // would end as "remote-unity", so the fallback's value proves that it was not read.
    const engine::testing::TempFolder elsewhere;
    const auto planted = elsewhere.write("remote.xml", document({remoteRecord()}));
    makeHost(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    writeLocalCopy(document({localRecord("file://" + planted.string())}));
    writeFallback(document({fallbackRecord()}));
    loadStartup();
    settle();
    EXPECT_EQ(AdIDs::UnityAdID, "fallback-unity");
    EXPECT_TRUE(MorrowAds::morrowAdsSdk_initialized);
    EXPECT_TRUE(loggedContaining("is not an http:// or https:// address"));
}

// ---- the client's own operations, without a server ---------------------------------

struct ClientOperations : StartupRig {
    // The debug switch comes last, after the base set-up, because the tests below look for lines
    // that are logged while it is on. A test that resets the holders midway has to set it again.
    void SetUp() override {
        StartupRig::SetUp();
        makeHost(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        UtilsPelSdk::isDebugOn = true;
    }
};

TEST_F(ClientOperations, OnlyTheFirstDocumentTextOfAProcessIsAccepted) {
    const engine::Runtime& engine = host->runtime();
    // Passes the text straight to the client, with no request and no start-up scene involved.
    MorrowAds::setDataObj(engine, document({remoteRecord()}));
    ASSERT_EQ(AdIDs::UnityAdID, "remote-unity");
    logMark = engine::Log::lastSerial();
    MorrowAds::setDataObj(engine, document({fallbackRecord()}));
    EXPECT_TRUE(logged("Data Already Set..."));
    EXPECT_EQ(AdIDs::UnityAdID, "remote-unity");
    // The first text itself is kept, not just the values read from it.
    EXPECT_EQ(MorrowAds::dataObj, document({remoteRecord()}));

    // The fallback is refused as well once a text has been accepted.
    MorrowAds::readDataLocally(engine);
    EXPECT_TRUE(logged("Data Already Set"));
}

TEST_F(ClientOperations, AMissingOrBrokenFallbackEndsTheFallbackOnly) {
    const engine::Runtime& engine = host->runtime();
    MorrowAds::packageName = kPackage;
    // No text stands for a failed request and sends init() to the fallback. Without a fallback
    // resource nothing is read, yet the client still ends up initialised.
    MorrowAds::init(engine, std::nullopt);  // no resource at all
    EXPECT_FALSE(MorrowAds::isDataRead);
    EXPECT_TRUE(MorrowAds::morrowAdsSdk_initialized);
    EXPECT_TRUE(logged("Error reading file from network: REading Locally"));

    // The first half leaves the client initialised, so the second needs a clean start, with the
    // switch and the package name set again.
    HolderReset::resetAll();
    UtilsPelSdk::isDebugOn = true;
    MorrowAds::packageName = kPackage;
    // _NativeAdID is read after UnityAdID but before the slots are filled, which is why the
    // fallback's id is in place below while the slots are still absent.
    writeFallback(document({without(fallbackRecord(), {"_NativeAdID"})}));
    MorrowAds::init(engine, std::nullopt);
    EXPECT_TRUE(MorrowAds::morrowAdsSdk_initialized) << "the fault is caught in the fallback";
    EXPECT_EQ(AdIDs::UnityAdID, "fallback-unity") << "values read before the fault stay";
    EXPECT_TRUE(slotsAbsent());
    EXPECT_EQ(linesContaining("lacks the required attribute \"_NativeAdID\""), 1);
}

TEST_F(ClientOperations, RewardedVideoRewardsOnlyAReceiver) {
    struct Receiver : IuserInIcentivizedCallback {
        int rewards = 0;
        void incentivizeUsers() override { ++rewards; }
    } receiver;
    // No receiver is registered at this point; the event has to be harmless and only leave a log
    // line.
    MorrowAds::VideoAdRewardedEvent(10);
    EXPECT_TRUE(logged("CallbackObj is Null..User will not be rewarded."));

    // Registers the address of a local object, so `receiver` has to outlive the event raised next.
    MorrowAds::callbackObj = &receiver;
    MorrowAds::VideoAdRewardedEvent(10);
    // One event gives one reward, whatever amount it carries: the 10 is not multiplied in.
    EXPECT_EQ(receiver.rewards, 1);
    EXPECT_TRUE(logged("The Video was successfully shown. User shall be rewarded."));
}

// These helpers are given the reachability and the store they work on, so the test needs neither a
// host nor the fixture.
TEST(UtilsPelSdkTest, ReachabilityStoreAccessorsAndTheRatingFlag) {
    engine::Reachability reachability;
    const std::pair<engine::NetworkReachability, bool> reach[] = {
        {engine::NetworkReachability::NotReachable, false},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
    };
    for (const auto& [state, connected] : reach) {
        reachability.setOverride(state);
        // Local network and carrier data both count as connected; only NotReachable does not.
        EXPECT_EQ(UtilsPelSdk::isInternetConnected(reachability), connected);
    }

    engine::MemoryStore store;
    // With the key absent the app counts as unrated.
    EXPECT_FALSE(UtilsPelSdk::isRated(store));
    store.setInt("PELAppRatedOrNot", 2);
    EXPECT_FALSE(UtilsPelSdk::isRated(store)) << "only exactly 1 is rated";
    UtilsPelSdk::setRating(store);
    EXPECT_EQ(store.getInt("PELAppRatedOrNot"), 1);
    EXPECT_TRUE(UtilsPelSdk::isRated(store));

    // Booleans are stored as the integers 1 and 0, so they can also be read back with getInt().
    UtilsPelSdk::setBooleanValue(store, "b", true);
    EXPECT_EQ(store.getInt("b"), 1);
    UtilsPelSdk::setBooleanValue(store, "b", false);
    EXPECT_FALSE(UtilsPelSdk::getBooleanValue(store, "b"));
    // Reading a missing key gives an empty text or 0, so the caller cannot tell it from a stored
    // empty text or 0.
    EXPECT_EQ(UtilsPelSdk::getStringValue(store, "absent"), "");
    EXPECT_EQ(UtilsPelSdk::getIntValue(store, "absent"), 0);
    UtilsPelSdk::setAdID(store, "_NativeAdID", "native-1");
    // The identifier is stored under the given name unchanged, without a prefix, so the store can
    // also be read directly.
    EXPECT_EQ(store.getString("_NativeAdID"), "native-1");
    EXPECT_EQ(UtilsPelSdk::getAdID(store, "_NativeAdID"), "native-1");
}

}  // namespace
}  // namespace PelAdSdk::testing
