/*
 * Runs every truck in the catalogue through the accel, brake and slalom lab profiles and compares
 * its acceleration with that of the truck before it, so the order of the catalogue is itself under
 * test. Each catalogue entry becomes a list of field=value sets, which are applied to the sandbox
 * truck for the drive. A second test gives the loader a path that yields no catalogue and looks
 * for the file name in the error text.
 */
#include <gtest/gtest.h>

#include "tests/vehicle/lab_figures.h"
#include "vehicle/truck_catalogue.h"

namespace lab {
namespace {

/// The sets that make the lab truck the garage's truck `n`, as `truck-lab --truck n` does.
std::vector<std::string> truckSets(const GarageTruck& truck) {
    std::vector<std::string> sets;
    for (const auto& [field, value] : truck.fields) sets.push_back(field + "=" + value.dump());
    return sets;
}

TEST(GarageTrucksTest, EachDearerTruckIsQuickerAndFasterAndEveryOneStopsAndStaysUpright) {
    std::string error;
    const auto catalogue =
        loadTruckCatalogue(std::string(HR_CONTENT_DIR) + "/trucks/trucks.json", error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_EQ(catalogue->size(), 10u);
    // Any real time is below 1e9 s and any speed is above 0, so the first truck passes and the
    // comparison in effect begins with the second.
    double lastZeroTo100 = 1e9;
    double lastTopSpeed = 0.0;
    for (std::size_t n = 0; n < catalogue->size(); ++n) {
        SCOPED_TRACE("truck " + std::to_string(n));
        const auto sets = truckSets((*catalogue)[n]);
        const Summary accel = profile("accel", sets);
        EXPECT_LT(figure(accel, "zero_to_100_s"), lastZeroTo100);
        EXPECT_GT(figure(accel, "top_speed_kmh"), lastTopSpeed);
        lastZeroTo100 = figure(accel, "zero_to_100_s");
        lastTopSpeed = figure(accel, "top_speed_kmh");
        EXPECT_LT(figure(profile("brake", sets), "brake_100_to_0_m"), 60.0);
        EXPECT_LT(figure(profile("slalom", sets), "max_roll_deg"), 15.0) << "stays upright";
    }
}

TEST(GarageTrucksTest, ACatalogueThatIsNotOneSaysWhereItWentWrong) {
    std::string error;
    EXPECT_FALSE(loadTruckCatalogue(std::string(HR_TEST_FIXTURES) + "/nothing.json", error));
    EXPECT_NE(error.find("nothing.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace lab
