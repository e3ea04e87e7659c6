#pragma once
// The advertising configuration values, held for the whole process.
//
// Every value is text. A field that no reader has set is absent, which is not the
// same as empty: the loading panel waits for a non-empty `_bannerAdUnitId`, and the
// ad start-up pauses while a switch is absent. The sixteen placement and network
// fields start as the empty text; all others start absent.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
struct AppInfo;
}

namespace PelAdSdk {

class AdIDs {
public:
    using Text = std::optional<std::string>;

    // Network identifiers, stored unscrambled by the client reader.
    static inline Text AdmobBannerID;
    static inline Text AdmobInterID;
    static inline Text LeadboltAppTrackerID;
    static inline Text HeyZapPublisherKey;
    static inline Text GoogleAnalyticsID;
    static inline Text StartAppID;

    // Switches ("1" is on, any other text off) and values read by the start-up scene.
    static inline Text UnityAdID;
    static inline Text ShowNewVersionDialog;
    static inline Text ShowMiniAdIconOnGameStart;
    static inline Text LoadingWaitTimeOnGameStart;  ///< seconds, as text
    static inline Text ForceDownloadNewGameOnCancelButtonClick;
    static inline Text EnableDelayForbuttonsOnDialogs;
    static inline Text EnableDelayForLevelSelectionLoadingPanel;
    static inline Text ShowBigBannerOnGameStart;
    static inline Text ShowBigBannerOnMainMenu;
    static inline Text AdMobAppID;

    // Placements and networks: these sixteen start as the empty text.
    static inline Text _bannerAdUnitId = std::string();
    static inline Text _bannerAdUnit2Id = std::string();
    static inline Text _BigBannerAdUnitId = std::string();
    static inline Text _interstitialOnSelectionId = std::string();
    static inline Text _interstitialOnGpEndId = std::string();
    static inline Text _interstitialOnExit = std::string();
    static inline Text _VideoOnRewardId = std::string();
    static inline Text _NativeAdID = std::string();
    static inline Text _AdcolonyAppID_Android = std::string();
    static inline Text _AdcolonyBannerID = std::string();
    static inline Text _AdcolonyInterstitialID = std::string();
    static inline Text _AdcolonyRewardedVideoID = std::string();
    static inline Text _LevelSelectionId = std::string();
    static inline Text _ModeSelectionId = std::string();
    static inline Text _SingleVSMultiplayerId = std::string();
    static inline Text _SnapAndroidAppID = std::string();

    /// The passphrase of the shipped local copy: a build setting. Never logged or shown.
    static inline std::string Cipher_Passwords;
    static inline Text AppName;      ///< the application name given to the client
    static inline Text AppBundleID;  ///< the version text given to the client

    struct Field {
        std::string_view name;
        Text* value;
    };
    /// Every text field above except the passphrase, in the order declared.
    static std::span<const Field> fields();

    /// Takes the passphrase from the build settings.
    static void initialise(const engine::AppInfo& app);
    /// Every field back to its initial value, the passphrase empty.
    static void resetForTests();
};

}  // namespace PelAdSdk
