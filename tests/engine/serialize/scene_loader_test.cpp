/*
 * Checks how SceneLoader turns scene JSON into objects, components and references between them,
 * and how it fails. The fixture loads the good Depot scene; the tests then examine it, fill a
 * separate Scene through loadText, or point the runtime at a scratch folder of files they write.
 * Failure is judged through the log: a bad scene must add exactly one line and, when loaded
 * through the runtime, leave the earlier scene active. The last test widens this by replacing the
 * nodes of the good file one at a time with values of other shapes.
 */
#include "engine/serialize/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serialize/json_document.h"
#include "tests/engine/serialize/serial_probe.h"

namespace engine {
namespace {

using testing::Gear;
using testing::SerialMarker;
using testing::SerialProbe;

const std::filesystem::path kFixtures = std::filesystem::path(HR_TEST_FIXTURES) / "serialize";

// Depot is active when a test body begins but has not been stepped, so its first rt.step is the
// test's own.
struct SerializeSceneTest : ::testing::Test {
    Runtime rt;
    std::filesystem::path scratch;

    void SetUp() override {
        // Registration comes before the load, which looks up component types by name.
        testing::registerSerialTypes();
        // A component whose creation throws, for the case where the exception's text must end up
        // in the error line.
        ComponentTypes::addFactory("SerialThrows", []() -> std::unique_ptr<Component> {
            throw std::runtime_error("out of parts");
        });
        // Expected errors stay off the console; the tests still get them from Log::linesSince.
        Log::setEcho(false);
        // mkdtemp overwrites the XXXXXX in place, so dir has to be a writable string; the unique
        // name keeps parallel runs apart.
        std::string dir = (std::filesystem::temp_directory_path() / "hr_serialize_XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        scratch = dir;
        // SceneLoader looks for its files in a scenes folder under the root it is given.
        std::filesystem::create_directories(scratch / "scenes");
        rt.scenes().setLoader(SceneLoader(kFixtures));
        ASSERT_TRUE(rt.scenes().loadSceneNow("Depot"));
    }
    void TearDown() override {
        // Echo is a setting shared by the whole process, so it is put back for the tests that
        // follow.
        Log::setEcho(true);
        std::filesystem::remove_all(scratch);
    }

    GameObject& object(std::string_view path) {
        GameObject* o = rt.scenes().activeScene()->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

TEST_F(SerializeSceneTest, LoadsHierarchyFieldsAndForwardReferences) {
    GameObject& depot = object("Depot");
    GameObject& gate = object("Depot/Gate");
    GameObject& barrier = object("Depot/Gate/Barrier");
    EXPECT_EQ(rt.scenes().activeScene()->objects().size(), 4u);

    EXPECT_EQ(depot.tag(), "Respawn");
    EXPECT_EQ(gate.tag(), "Untagged");
    EXPECT_EQ(barrier.tag(), "Finish");
    EXPECT_TRUE(depot.activeInHierarchy());
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_TRUE(barrier.activeSelf());
    // Active in itself but under the hidden Gate, so not active in the hierarchy.
    EXPECT_FALSE(barrier.activeInHierarchy());

    // Rotation is in Euler degrees: 90 about Y turns forward onto +X.
    EXPECT_NEAR(glm::distance(depot.transform().forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(gate.transform().localScale(), Vec3(2.0f));
    EXPECT_EQ(gate.transform().localPosition(), Vec3(0.0f));  // left out: the default
    // The world position is the parent's, since the local offset is zero and leaves the parent's
    // turn and scale nothing to move.
    EXPECT_NEAR(glm::distance(gate.transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);

    auto* probe = depot.getComponent<SerialProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 4);
    EXPECT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "yard");
    EXPECT_EQ(probe->offset, Vec3(0, 1, 0));
    EXPECT_EQ(probe->colour, Vec4(1, 0.5f, 0, 1));
    EXPECT_NEAR(eulerFromQuat(probe->turn).z, 30.0f, 1e-3f);
    EXPECT_EQ(probe->gear, Gear::Reverse);
    // Both name objects listed after the probe's own.
    EXPECT_EQ(probe->target.get(), &barrier);
    // The file gives an object path here, and the loader picks the component of the member's type
    // on that object.
    EXPECT_EQ(probe->marker.get(), gate.getComponent<SerialMarker>());
    ASSERT_EQ(probe->onClick.size(), 2u);
    EXPECT_EQ(probe->onClick[0].target.get(), &gate);
    EXPECT_EQ(probe->onClick[0].method, "SerialMarker.Open");
    EXPECT_EQ(probe->onClick[0].argument, 2);
    EXPECT_FALSE(probe->onClick[1].target);
    EXPECT_EQ(probe->ratios, (std::array<float, 3>{3.5f, 2.0f, 1.0f}));
    EXPECT_EQ(probe->tuning.grip, 0.8f);
    EXPECT_EQ(probe->tuning.range, Vec2(0.0f, 1.0f));  // left out of the group
    EXPECT_EQ(gate.getComponent<SerialMarker>()->value, 9);

    auto* hidden = gate.getComponent<SerialProbe>();
    auto* office = object("Office").getComponent<SerialProbe>();
    EXPECT_FALSE(hidden->enabled());
    EXPECT_EQ(hidden->label, "default");
    EXPECT_FALSE(office->target);

    // The Awake and Start counts are read after one step, so that both have had their chance to
    // run.
    rt.step(0.02);
    EXPECT_EQ(probe->awakeCalls, 1);
    EXPECT_EQ(probe->startCalls, 1);
    // Fields and forward references must be filled in before Awake runs, or a default speed and a
    // null target would show here.
    EXPECT_EQ(probe->speedAtAwake, 2.5f);
    EXPECT_EQ(probe->targetAtAwake, &barrier);
    EXPECT_EQ(hidden->awakeCalls, 0);  // its object is hidden
    EXPECT_EQ(office->awakeCalls, 1);  // disabled: woken, not started
    EXPECT_EQ(office->startCalls, 0);
}

TEST_F(SerializeSceneTest, ParentsOfTheSameNameResolveAsFindByPathDoes) {
    // Two roots and a child share a name: a path names the first one created.
    const std::string text = R"({"objects": [
        {"name": "Bay"}, {"name": "Bay"}, {"name": "Crane", "parent": "Bay"},
        {"name": "Bay", "parent": "Bay"}, {"name": "Hook", "parent": "Bay/Bay"},
        {"name": "Hook", "parent": "Bay/Bay"}]})";
    // This scene is separate from the active one; loadText fills it straight from the string, with
    // "bays" as the name to use in errors.
    Scene scene("Bays", -1);
    ASSERT_TRUE(SceneLoader::loadText(rt, scene, text, "bays"));
    const auto& objects = scene.objects();
    ASSERT_EQ(objects.size(), 6u);
    // "Bay" names the first root, which gets Crane and the third Bay; the second root cannot be
    // reached by path and stays childless.
    EXPECT_EQ(objects[0]->transform().childCount(), 2u);
    EXPECT_EQ(objects[1]->transform().childCount(), 0u);
    // Both Hooks go under objects[3], the Bay inside the first Bay, and the path to Hook then
    // gives the earlier of the two.
    EXPECT_EQ(objects[4]->transform().parent(), &objects[3]->transform());
    EXPECT_EQ(objects[5]->transform().parent(), &objects[3]->transform());
    EXPECT_EQ(scene.findByPath("Bay/Bay/Hook"), objects[4].get());
}

// Scene names keep the game's spelling; a file named in lower case serves when no
// file has the exact name.
TEST_F(SerializeSceneTest, ASceneIsReadFromItsOwnNameOrItsNameInLowerCase) {
    std::ofstream(scratch / "scenes" / "gameplay.scene.json") << R"({"objects": []})";
    std::ofstream(scratch / "scenes" / "Depot.scene.json") << R"({"objects": []})";
    std::ofstream(scratch / "scenes" / "depot.scene.json") << R"({"objects": []})";
    const SceneLoader loader(scratch);
    // GamePlay has just the lower-case file, so that one is used; Depot has both and the exact
    // name wins; Nowhere has neither and comes back as asked, so an error can name the file that
    // was wanted.
    EXPECT_EQ(loader.scenePath("GamePlay"), scratch / "scenes" / "gameplay.scene.json");
    EXPECT_EQ(loader.scenePath("Depot"), scratch / "scenes" / "Depot.scene.json");
    EXPECT_EQ(loader.scenePath("Nowhere"), scratch / "scenes" / "Nowhere.scene.json");
    rt.scenes().setLoader(loader);
    EXPECT_TRUE(rt.scenes().loadSceneNow("GamePlay"));
    // The scene goes by the name asked for, not by the spelling of the file.
    EXPECT_EQ(rt.scenes().activeScene()->name(), "GamePlay");
}

TEST_F(SerializeSceneTest, EachBadSceneLogsOneLineAndKeepsTheActiveScene) {
    // A well-formed object around a component, to keep the cases short.
    const auto withProbe = [](const std::string& fields) {
        // The fields are pasted in after "type", so they must be written as JSON members without
        // braces. The probe sits on a child object, which makes the errors show a full path.
        return R"({"objects": [{"name": "Canvas"}, {"name": "PausePanel", "parent": "Canvas",
                   "components": [{"type": "SerialProbe", )" +
               fields + "}]}]}";
    };
    const std::string panel = "object 'Canvas/PausePanel', ";
    // 20000 nested arrays, used as the one element of "objects"; the error must describe the
    // outermost as an array of 1 rather than print it whole.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    struct Case {
        std::string text;
        std::string error;  // the line after "<file>: "
    } cases[] = {
        // the document
        {"{\"objects\": [\n  {\"name\": \"A\",, }]}", "parse error at line 2, column 16"},
        {"", "parse error at line 1, column 1"},
        {"[1, 2]", "expected an object, got [1,2]"},
        {R"({"objects": 5})", "field 'objects': expected an array, got 5"},
        {R"({"objects": [], "lights": []})", "field 'lights': unknown field"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "SerialProbe",
            "count": 1, "speed": 2, "count": 3}]}]})",
         "objects[1].components[0]: the key 'count' appears twice"},
        {R"({})", "field 'objects': missing"},
        // objects are made while the file is read, so these fail after some exist
        {R"({"objects": [{"name": "A"}], "lights": []})", "field 'lights': unknown field"},
        {R"({"objects": [{"name": "A"}], "objects": []})", "the key 'objects' appears twice"},
        {R"({"objects": [{"name": "A"}, {"name": "B")", "parse error at line 1, column 41"},
        // objects
        {R"({"objects": [3]})", "objects[0]: expected an object, got 3"},
        {R"({"objects": [)" + deep + "]}", "objects[0]: expected an object, got an array of 1"},
        {R"({"objects": [{"tag": "x"}]})", "objects[0], field 'name': missing"},
        {R"({"objects": [{"name": "a/b"}]})",
         "objects[0], field 'name': expected a non-empty name without '/', got \"a/b\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})",
         "object 'A', field 'colour': unknown field"},
        {R"({"objects": [{"name": "B", "parent": "A"}, {"name": "A"}]})",
         "object 'A/B', field 'parent': no object at path 'A' listed before it"},
        {R"({"objects": [{"name": "A", "active": "no"}]})",
         "object 'A', field 'active': expected true or false, got \"no\""},
        {R"({"objects": [{"name": "A", "transform": {"rotation": [0, 90]}}]})",
         "object 'A', field 'transform.rotation': expected an array of 3 numbers, got [0,90]"},
        {R"({"objects": [{"name": "A", "transform": {"size": 1}}]})",
         "object 'A', field 'transform.size': unknown field"},
        {R"({"objects": [{"name": "A", "components": {"type": "SerialProbe"}}]})",
         "object 'A', field 'components': expected an array, got an object"},
        {R"({"objects": [{"name": "A", "components": [7]}]})",
         "object 'A', field 'components[0]': expected an object, got 7"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "object 'A', field 'components[0].type': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SerialMarker", "enabled": true}]}]})",
         "object 'A', field 'SerialMarker.enabled': unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SerialThrows"}]}]})",
         "object 'A', component 'SerialThrows': out of parts"},
        // fields
        {withProbe(R"("sped": 1)"), panel + "field 'SerialProbe.sped': unknown field"},
        {withProbe(R"("enabled": 1)"),
         panel + "field 'SerialProbe.enabled': expected true or false, got 1"},
        {withProbe(R"("count": 2.5)"),
         panel + "field 'SerialProbe.count': expected an integer, got 2.5"},
        {withProbe(R"("count": 3000000000)"),
         panel + "field 'SerialProbe.count': integer out of range, got 3000000000"},
        {withProbe(R"("speed": "fast")"),
         panel + "field 'SerialProbe.speed': expected a number, got \"fast\""},
        {withProbe(R"("flag": 0)"),
         panel + "field 'SerialProbe.flag': expected true or false, got 0"},
        {withProbe(R"("offset": [1, "2", 3])"),
         panel + "field 'SerialProbe.offset': expected an array of 3 numbers, got [1,\"2\",3]"},
        {withProbe(R"("ratios": [1, 2])"),
         panel + "field 'SerialProbe.ratios': expected an array of 3 elements, got [1,2]"},
        {withProbe(R"("onClick": [5])"),
         panel + "field 'SerialProbe.onClick[0]': expected an object, got 5"},
        {withProbe(R"("onClick": [{"method": "A.B"}, {"target": "Canvas/Nope"}])"),
         panel + "field 'SerialProbe.onClick[1].target': no object at path 'Canvas/Nope'"},
        {withProbe(R"("target": 4)"),
         panel + "field 'SerialProbe.target': expected an object path or null, got 4"},
        {withProbe(R"("marker": "Canvas")"),
         panel + "field 'SerialProbe.marker': 'Canvas' has no SerialMarker"},
        {withProbe(R"("tuning": {"grip": 1, "slip": 2})"),
         panel + "field 'SerialProbe.tuning.slip': unknown field"},
        {withProbe(R"("tuning": [1])"),
         panel + "field 'SerialProbe.tuning': expected an object, got [1]"},
    };
    const std::filesystem::path file = scratch / "scenes" / "Bad.scene.json";
    rt.scenes().setLoader(SceneLoader(scratch));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream truncates the old file and closes at the end of this statement, so
        // the text is written out before the load.
        std::ofstream(file) << c.text;
        // Marking the last serial leaves out the lines logged by SetUp and by earlier cases.
        const auto mark = Log::lastSerial();
        EXPECT_FALSE(rt.scenes().loadSceneNow("Bad"));
        const std::vector<LogLine> lines = Log::linesSince(mark);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        // A prefix match leaves room for the JSON parser's own detail after the column.
        EXPECT_THAT(lines[0].text, ::testing::StartsWith(file.string() + ": " + c.error));
        EXPECT_EQ(rt.scenes().activeScene()->name(), "Depot");
    }

    const auto mark = Log::lastSerial();
    EXPECT_FALSE(rt.scenes().loadSceneNow("Missing"));
    ASSERT_EQ(Log::linesSince(mark).size(), 1u);
    EXPECT_EQ(Log::linesSince(mark)[0].text, (scratch / "scenes" / "Missing.scene.json").string() +
                                                 ": cannot open the file: no such file");

    rt.step(0.02);  // the kept scene runs on as before
    // This is the first step the Depot scene gets, so 1 means that the failed loads neither
    // started the probe again nor kept it from starting.
    EXPECT_EQ(object("Depot").getComponent<SerialProbe>()->startCalls, 1);
}

