/*
 * Paints the simulated network's current ads and answers presses on them. Both callbacks look the
 * network up afresh on each call, so neither keeps a pointer to it, and they share only the canvas
 * size: paint stores it, and the close button's place is worked out from it in both, so the spot
 * pressed matches the spot drawn.
 */
#include "app/ad_placeholders.h"

#include <string>

#include "engine/ui/canvas.h"
#include "sdk/ads/ad_sdk_instance.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/simulated_ad_network.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec4;
using sdk::ads::BannerPosition;

/// Canvas units per density-independent pixel: the canvas's 720 rows stand for the
/// 360 dp of a typical phone held sideways.
constexpr float kUnitsPerDp = 2.0f;
/// The canvas as last painted: a press lands on what was drawn under it.
Vec2 gCanvas{engine::kReferenceCanvasWidth, engine::kReferenceCanvasHeight};

// On a canvas 1280 wide the button spans x 1190 to 1260 and y 20 to 90.
Rect closeButton() {
    return Rect{gCanvas.x - 90.0f, 20.0f, 70.0f, 70.0f};
}

// The cast gives null when another kind of SDK is installed, and both callers then stop.
sdk::ads::SimulatedAdNetwork* network() {
    return dynamic_cast<sdk::ads::SimulatedAdNetwork*>(&sdk::ads::AdSdkInstance::get());
}

Rect bannerRect(BannerPosition position, sdk::ads::MaxAdSize maxSize) {
    const sdk::ads::AdSize dp = sdk::ads::dimensionsOf(maxSize);
    const float w = static_cast<float>(dp.width) * kUnitsPerDp;
    const float h = static_cast<float>(dp.height) * kUnitsPerDp;
    const float width = gCanvas.x, height = gCanvas.y;
    // Centred on both axes first; the cases below change only the axes that differ. A 320 by 50 dp
    // banner is 640 by 100 units, so BottomRight on a 1280 by 720 canvas starts at 640, 620.
    float x = (width - w) * 0.5f, y = (height - h) * 0.5f;
    switch (position) {
        case BannerPosition::TopLeft:
            x = 0, y = 0;
            break;
        case BannerPosition::TopCenter:
            y = 0;
            break;
        case BannerPosition::TopRight:
            x = width - w, y = 0;
            break;
        case BannerPosition::Centered:
            break;
        case BannerPosition::BottomLeft:
            x = 0, y = height - h;
            break;
        case BannerPosition::BottomCenter:
            y = height - h;
            break;
        case BannerPosition::BottomRight:
            x = width - w, y = height - h;
            break;
    }
    return Rect{x, y, w, h};
}

void paint(engine::OverlayCanvas& canvas) {
    gCanvas = canvas.size();
    const float width = gCanvas.x, height = gCanvas.y;
    const auto* ads = network();
    if (!ads) return;
    for (const auto& banner : ads->visibleBanners()) {
        const Rect r = bannerRect(banner.position, banner.maxSize);
        canvas.fillRect(r, Vec4(0.95f, 0.95f, 0.80f, 0.95f));
        canvas.label(r, "AD " + sdk::ads::toString(banner.maxSize) + "  " + banner.adUnitId, 18.0f,
                     Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    }
    // Drawn after the banners, so the full-screen ad covers them; the close button follows its
    // background for the same reason.
    if (const auto& full = ads->fullScreen()) {
        const bool video =
            full->kind == sdk::ads::SimulatedAdNetwork::FullScreenKind::RewardedVideo;
        canvas.fillRect(Rect{0, 0, width, height}, Vec4(0.08f, 0.08f, 0.12f, 0.97f));
        canvas.label(Rect{0, 0, width, height},
                     std::string(video ? "REWARDED VIDEO  " : "INTERSTITIAL  ") + full->adUnitId,
                     40.0f, Vec4(1.0f));
        canvas.fillRect(closeButton(), Vec4(0.85f, 0.85f, 0.85f, 1.0f));
        canvas.label(closeButton(), "X", 40.0f, Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    }
}

bool press(Vec2 at) {
    auto* ads = network();
    // Banners take no press: without a full-screen ad the answer is false.
    if (!ads || !ads->fullScreen()) return false;
    // A full-screen ad takes every press; only its close control does anything.
    if (closeButton().contains(at)) ads->closeFullScreen();
    return true;
}

}  // namespace

engine::ScreenOverlay adPlaceholderOverlay() {
    return engine::ScreenOverlay{&paint, &press};
}
