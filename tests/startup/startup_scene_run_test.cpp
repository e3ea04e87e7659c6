// The real executable on the start-up scene, against a configuration server on
// loopback, with a local copy enciphered for the test under the run's passphrase.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/startup/startup_rig.h"
#include "tests/support/run_command.h"

namespace PelAdSdk::testing {
namespace {

using engine::testing::RunResult;

// The arguments go to a shell as they stand, so a caller must quote paths itself, as quoted()
// does.
RunResult runHaulroad(const std::string& arguments) {
    return engine::testing::runCommand(std::string(HR_HAULROAD_EXE) + " --headless --quiet " +
                                       arguments);
}

// Single quotes keep spaces and shell characters in a path together; the path must not hold a
// single quote itself.
std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

TEST(StartupSceneRun, TheStartUpSceneFetchesTheRemoteCopyFromARealServer) {
    constexpr const char* kRunPassphrase = "LoopbackPass2024";
    ConfigServer server(ConfigServer::serving(document({remoteRecord()})));
    const engine::testing::TempFolder data, assets, resources, files;
    // The server has to be up before this write, because its address goes into the enciphered
    // local record.
    assets.write(std::string(kPackage) + ".xml",
                 EncryptStringSample::StringCipher::Encrypt(document({localRecord(server.url())}),
                                                            kRunPassphrase));
    resources.write(kPackage, document({fallbackRecord()}));
    // The file ends in a newline that Encrypt above was not given, so the run opens the copy only
    // if the line end is left out of the passphrase.
    const auto passphrase = files.write("passphrase", std::string(kRunPassphrase) + "\n");
    ::chmod(passphrase.c_str(), 0600);
    // With --realtime a real second passes while the server answers.
    const auto script = files.write("startup.hrs",
                                    "expect scene == startup\n"
                                    "realwait 1.5\n"
                                    "expect store string BundleIdentifier == \"" +
                                        std::string(kPackage) +
                                        "\"\n"
                                        "expect store string StartAppID == \"ZZStartApp\"\n"
                                        "expect store int EnableDelayForbuttonsOnDialogs == 1\n");
    // The passphrase option is not among the common ones, so that the last run can do without it.
    const std::string common = "--data-dir " + quoted(data.path()) + " --streaming-assets " +
                               quoted(assets.path()) + " --resources " + quoted(resources.path()) +
                               " --network lan --script " + quoted(script);

    for (const char* platform : {"android", "linux"}) {
        SCOPED_TRACE(platform);
        // Both passes share one server and one data folder. Without this reset the second pass
        // would count the request of the first.
        server.requests = 0;
        // Values the first pass stored would otherwise meet the script's expectations even if the
        // second pass fetched nothing.
        std::filesystem::remove(data / "store.sqlite3");
        const RunResult run = runHaulroad(common + " --realtime --platform " + platform +
                                          " --passphrase-file " + quoted(passphrase));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(server.requests, 1);
    }

    // The build's own passphrase cannot open the test's copy: nothing is applied.
    std::filesystem::remove(data / "store.sqlite3");
    // The record with the server's address stays closed in this run, so the count must still be
    // zero afterwards.
    server.requests = 0;
    const RunResult withoutPassphrase = runHaulroad(common + " --realtime");
    EXPECT_EQ(withoutPassphrase.exitCode, 1) << withoutPassphrase.output;
    EXPECT_EQ(server.requests, 0);
}

}  // namespace
}  // namespace PelAdSdk::testing