/// Every node of `doc`, as JSON pointers.
void collectPointers(const nlohmann::json& doc, const nlohmann::json::json_pointer& at,
                     std::vector<nlohmann::json::json_pointer>& out) {
    // A parent comes before its children, beginning with the node at the given pointer.
    // {"objects": [{"name": "A"}]} gives the root, /objects, /objects/0 and /objects/0/name.
    out.push_back(at);
    if (doc.is_object()) {
        for (const auto& [key, value] : doc.items()) collectPointers(value, at / key, out);
    } else if (doc.is_array()) {
        for (std::size_t i = 0; i < doc.size(); ++i) collectPointers(doc[i], at / i, out);
    }
}

TEST_F(SerializeSceneTest, AnyValueOfAnyShapeEndsInSuccessOrOneErrorLine) {
    std::string error;
    const auto text = readTextFile(kFixtures / "scenes" / "Depot.scene.json", error);
    ASSERT_TRUE(text) << error;
    const nlohmann::json good = nlohmann::json::parse(*text);
    std::vector<nlohmann::json::json_pointer> pointers;
    collectPointers(good, nlohmann::json::json_pointer(), pointers);
    // The values cover the JSON kinds, and some fit real fields: "Depot" is a valid object path
    // and [1, 2, 3] a valid vector, so a replacement may well load.
    const nlohmann::json shapes[] = {nullptr,
                                     true,
                                     -1,
                                     2.5,
                                     "",
                                     "Depot",
                                     nlohmann::json::array({1, 2, 3}),
                                     nlohmann::json::object({{"x", 1}})};
    for (const auto& pointer : pointers) {
        for (const auto& shape : shapes) {
            // The good document is copied afresh so that one node differs per run; the empty
            // pointer is the root and swaps the whole document.
            nlohmann::json mutated = good;
            mutated[pointer] = shape;
            // A new scene per run keeps objects left by a failed load out of the next one.
            Scene scene("Fuzz", -1);
            const auto mark = Log::lastSerial();
            const bool loaded = SceneLoader::loadText(rt, scene, mutated.dump(), "fuzz");
            // A load that succeeds must log nothing, so a stray warning fails here too.
            EXPECT_EQ(Log::linesSince(mark).size(), loaded ? 0u : 1u)
                << pointer.to_string() << " = " << shape.dump();
        }
    }
}

}  // namespace
}  // namespace engine
