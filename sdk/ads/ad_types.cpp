/*
 * Turns the size and position enums into dimensions and text, with a fallback after each switch
 * for a value outside the enum.
 */
#include "sdk/ads/ad_types.h"

namespace sdk::ads {

AdSize dimensionsOf(MaxAdSize size) {
    switch (size) {
        case MaxAdSize::Width320Height50:
            return {320, 50};
        case MaxAdSize::Width300Height250:
            return {300, 250};
    }
    // Reached only by a number cast to the enum, which then counts as the smaller size.
    return {320, 50};
}

std::string_view toString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "top-left";
        case BannerPosition::TopCenter:
            return "top-center";
        case BannerPosition::TopRight:
            return "top-right";
        case BannerPosition::Centered:
            return "centered";
        case BannerPosition::BottomLeft:
            return "bottom-left";
        case BannerPosition::BottomCenter:
            return "bottom-center";
        case BannerPosition::BottomRight:
            return "bottom-right";
    }
    return "top-left";
}

// Goes through dimensionsOf, so the text follows the table above: Width300Height250 gives {300,
// 250} and then "300x250".
std::string toString(MaxAdSize size) {
    const AdSize d = dimensionsOf(size);
    return std::to_string(d.width) + "x" + std::to_string(d.height);
}

}  // namespace sdk::ads
