#pragma once
// The attributes of an "IDs" record of the advertising configuration: their exact
// names, whether the readers require them, their value forms and where they go.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace PelAdSdk {

/// Whether a reader stops at a record that lacks the attribute.
enum class Need { Required, Optional };

enum class ValueForm {
    Switch,      ///< "1" is on, any other text off
    Identifier,  ///< handed on unchanged
    Scrambled,   ///< unscrambled by the client reader before it is stored
    Seconds,     ///< a decimal number of seconds, as text
};

struct AdAttribute {
    std::string_view name;
    Need need;
    ValueForm form;
    std::optional<std::string>* field;  ///< its `AdIDs` field
    /// The client reader also stores 1 or 0 under this key as it reads the switch.
    std::string_view storeKey = {};
};

/// "UnityAdID", then "ShowNewVersionDialog" to "SnapAndroidAppID": read by both
/// readers in this order, with the same needs.
std::span<const AdAttribute> placementAttributes();
/// The six scrambled network identifiers, read first by the client reader.
std::span<const AdAttribute> scrambledAttributes();

/// Client reader only: on when its text holds a lower-case "t".
inline constexpr std::string_view kBackFillEnabled = "BackFillEnabled";
/// Client reader only: the cross-promotion entries, all required.
inline constexpr std::array<std::string_view, 5> kPackageAttributes = {
    "PackageA", "PackageB", "PackageC", "PackageD", "PackageE"};
/// Required by both readers: the start-up reader's comes first, the client's last.
inline constexpr std::string_view kXmlUrl = "xmlURL";

/// The name of a record element (exact case) and the joint of the package entries.
inline constexpr std::string_view kRecordElement = "IDs";
inline constexpr std::string_view kPackageSeparator = "*";

/// Whether a switch text reads as on.
inline bool switchIsOn(std::string_view value) {
    return value == "1";
}
inline bool backFillIsOn(std::string_view value) {
    return value.find('t') != std::string_view::npos;
}

}  // namespace PelAdSdk
