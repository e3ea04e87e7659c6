/*
 * After the frame's updates, picks the truck to display and copies its speed, gear and boost
 * reserve into whichever widgets are set. The largest reserve seen is kept between frames as the
 * scale of the gauge.
 */
#include "gameplay/driving_gauges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "vehicle/car_controller.h"

void DrivingGauges::describe(engine::Visitor& v) {
    v.field("car", car);
    v.field("speedText", speedText);
    v.field("gearText", gearText);
    v.field("boostGauge", boostGauge);
}

std::string DrivingGauges::speedLabel(float kmh) {
    // NaN or infinity becomes 0, as casting either to long is undefined; -41.6 shows as 42.
    const float shown = std::isfinite(kmh) ? std::round(std::abs(kmh)) : 0.0f;
    return std::to_string(static_cast<long>(shown)) + " km/h";
}

std::string DrivingGauges::gearLabel(const VHX_CarControllerV3& truck) {
    if (truck.NGear || truck.direction == 0) return "N";
    if (truck.direction < 0) return "R";
    return std::to_string(truck.currentGear + 1);
}

VHX_CarControllerV3* DrivingGauges::findCar() {
    VHX_CarControllerV3* truck = car.get();
    // The garage may swap the truck shown; follow the one that is.
    if (!truck || !truck->gameObject().activeInHierarchy()) {
        truck = runtime().findObjectOfType<VHX_CarControllerV3>();
        car = truck;
        // The full mark was measured on the previous truck, so it starts again with the new one.
        fullBoost_ = 0.0f;
    }
    return truck;
}

void DrivingGauges::lateUpdate() {
    const VHX_CarControllerV3* truck = findCar();
    if (!truck) return;
    if (engine::Text* label = speedText.get()) label->text = speedLabel(truck->speed);
    if (engine::Text* label = gearText.get()) label->text = gearLabel(*truck);
    showBoost(*truck);
}

void DrivingGauges::showBoost(const VHX_CarControllerV3& truck) {
    engine::Image* gauge = boostGauge.get();
    if (!gauge) return;
    if (gauge->gameObject().activeSelf() != truck.useNOS)
        gauge->gameObject().setActive(truck.useNOS);
    fullBoost_ = std::max(fullBoost_, truck.NoS);
    // With 200 as the largest reserve seen, 50 left fills a quarter; the test avoids dividing by
    // zero.
    gauge->setFillAmount(fullBoost_ > 0.0f ? truck.NoS / fullBoost_ : 0.0f);
}
