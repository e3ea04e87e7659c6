/*
 * Checks readField and writeField, which reach a component's member on a live object by a text
 * path such as SerialProbe.onClick[0].method, with values as JSON in the shapes scene files use.
 * The fixture loads the Depot scene anew for each test and keeps pointers to its root object and
 * probe. The tests read known values, write values and read them back, then confirm that refused
 * writes leave the probe as it was.
 */
#include "engine/serialize/field_access.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serialize/json_field_writer.h"
#include "engine/serialize/scene_loader.h"
#include "tests/engine/serialize/serial_probe.h"

namespace engine {
namespace {

using nlohmann::json;
using testing::SerialMarker;
using testing::SerialProbe;

// depot and probe point into the scene loaded in rt, so they hold as long as that scene stays
// loaded.
struct SerializeFieldAccessTest : ::testing::Test {
    Runtime rt;
    GameObject* depot = nullptr;
    SerialProbe* probe = nullptr;

    void SetUp() override {
        // Types are registered before the load, because the scene file names its components by
        // type.
        testing::registerSerialTypes();
        rt.scenes().setLoader(SceneLoader(std::filesystem::path(HR_TEST_FIXTURES) / "serialize"));
        ASSERT_TRUE(rt.scenes().loadSceneNow("Depot"));
        depot = rt.find("Depot");
        ASSERT_NE(depot, nullptr);
        probe = depot->getComponent<SerialProbe>();
    }
    // Writes out what describe visits, giving one value that can be compared before and after a
    // batch of writes.
    json probeFields() {
        return JsonFieldWriter::writeObject([this](Visitor& v) { probe->describe(v); });
    }
};

TEST_F(SerializeFieldAccessTest, ReadsFieldsInSceneFileShapes) {
    struct Case {
        const char* field;
        json expected;
    } cases[] = {
        {"SerialProbe.speed", 2.5},
        {"SerialProbe.count", 4},
        {"SerialProbe.gear", -1},
        {"SerialProbe.offset", {0, 1, 0}},
        {"SerialProbe.target", "Depot/Gate/Barrier"},
        {"SerialProbe.marker", "Depot/Gate"},  // a component reads as its object's path
        {"SerialProbe.onClick[0].method", "SerialMarker.Open"},
        {"SerialProbe.onClick[1].target", nullptr},
        {"SerialProbe.tuning", {{"grip", 0.8}, {"range", {0, 1}}}},
        {"SerialProbe.ratios[0]", 3.5},
        {"SerialProbe.enabled", true},
        {"Transform.localPosition", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto value = readField(*depot, c.field, error);
        ASSERT_TRUE(value) << c.field << ": " << error;
        EXPECT_EQ(*value, c.expected) << c.field;
    }
    std::string error;
    const auto rotation = readField(*depot, "Transform.localRotation", error);
    // The quaternion reads as three Euler degrees, not four components; the size is checked first
    // because element 1, the Y angle, is taken next. The tolerance covers the conversion from the
    // quaternion.
    ASSERT_TRUE(rotation && rotation->is_array() && rotation->size() == 3) << error;
    EXPECT_NEAR((*rotation)[1].get<double>(), 90.0, 1e-3);
}

TEST_F(SerializeFieldAccessTest, WrittenValuesReadBackAndTakeEffect) {
    GameObject& gate = *rt.scenes().activeScene()->findByPath("Depot/Gate");
    // Order matters: onClick[1].target needs the two-element list from the scene, and the case
    // after it replaces that list with a single element. The checks after the loop rely on the
    // state these writes add up to.
    struct Case {
        const char* field;
        json value;
    } cases[] = {
        {"SerialProbe.speed", 0.1},  // reads back as written, not as 0.10000000149
        {"SerialProbe.label", "quarry"},
        {"SerialProbe.colour", {0.25, 0.5, 0.75, 1}},
        {"SerialProbe.target", "Depot/Gate"},
        {"SerialProbe.marker", nullptr},
        {"SerialProbe.onClick[0].method", "SerialMarker.Close"},
        {"SerialProbe.onClick[1].target", "Depot"},
        {"SerialProbe.onClick", {{{"target", "Depot"}, {"method", "A.B"}, {"argument", 3}}}},
        {"SerialProbe.tuning.range", {2, 4}},
        {"SerialProbe.ratios", {1, 1, 1}},
        {"SerialProbe.gear", 1},
        {"SerialProbe.enabled", false},
        {"Transform.localScale", {2, 2, 2}},
        {"SerialMarker.value", 12},
    };
    for (const Case& c : cases) {
        // Depot has no SerialMarker, so that case goes to the Gate.
        GameObject& target = std::string_view(c.field).starts_with("SerialMarker") ? gate : *depot;
        std::string error;
        ASSERT_TRUE(writeField(target, c.field, c.value, error)) << c.field << ": " << error;
        const auto back = readField(target, c.field, error);
        ASSERT_TRUE(back) << error;
        // JSON numbers compare by value across integer and float, so {2, 2, 2} equals the floats
        // read back.
        EXPECT_EQ(*back, c.value) << c.field;
    }
    // Reading back shows just the JSON side, so the members themselves are checked here.
    EXPECT_EQ(probe->target.get(), &gate);
    EXPECT_FALSE(probe->marker);
    ASSERT_EQ(probe->onClick.size(), 1u);
    EXPECT_EQ(probe->onClick[0].target.get(), depot);

    // A list is replaced, not patched: keys left out of an element take their defaults.
    std::string error;
    ASSERT_TRUE(
        writeField(*depot, "SerialProbe.onClick", json::parse(R"([{"method": "C.D"}])"), error));
    ASSERT_EQ(probe->onClick.size(), 1u);
    EXPECT_EQ(probe->onClick[0].method, "C.D");
    EXPECT_EQ(probe->onClick[0].argument, 0);
    EXPECT_FALSE(probe->onClick[0].target);
    EXPECT_EQ(probe->gear, testing::Gear::Drive);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(depot->transform().localScale(), Vec3(2.0f));
    EXPECT_EQ(gate.getComponent<SerialMarker>()->value, 12);
}

TEST_F(SerializeFieldAccessTest, BadNamesAndValuesFailAndChangeNothing) {
    struct Case {
        const char* field;
        json value;
        const char* error;
    } cases[] = {
        // names: reading fails the same way
        {"SerialProbe", 1, "'SerialProbe' is not a field name"},
        {"SerialProbe.onClick[x].method", 1, "'SerialProbe.onClick[x].method' is not a field name"},
        {"Wheel.speed", 1, "'Depot' has no Wheel"},
        {"SerialProbe.sped", 1, "SerialProbe has no field 'sped'"},
        {"SerialProbe.speed.x", 1, "SerialProbe.speed has no field 'x'"},
        {"SerialProbe.tuning.slip", 1, "SerialProbe.tuning has no field 'slip'"},
        {"SerialProbe.onClick.method", 1, "SerialProbe.onClick is a list; give an index"},
        {"SerialProbe.onClick[2].method", 1, "SerialProbe.onClick has 2 elements, no [2]"},
        {"SerialProbe.onClick[0].nope", 1, "SerialProbe.onClick[0] has no field 'nope'"},
        // values
        {"SerialProbe.count", "many",
         "field 'SerialProbe.count': expected an integer, got \"many\""},
        {"SerialProbe.enabled", 0, "field 'SerialProbe.enabled': expected true or false"},
        {"SerialProbe.target", "Depot/Nope",
         "field 'SerialProbe.target': no object at path 'Depot/Nope'"},
        {"SerialProbe.marker", "Depot", "field 'SerialProbe.marker': 'Depot' has no SerialMarker"},
        {"SerialProbe.onClick",
         {{{"method", "A.B"}}, 5},
         "field 'SerialProbe.onClick[1]': expected an object, got 5"},
        {"SerialProbe.tuning",
         {{"grip", 3}, {"slip", 1}},
         "field 'SerialProbe.tuning.slip': unknown field"},
    };
    // One snapshot spans the whole loop, so a partial write shows at the end. In the onClick case
    // element 0 is valid before the 5 fails, and in the tuning case a valid grip of 3 comes with
    // the unknown slip.
    const json before = probeFields();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(writeField(*depot, c.field, c.value, error)) << c.field;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.field << ": " << error;
        // Name errors come from finding the field, so reading must give the same text. Messages
        // that begin with "field" concern the value, and there the field itself can be read.
        if (!std::string_view(c.error).starts_with("field")) {
            std::string readError;
            EXPECT_FALSE(readField(*depot, c.field, readError)) << c.field;
            EXPECT_EQ(readError, error);
        }
    }
    EXPECT_EQ(probeFields(), before);
    // The enabled flag is checked on the component, since the snapshot holds just what describe
    // visits.
    EXPECT_TRUE(probe->enabled());
}

}  // namespace
}  // namespace engine
