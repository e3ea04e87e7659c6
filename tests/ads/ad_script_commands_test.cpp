// What scripts see of the simulated ad network: each look takes the calls made since
// the previous one, and expect-ads fails on any difference, also on extra calls.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ads/ad_script_commands.h"
#include "ads/ad_service.h"
#include "engine/headless/engine_host.h"
#include "engine/headless/script_runner.h"
#include "tests/ads/ad_rig.h"

namespace {

using ads::testing::AdRig;
using engine::ScriptRunner;

// The rig is declared before the host, so the simulated network exists before the host is built
// and outlives it. Rig, host and `out` last for one whole test.
struct AdScriptCommandsTest : ::testing::Test {
    AdRig rig;
    engine::EngineHost host{engine::HostOptions{}};
    std::ostringstream out;

    AdScriptCommandsTest() { registerAdScriptCommands(host.scriptExtensions()); }
    // Each run gets a new runner on the same host and the same `out`: text adds up over runs,
    // while script lines count from 1 again, hence the "t:1" of a later script.
    int run(const std::string& script) {
        ScriptRunner runner(host.runtime(), host.store(), out, 0.02,
                            ScriptRunner::FrameClock::Simulated, &host.scriptExtensions());
        return runner.run(script, "t");
    }
};

TEST_F(AdScriptCommandsTest, EachLookTakesTheCallsSinceThePreviousOne) {
    AdRig::applyConfiguration();
    AdService::showBanner();
    // The bare second expect-ads passes because the first one has taken the show, leaving nothing
    // to report.
    EXPECT_EQ(run("expect-ads \"showBanner(\\\"ban\\\", true)\"\nexpect-ads"), ScriptRunner::Passed)
        << out.str();
    AdService::hideBanner();
    EXPECT_EQ(run("print ads\nprint ads"), ScriptRunner::Passed);
    // The whole output is compared: the show was taken by the earlier run, and the second print
    // finds nothing to write.
    EXPECT_EQ(out.str(), "t:1: ad showBanner(\"ban\", false)\n");
}

TEST_F(AdScriptCommandsTest, ExpectAdsFailsOnMissingExtraOrReorderedCalls) {
    AdRig::applyConfiguration();
    struct Case {
        const char* what;
        const char* expected;
    };
    const Case cases[] = {
        {"a call missing",
         "\"showBanner(\\\"ban\\\", true)\" \"showBanner(\\\"big\\\", true)\" "
         "\"showBanner(\\\"ban2\\\", true)\""},
        {"another call", "\"showBanner(\\\"ban\\\", true)\" \"showBanner(\\\"ban\\\", false)\""},
        {"a call too many", "\"showBanner(\\\"ban\\\", true)\""},
        {"none expected", ""},
        {"the wrong order", "\"showBanner(\\\"big\\\", true)\" \"showBanner(\\\"ban\\\", true)\""},
    };
    for (const Case& c : cases) {
        // The failing look of the case before has taken its calls too, so each case makes both
        // again.
        AdService::showBanner();
        AdService::showBigBanner();
        // Cleared so the message of an earlier case cannot satisfy the search below.
        out.str("");
        EXPECT_EQ(run(std::string("expect-ads ") + c.expected), ScriptRunner::ExpectFailed)
            << c.what;
        EXPECT_NE(out.str().find("got showBanner(\"ban\", true), showBanner(\"big\", true)"),
                  std::string::npos)
            << c.what << ": " << out.str();
    }
}

}  // namespace
