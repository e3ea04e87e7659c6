#pragma once
// The start-up behaviour in an engine host, with its own streaming-assets and
// resources folders and a configuration server on loopback. Its scene holds the
// start-up behaviour alone, so the loading panel's exits (offline at once) do not
// cut the loading short; the whole scene is tested with the loading panel.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/serialize/scene_loader.h"
#include "startup/startup_components.h"
#include "startup/string_cipher.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/startup/config_documents.h"
#include "tests/support/loopback_server.h"

namespace PelAdSdk::testing {

inline constexpr const char* kPackage = "com.haulroad.truckdelivery";
inline constexpr const char* kOfflineLine = "PEL SDK::Internet not Available. Dont Expect any ads.";

/// What the configuration server answers at /remote.xml, and how often it was asked.
struct ConfigServer {
    std::function<void(httplib::Response&)> answer;
    std::atomic<int> requests{0};
    engine::testing::LoopbackServer server{[this](httplib::Server& s) {
        // One answer per connection, so stopping never waits out an idle client.
        s.set_keep_alive_max_count(1);
        s.Get("/remote.xml", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            answer(res);
        });
    }};

    explicit ConfigServer(std::function<void(httplib::Response&)> a) : answer(std::move(a)) {}
    std::string url() const { return server.url("/remote.xml"); }

    static std::function<void(httplib::Response&)> serving(std::string body, int status = 200) {
        return [body = std::move(body), status](httplib::Response& res) {
            res.status = status;
            res.set_content(body, "text/xml");
        };
    }
};

/// Distinct values per carrier, so a test can tell which copy was applied.
inline Record localRecord(const std::string& remoteUrl) {
    return with(with(completeRecord(), "xmlURL", remoteUrl), "UnityAdID", "local-unity");
}
inline Record remoteRecord() {
    Record r = with(completeRecord(), "UnityAdID", "remote-unity");
    for (const char* name : {"PackageA", "PackageB", "PackageC", "PackageD", "PackageE"})
        r = with(r, name, name);
    return r;
}
inline Record fallbackRecord() {
    return with(with(completeRecord(), "UnityAdID", "fallback-unity"), "StartApp",
                MorrowAds::decryptID("fallback-start"));
}

struct StartupRig : HolderReset {
    engine::testing::TempFolder assets;
    engine::testing::TempFolder resources;
    std::unique_ptr<engine::EngineHost> host;
    std::uint64_t logMark = 0;

    void SetUp() override {
        HolderReset::SetUp();
        logMark = engine::Log::lastSerial();
    }
    void TearDown() override {
        HolderReset::TearDown();  // before the host goes: the holders may refer into it
        host.reset();
    }

    void makeHost(engine::NetworkReachability network,
                  engine::PlatformKind platform = engine::PlatformKind::Linux) {
        engine::HostOptions options;
        options.contentDir = engine::defaultContentDir();
        options.streamingAssetsDir = assets.path();
        options.resourcesDir = resources.path();
        options.network = network;
        options.platform = platform;
        host = std::make_unique<engine::EngineHost>(options);
        ASSERT_TRUE(host->prepare([](engine::EngineHost&) { registerStartupComponents(); }));
        host->runtime().scenes().setLoader(
            [alone = engine::SceneLoader(std::filesystem::path(HR_TEST_FIXTURES) / "startup"),
             shipped = engine::SceneLoader(options.contentDir)](engine::Runtime& rt,
                                                                engine::Scene& scene) {
                return scene.name() == "startup" ? alone(rt, scene) : shipped(rt, scene);
            });
    }
    std::string passphrase() const { return host->appInfo().cipherPassphrase; }
    void writeLocalCopy(const std::string& plain, const std::string& name = "") {
        assets.write(name.empty() ? std::string(kPackage) + ".xml" : name,
                     EncryptStringSample::StringCipher::Encrypt(plain, passphrase()));
    }
    void writeFallback(const std::string& xml) { resources.write(kPackage, xml); }

    void loadStartup() { ASSERT_TRUE(host->runtime().scenes().loadSceneNow("startup")); }
    /// Runs 20 ms frames until `done` holds or two seconds of real time have passed.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            host->runtime().step(0.02);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    /// Runs until the start-up behaviour has no routine left and no request is pending.
    void settle() {
        runUntil([this] {
            const auto* script = host->runtime().findObjectOfType<GameStartScript>();
            return host->web().pendingCount() == 0 && (!script || script->runningRoutines() == 0);
        });
    }
    bool logged(const std::string& line) const { return engine::Log::containsSince(line, logMark); }
    bool loggedContaining(const std::string& part) const {
        for (const engine::LogLine& l : engine::Log::linesSince(logMark))
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    int linesContaining(const std::string& part) const {
        int n = 0;
        for (const engine::LogLine& l : engine::Log::linesSince(logMark))
            n += l.text.find(part) != std::string::npos;
        return n;
    }
};

inline bool slotsAbsent() {
    for (const auto& slot : MorrowAds::arrpackages)
        if (slot) return false;
    return true;
}

}  // namespace PelAdSdk::testing
