// The configuration this build ships: the enciphered local copy in the streaming
// assets and the fallback resource, both named after the package identifier.

#include <gtest/gtest.h>

#include "engine/platform/app_info.h"
#include "engine/platform/memory_store.h"
#include "engine/platform/platform_files.h"
#include "engine/serialize/build_settings.h"
#include "startup/client_config_reader.h"
#include "startup/startup_config_reader.h"
#include "startup/string_cipher.h"
#include "tests/startup/config_documents.h"

namespace PelAdSdk {
namespace {

struct ShippedConfigurationTest : testing::HolderReset {
    engine::AppInfo app;
    const std::filesystem::path localCopy = HR_SHIPPED_LOCAL_COPY;
    const std::filesystem::path fallbackCopy = HR_SHIPPED_FALLBACK_COPY;
    // Members are initialised in declaration order, so both paths must stay declared above this
    // one, which takes their parent folders.
    engine::PlatformFiles files{localCopy.parent_path(), fallbackCopy.parent_path(), {}};

    // The order matters: the settings give the app details, and AdIDs is initialised from those
    // last. Each assertion stops the set-up before an empty result is dereferenced.
    void SetUp() override {
        HolderReset::SetUp();
        std::string error;
        const auto settings = engine::loadBuildSettings(
            std::filesystem::path(HR_CONTENT_DIR) / "build_settings.json", error);
        ASSERT_TRUE(settings) << error;
        auto info = engine::AppInfo::fromBuildSettings(settings->document, error);
        ASSERT_TRUE(info) << error;
        app = *info;
        AdIDs::initialise(app);
    }
};

TEST_F(ShippedConfigurationTest, TheLocalCopyDeciphersWithTheBuildsPassphraseAndReadsInFull) {
    // Asserted first, as deciphering with an empty passphrase would fail in a less telling way.
    ASSERT_FALSE(AdIDs::Cipher_Passwords.empty());
    EXPECT_EQ(localCopy.filename(), app.packageIdentifier + ".xml");
    const auto enciphered = engine::PlatformFiles::readText(localCopy);
    ASSERT_TRUE(enciphered);

    const std::string plain =
        EncryptStringSample::StringCipher::Decrypt(*enciphered, AdIDs::Cipher_Passwords);
    // The local copy must parse under the rule that refuses a document type declaration, unlike
    // the fallback below. A missing required attribute throws here and fails the test.
    StartupConfigReader::read(ConfigDocument::parse(plain, DoctypeRule::Refuse, "local copy"));
    EXPECT_TRUE(GameStartScript::xmlURL.starts_with("https://"));
    EXPECT_FALSE(AdIDs::_bannerAdUnitId->empty()) << "releases the loading panel";
    EXPECT_TRUE(AdIDs::ShowMiniAdIconOnGameStart) << "the ad start-up needs its switches";
}

TEST_F(ShippedConfigurationTest, TheFallbackResourceReadsInFull) {
    // Looked up by the bare identifier, whereas the local copy's file name adds ".xml".
    const auto text = files.loadTextResource(app.packageIdentifier);
    ASSERT_TRUE(text) << "a resource named exactly after the package identifier";
    engine::MemoryStore store;
    ClientConfigReader::read(
        ConfigDocument::parse(*text, DoctypeRule::IgnoreDefinitions, "fallback copy"), store);
    // Index 4 is the fifth package slot; only its presence is checked, not its content.
    EXPECT_TRUE(MorrowAds::arrpackages[4]);
    EXPECT_FALSE(store.getString("StartAppID").empty());
}

}  // namespace
}  // namespace PelAdSdk
