#pragma once
// The small in-level display of the truck's speed, gear and boost reserve. It only
// reads the vehicle controller; the labels and the gauge are scene widgets.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class VHX_CarControllerV3;

class DrivingGauges final : public engine::Behaviour {
    HR_COMPONENT(DrivingGauges)

    /// The truck shown; empty: the first shown vehicle controller of the scene.
    engine::Ref<VHX_CarControllerV3> car;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> gearText;
    /// A filled image; hidden for a truck without boost.
    engine::Ref<engine::Image> boostGauge;

    void lateUpdate() override;
    void describe(engine::Visitor& v) override;

    /// "42 km/h": whole km/h, forwards or backwards alike.
    static std::string speedLabel(float kmh);
    /// "N" in neutral, "R" reversing, else the gear counted from 1.
    static std::string gearLabel(const VHX_CarControllerV3& truck);

private:
    VHX_CarControllerV3* findCar();
    void showBoost(const VHX_CarControllerV3& truck);

    float fullBoost_ = 0.0f;  // the largest reserve seen: the gauge's full mark
};
