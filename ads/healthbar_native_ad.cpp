#include "ads/healthbar_native_ad.h"

#include "engine/core/runtime.h"

void Healthbar_NativeAd::awake() {
    if (circularSilder) circularSilder->setFillAmount(0.0f);
}

void Healthbar_NativeAd::update() {
    if (!circularSilder) return;
    // A ring given no time to fill is full; dividing by it would give infinity, or NaN
    // (an empty ring) in a paused frame.
    if (time <= 0.0f) {
        circularSilder->setFillAmount(1.0f);
        return;
    }
    const float step = runtime().time().deltaTime() / time;
    circularSilder->setFillAmount(circularSilder->fillAmount() + step);
}

void Healthbar_NativeAd::describe(engine::Visitor& v) {
    v.field("circularSilder", circularSilder);
    v.field("time", time);
}
