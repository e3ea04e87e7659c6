#pragma once
// Running a truck-lab profile in a test and reading its summary figures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vehicle/lab/truck_lab.h"

namespace lab {

inline double figure(const Summary& s, const std::string& name) {
    for (const auto& [key, value] : s) {
        if (key == name) return value;
    }
    ADD_FAILURE() << "no figure " << name;
    return std::nan("");
}

/// Runs the profile on the sandbox truck with `sets` applied; fails the test when the
/// run fails or leaves the finite range.
inline Summary profile(const std::string& name, Telemetry& t, std::vector<std::string> sets = {}) {
    TruckLab truck({HR_CONTENT_DIR, std::move(sets)});
    std::string error;
    auto s = runProfile(truck, name, t, error);
    EXPECT_TRUE(s) << error;
    EXPECT_TRUE(t.finite);
    return s ? *s : Summary{};
}

inline Summary profile(const std::string& name, std::vector<std::string> sets = {}) {
    Telemetry t;
    return profile(name, t, std::move(sets));
}

}  // namespace lab
