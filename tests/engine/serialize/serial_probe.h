/*
 * Gives the loading tests two components whose state can be checked after a load. SerialProbe
 * passes its data members to the Visitor under string names, and its Binding and Tuning values
 * describe their own parts in the same way. The awake and start hooks write to members left out of
 * describe, so loaded data is not mixed with what the hooks record. registerSerialTypes adds both
 * components to ComponentTypes.
 */
#pragma once
// Component types the serialize tests load: one with a field of every kind,
// and a plain component for references to bind.

#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_types.h"
#include "engine/core/game_object.h"

namespace engine::testing {

enum class Gear { Reverse = -1, Neutral = 0, Drive = 1 };

struct Binding {
    Ref<GameObject> target;
    std::string method;
    int argument = 0;
    void describe(Visitor& v) {
        v.field("target", target);
        v.field("method", method);
        v.field("argument", argument);
    }
};

struct Tuning {
    float grip = 1.0f;
    Vec2 range{0.0f, 1.0f};
    void describe(Visitor& v) {
        v.field("grip", grip);
        v.field("range", range);
    }
};

class SerialMarker : public Component {
    HR_COMPONENT(SerialMarker)
    int value = 0;
    void describe(Visitor& v) override { v.field("value", value); }
};

class SerialProbe : public Behaviour {
    HR_COMPONENT(SerialProbe)
    bool flag = false;
    // Starting from something other than zero lets a test tell an untouched field from one loaded
    // as zero.
    int count = 7;
    float speed = 1.5f;
    std::string label = "default";
    Vec3 offset{0.0f};
    Vec4 colour{1.0f};
    Quat turn = identityQuat();
    Gear gear = Gear::Neutral;
    Ref<GameObject> target;
    Ref<SerialMarker> marker;
    std::vector<Binding> onClick;
    std::array<float, 3> ratios{1.0f, 2.0f, 3.0f};
    Tuning tuning;

    // What the hooks saw, to show fields are in place before awake.
    int awakeCalls = 0;
    int startCalls = 0;
    float speedAtAwake = 0.0f;
    GameObject* targetAtAwake = nullptr;

    // Copies are taken here because speed can change later. If 4.0 is loaded before this runs,
    // speedAtAwake is 4.0; if the load came afterwards it would hold the default 1.5.
    void awake() override {
        ++awakeCalls;
        speedAtAwake = speed;
        targetAtAwake = target.get();
    }
    void start() override { ++startCalls; }

    void describe(Visitor& v) override {
        v.field("flag", flag);
        v.field("count", count);
        v.field("speed", speed);
        v.field("label", label);
        v.field("offset", offset);
        v.field("colour", colour);
        v.field("turn", turn);
        v.field("gear", gear);
        v.field("target", target);
        v.field("marker", marker);
        v.field("onClick", onClick);
        v.field("ratios", ratios);
        v.field("tuning", tuning);
        // Doubles the live field, so 1.5 becomes 3.0, while speedAtAwake keeps its value.
        v.operation("Boost", [this] { speed *= 2.0f; });
    }
};

inline void registerSerialTypes() {
    ComponentTypes::add<SerialProbe>();
    ComponentTypes::add<SerialMarker>();
}

}  // namespace engine::testing
