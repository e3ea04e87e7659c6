/*
 * Checks that JSON is read into a struct through its describe method, and that a failed read
 * changes nothing. loadAssetText takes text and a callback that hands the visitor to the object,
 * while loadAsset takes a path and the object itself. Both report failure by returning false and
 * filling error, with the source named in front of the problem.
 */
#include "engine/serialize/asset_loader.h"

#include <gtest/gtest.h>

#include "tests/engine/serialize/serial_probe.h"

namespace engine {
namespace {

/// A settings asset in the shape the vehicle settings take: plain values and a group.
struct GroundSettings {
    float friction = 1.0f;
    int layer = 0;
    std::vector<float> curve;
    testing::Tuning tyres;
    // The names given here are the accepted keys: one outside the list, such as "colour", is an
    // error, while a missing one leaves its member alone.
    void describe(Visitor& v) {
        v.field("friction", friction);
        v.field("layer", layer);
        v.field("curve", curve);
        v.field("tyres", tyres);
    }
};

TEST(SerializeAssetTest, ReadsFieldsAndLeavesEverythingAsItWasOnError) {
    GroundSettings mud;
    std::string error;
    ASSERT_TRUE(loadAssetText(R"({"friction": 0.4, "curve": [0, 0.5, 1], "tyres": {"grip": 0.6}})",
                              "mud.json", [&](Visitor& v) { mud.describe(v); }, error))
        << error;
    EXPECT_EQ(mud.friction, 0.4f);
    EXPECT_EQ(mud.layer, 0);  // left out
    EXPECT_EQ(mud.curve, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(mud.tyres.grip, 0.6f);
    EXPECT_EQ(mud.tyres.range, Vec2(0.0f, 1.0f));

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"friction": 2, "curve": [1, "x"]})",
         "mud.json: field 'curve[1]': expected a number, got \"x\""},
        {R"({"friction": 2, "tyres": {"grip": 1, "wear": 3}})",
         "mud.json: field 'tyres.wear': unknown field"},
        {R"({"layer": 1, "colour": 3})", "mud.json: field 'colour': unknown field"},
        {R"([1])", "mud.json: expected an object, got [1]"},
        {R"({"friction": )", "mud.json: parse error at line 1, column 14"},
    };
    for (const Case& c : cases) {
        // In the first two cases friction 2 is valid and comes before the bad value, so a loader
        // that wrote fields as it went would leave 2 in the copy instead of 0.4.
        GroundSettings copy = mud;
        EXPECT_FALSE(loadAssetText(
            c.text, "mud.json", [&](Visitor& v) { copy.describe(v); }, error));
        // rfind from position 0 tests for a prefix, so the parser may add detail after the column.
        // Column 14 is one past the 13 characters of the cut-off text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(copy.friction, mud.friction) << c.text;
        EXPECT_EQ(copy.layer, mud.layer) << c.text;
        EXPECT_EQ(copy.curve, mud.curve) << c.text;
        EXPECT_EQ(copy.tyres.grip, mud.tyres.grip) << c.text;
    }

    EXPECT_FALSE(loadAsset(std::filesystem::path(HR_TEST_FIXTURES) / "serialize" / "nothing.json",
                           mud, error));
    EXPECT_NE(error.find("nothing.json: cannot open the file"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
