#pragma once
// The values an app passes to the ad-mediation SDK with its calls: where a
// banner sits, how big it may grow, and the options of a rewarded-video request.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk::ads {

/// Where a banner is anchored on the screen.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    BottomLeft,
    BottomCenter,
    BottomRight
};

/// The largest banner the app makes room for; the network fills at most this.
enum class MaxAdSize { Width320Height50, Width300Height250 };

struct AdSize {
    int width = 0;   ///< density-independent pixels
    int height = 0;  ///< density-independent pixels
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

AdSize dimensionsOf(MaxAdSize size);
/// "top-left", "bottom-center", ...
std::string_view toString(BannerPosition position);
/// "320x50", "300x250".
std::string toString(MaxAdSize size);

/// The latitude and longitude that stand for "no location known".
inline constexpr double kLocationUnknown = 99999.0;

/// Extra values for one mediated network, passed along with a rewarded-video request.
struct MediationSetting {
    std::string network;
    std::vector<std::pair<std::string, std::string>> values;
};

/// Everything of a rewarded-video request besides its identifier; absent values stay absent.
struct RewardedVideoRequest {
    std::vector<MediationSetting> mediationSettings;
    std::optional<std::string> keywords;
    std::optional<std::string> userDataKeywords;
    double latitude = kLocationUnknown;   ///< degrees, or kLocationUnknown
    double longitude = kLocationUnknown;  ///< degrees, or kLocationUnknown
    std::optional<std::string> customerId;
};

}  // namespace sdk::ads
