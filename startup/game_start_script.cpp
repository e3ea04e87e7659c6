#include "startup/game_start_script.h"

#include <exception>
#include <utility>

#include "common/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_info.h"
#include "engine/platform/platform_files.h"
#include "engine/platform/store.h"
#include "engine/platform/web.h"
#include "startup/ad_ids.h"
#include "startup/client/network_handler.h"
#include "startup/client/sdk_services.h"
#include "startup/morrow_ads.h"
#include "startup/startup_config_reader.h"
#include "startup/string_cipher.h"

namespace {

/// The settings name the local copy after the package, and the path is built from
/// it: only a package name such as com.example.game may do that, never a text that
/// would lead the read to another folder.
bool isPackageName(std::string_view id) {
    bool segmentStart = true;
    int segments = 0;
    for (const char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
        } else if (segmentStart ? letter : (letter || digit || c == '_')) {
            if (segmentStart) ++segments;
            segmentStart = false;
        } else {
            return false;
        }
    }
    return !segmentStart && segments >= 2;
}

const char* const kLocalCopyLabel = "the local copy";

}  // namespace

void GameStartScript::start() {
    const auto& app = PelAdSdk::requireService<engine::AppInfo>(runtime(), "GameStartScript");
    const auto& files =
        PelAdSdk::requireService<engine::PlatformFiles>(runtime(), "GameStartScript");
    auto& store = PelAdSdk::requireService<engine::Store>(runtime(), "GameStartScript");
    // The first game code of every run: the passphrase of the local copy is a setting
    // of the build (or of the run), and it is needed right below.
    PelAdSdk::AdIDs::initialise(app);

    BundleIdentifier = app.packageIdentifier;
    filePath = files.streamingAssetsPath().string() + "/" + BundleIdentifier + ".xml";
    PrivacyPolicy = app.privacyPolicyUrl;
    MoreApps = app.moreAppsUrl;
    networkobj = std::make_shared<PelAdSdk::NetworkHandler>(this);
    store.setString(StoreKeys::kBundleIdentifier, BundleIdentifier);
    store.setString(StoreKeys::kPrivacyPolicy, PrivacyPolicy);
    store.setString(StoreKeys::kMoreApps, MoreApps);

    if (PelAdSdk::MorrowAds::morrowAdsSdk_initialized) return;
    if (!isPackageName(BundleIdentifier)) {
        engine::Log::error("GameStartScript: the package identifier \"" + BundleIdentifier +
                           "\" is not a package name; no local copy is read");
        return;
    }
    if (app.platform == engine::PlatformKind::Android) {
        startRoutine("userDetailsXmlPath1");
    } else {
        userDetailsXmlPath();
    }
}

void GameStartScript::onDestroy() {
    // The request object is class-wide and outlives this scene; it must not keep a
    // handle into an engine that may go before it does.
    if (networkobj && networkobj->networkDelegate.id() == id()) networkobj->networkDelegate.reset();
}

engine::Routine GameStartScript::userDetailsXmlPath1() {
    auto& web = PelAdSdk::requireService<engine::Web>(runtime(), "userDetailsXmlPath1");
    const std::shared_ptr<engine::WebRequest> request = web.get(filePath, this);
    co_await engine::untilDone(request);
    if (!request->ok()) {
        engine::Log::error("file error." + request->error());
        co_return;
    }
    engine::Log::info("inside else statement");
    std::optional<std::string> plain = decipher(request->text(), filePath);
    if (!plain) co_return;
    engine::Log::info("before parsing");
    apply(std::move(*plain), filePath);
}

void GameStartScript::userDetailsXmlPath() {
    const auto& files =
        PelAdSdk::requireService<engine::PlatformFiles>(runtime(), "userDetailsXmlPath");
    for (const std::filesystem::path& file : files.listFiles(files.streamingAssetsPath())) {
        const std::string name = file.filename().string();
        // "*.*": only names with an extension.
        if (name.find('.') == std::string::npos) continue;
        if (name.find(BundleIdentifier) == std::string::npos) continue;
        startRoutine(LoadFile(file), "LoadFile");
    }
}

engine::Routine GameStartScript::LoadFile(std::filesystem::path xmlFile) {
    if (xmlFile.filename().string().find("meta") != std::string::npos) co_return;
    const std::string path = xmlFile.string();
    engine::Log::info("full name" + path);
    // Read the way the phone reads its package, though only the file's text is used.
    auto& web = PelAdSdk::requireService<engine::Web>(runtime(), "LoadFile");
    co_await engine::untilDone(web.get(path, this));
    const std::optional<std::string> text = engine::PlatformFiles::readText(xmlFile);
    if (!text) {
        engine::Log::error("GameStartScript.LoadFile: cannot read " + path);
        co_return;
    }
    if (std::optional<std::string> plain = decipher(*text, path)) apply(std::move(*plain), path);
}

std::optional<std::string> GameStartScript::decipher(const std::string& enciphered,
                                                     const std::string& where) {
    try {
        return EncryptStringSample::StringCipher::Decrypt(enciphered,
                                                          PelAdSdk::AdIDs::Cipher_Passwords);
    } catch (const std::exception& e) {
        engine::Log::error("GameStartScript: cannot decipher the local copy " + where + ": " +
                           e.what());
        return std::nullopt;
    }
}

void GameStartScript::apply(std::string plain, const std::string& where) {
    try {
        temp_parsingxml(std::move(plain));
    } catch (const PelAdSdk::ConfigError& e) {
        // The reader stops at the fault; what it set before stays, and neither the
        // screen setting nor the hand-over happens.
        engine::Log::error("GameStartScript: " + where + ": " + e.what());
    }
}

void GameStartScript::temp_parsingxml(std::string obj) {
    dataObj = std::move(obj);
    ParseJson();
}

void GameStartScript::ParseJson() {
    xmlObj = PelAdSdk::ConfigDocument::parse(dataObj.value_or(""), PelAdSdk::DoctypeRule::Refuse,
                                             kLocalCopyLabel);
    getIDs();
}

void GameStartScript::getIDs() {
    if (!xmlObj) return;
    PelAdSdk::StartupConfigReader::read(*xmlObj);
    runtime().settings().setScreenSleep(engine::ScreenSleep::NeverSleep);
    const auto& app = PelAdSdk::requireService<engine::AppInfo>(runtime(), "GameStartScript");
    PelAdSdk::MorrowAds::setConfig(runtime(), false, BundleIdentifier, app.appCatalogueName, "1",
                                   networkobj, PelAdSdk::MorrowAds::ScreenOrientation_Landscape);
}

void GameStartScript::NetworkCallFailure(std::string /*errorMsg*/) {
    PelAdSdk::MorrowAds::init(runtime(), std::nullopt);
}

void GameStartScript::NetworkCallSuccess(std::string data) {
    PelAdSdk::MorrowAds::init(runtime(), std::move(data));
}

void GameStartScript::describe(engine::Visitor& v) {
    v.field("filePath", filePath);
    v.routine("userDetailsXmlPath1", [this] { return userDetailsXmlPath1(); });
}

void GameStartScript::resetForTests() {
    BundleIdentifier.clear();
    PrivacyPolicy.clear();
    MoreApps.clear();
    dataObj.reset();
    xmlObj.reset();
    xmlURL.clear();
    networkobj.reset();
}
