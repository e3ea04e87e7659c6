/*
 * Gives tests a component with one operation for each kind of argument: none, int, float, bool and
 * string. Each appends a line to one shared list, so its order is the call order; the last throws
 * instead and leaves the list as it was.
 */
#pragma once
// A behaviour whose operations write what reached them, as a target for button
// bindings.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine::testing {

class UiProbe : public Behaviour {
    HR_COMPONENT(UiProbe)

    std::vector<std::string> calls;

    void describe(Visitor& v) override {
        v.operation("Ping", [this] { calls.push_back("Ping"); });
        v.operation("Gear", [this](int g) { note("Gear", g); });
        v.operation("Volume", [this](float x) { note("Volume", x); });
        // A stream prints a bool as 1 or 0 by default, which would look like a number.
        v.operation("Mute", [this](bool on) { note("Mute", on ? "true" : "false"); });
        v.operation("Say", [this](const std::string& s) { note("Say", s); });
        v.operation("Jam", [] { throw std::runtime_error("jammed"); });
    }

private:
    template <class T>
    void note(const char* what, const T& value) {
        std::ostringstream out;
        out << what << " " << value;
        calls.push_back(out.str());
    }
};

}  // namespace engine::testing
