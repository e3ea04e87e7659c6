#pragma once
// The game's one entry point to the ad-mediation SDK: the placement
// identifiers of every banner, interstitial and rewarded video, and small
// named operations over the SDK's calls.
//
// All state is class-wide and lives for the whole process. The identifiers are
// copied from AdIDs once, at the first use of any member, and never again, so
// the configuration has to be in place before game code first touches the
// service (the ad start-up waits for it). Calls are fire-and-forget: no result
// is read, identifiers go to the SDK as they are (empty ones too), and an
// exception from the SDK passes to the caller. Main thread only.

#include <string>

#include "sdk/ads/ad_types.h"

class AdService {
public:
    /// The class-wide fields, in declaration order, with their values at first use.
    struct Fields {
        bool bannerInit = false;     ///< the standard banner has been requested
        bool banner2Init = false;    ///< the second banner has been requested
        bool BigbannerInit = false;  ///< the big banner has been requested
        std::string _bannerAdUnitId;
        std::string _bannerAdUnitId2;
        std::string _BigBannerAdUnitId;
        std::string _interstitialOnStartId;  ///< empty; only getAdPosition compares it
        std::string _interstitialOnSelectionId;
        std::string _interstitialOnGpEndId;
        std::string _interstitialOnExit;
        std::string _AdcolonyAppID_Android;
        std::string _AdcolonyBannerID;
        std::string _AdcolonyInterstitialID;
        std::string _AdcolonyRewardedVideoID;
        std::string _LevelSelectionId;
        std::string _ModeSelectionId;
        std::string _SingleVSMultiplayerId;
        std::string _SnapAndroidAppID;
        std::string _interstitialOnPause;  ///< empty; only getAdPosition compares it
        std::string _VideoOnRewardId;
        std::string _NativeAdID;
        std::string _UnityAdID;
        std::string _HeyZappVideoRewardId;  ///< empty; showRewardVideo refuses to show it
        std::string _interstitialOnExtra1;
        std::string _interstitialOnExtra2;
        std::string _interstitialOnExtra3;
        std::string _interstitialOnExtra4;
        std::string _interstitialOnDefault;
        // Location codes of placements.
        std::string _locDefault = "0";  ///< placement not matched
        std::string _locMainMenuScene = "1";
        std::string _locSelectionScene = "2";
        std::string _locGameOver = "3";
        std::string _locGamePause = "4";
        std::string _locGameExit = "5";
        std::string _locExtra1 = "6";
        std::string _locExtra2 = "7";
        std::string _locExtra3 = "8";
        std::string _locExtra4 = "9";
    };

    AdService() = delete;  // a static service: there are no instances

    /// The fields; the first use of any member takes the snapshot of AdIDs.
    static const Fields& fields();

    // ---- banners: each created once per process, then only shown or hidden ----
    /// Creates the standard banner (320 x 50) the first time; later calls do nothing.
    static void initBanner(const std::string& AdUnitID, sdk::ads::BannerPosition position);
    /// Creates the second banner (320 x 50) the first time; later calls do nothing.
    static void initBanner2(const std::string& AdUnitID, sdk::ads::BannerPosition position);
    /// Creates the big banner (300 x 250) of _BigBannerAdUnitId the first time, whatever
    /// AdUnitID says; later calls do nothing.
    static void initBigBanner(const std::string& AdUnitID, sdk::ads::BannerPosition position);
    static void showBanner();
    static void showBanner2();
    static void showBigBanner();
    static void hideBanner();
    static void hideBanner2();
    static void hideBigBanner();
    /// The creation flag stays set: a destroyed banner is not created again.
    static void destroyBanner();
    static void destroyBigBanner();

    // ---- interstitials ----
    static void loadAd(const std::string& AdUnitID);
    /// Shows the interstitial, then requests the next one of the same placement.
    static void showAd(const std::string& AdUnitID);

    // ---- rewarded videos ----
    static void loadRewardedVideo(const std::string& AdUnitID);
    static void ShowRewardedVideo(const std::string& AdUnitID);
    /// As ShowRewardedVideo, except for _HeyZappVideoRewardId, which it does not show.
    static void showRewardVideo(const std::string& AdUnitID);
    static void initializeRewardVideo(const std::string& AdUnitID);
    static void requestRewardVideo(const std::string& AdUnitID);

    // ---- the rest ----
    /// The location code of a placement; an unknown one is logged and gives _locDefault.
    static std::string getAdPosition(const std::string& AdUnitID);
    static void reportApplicationOpen();
    static void setBannerKeywords(const std::string& keywords);
    static void destroyAd(const std::string& adLocation);
    static void showLogs(bool enable);

    /// Forgets the snapshot and the creation flags; the next use takes a new snapshot.
    static void resetForTests();

private:
    static Fields& state();
};
