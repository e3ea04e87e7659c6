/*
 * Checks that looking up objects by path stays right while the scene changes. Each case builds the
 * same small tree in a fresh runtime, applies one change and then compares a list of paths with
 * what they find. Two roots are called Depot on purpose, so the tests also fix which one wins and
 * when the search moves on to the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {
namespace {

/// The path of the object `path` finds, or "none".
std::string found(Scene& scene, std::string_view path) {
    GameObject* o = scene.findByPath(path);
    // The tag tells apart objects whose paths are equal: both depots have the path "Depot", but
    // they read as "Depot#1" and "Depot#2".
    return o ? o->path() + "#" + o->tag() : "none";
}

// Roots are listed by name once findByPath is first used; every change after
// that must keep the list true.
TEST(SceneFindTest, FindByPathKeepsUpWithRenamesParentsAndDestruction) {
    struct Case {
        const char* what;
        std::function<void(Runtime&, Scene&)> change;
        std::vector<std::pair<const char*, const char*>> expect;  // path, what it finds
    };
    // Depot#1 > Gate#1, Depot#2 > Office#2, Yard#3: two roots share a name.
    const auto object = [](Scene& s, const char* path) -> GameObject& {
        // The result is dereferenced unchecked, so the path must exist at the moment a change asks
        // for it.
        return *s.findByPath(path);
    };
    // In the unchanged tree "Depot" means the first one created, yet "Depot/Office" is found under
    // the second because the first has no such child. A slash at the end is ignored; one at the
    // start finds nothing.
    const std::vector<Case> cases = {
        {"nothing",
         [](Runtime&, Scene&) {},
         {{"Depot", "Depot#1"},
          {"Depot/Gate", "Depot/Gate#1"},
          {"Depot/Office", "Depot/Office#2"},
          {"Yard", "Yard#3"},
          {"Depot/", "Depot#1"},
          {"Shed", "none"},
          {"/Depot", "none"}}},
        {"the first depot renamed",
         [&](Runtime&, Scene& s) { object(s, "Depot").setName("Store"); },
         {{"Depot", "Depot#2"}, {"Store/Gate", "Store/Gate#1"}, {"Depot/Gate", "none"}}},
        {"the yard put under the second depot",
         [&](Runtime&, Scene& s) {
             // The name "Depot" would give the first depot, so the second is reached through its
             // child.
             Transform* second = object(s, "Depot/Office").transform().parent();
             object(s, "Yard").transform().setParent(second);
         },
         {{"Yard", "none"}, {"Depot/Yard", "Depot/Yard#3"}}},
        {"the gate taken out to a root of its own",
         [&](Runtime&, Scene& s) { object(s, "Depot/Gate").transform().setParent(nullptr); },
         {{"Gate", "Gate#1"}, {"Depot/Gate", "none"}}},
        {"the first depot destroyed",
         [&](Runtime& rt, Scene& s) {
             rt.destroy(object(s, "Depot"));
             // Destruction takes effect at the end of a frame, so one has to run before the
             // lookups.
             rt.step(0.02);
         },
         {{"Depot", "Depot#2"}, {"Depot/Gate", "none"}, {"Depot/Office", "Depot/Office#2"}}},
        {"a root renamed to an earlier root's name",
         [&](Runtime&, Scene& s) { object(s, "Yard").setName("Depot"); },
         {{"Depot", "Depot#1"}, {"Yard", "none"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        const auto make = [&rt](const char* name, const char* tag, Transform* parent) {
            GameObject& o = rt.createObject(name, parent);
            o.setTag(tag);
            return &o.transform();
        };
        // The order of creation matters: this depot has to come before the other to win the lookup
        // by name.
        Transform* first = make("Depot", "1", nullptr);
        make("Gate", "1", first);
        Transform* second = make("Depot", "2", nullptr);
        make("Office", "2", second);
        make("Yard", "3", nullptr);
        Scene& scene = *rt.scenes().activeScene();
        // Apart from the case that does nothing, each change looks up an object first. The list of
        // roots therefore exists before the change and has to be updated by it.
        c.change(rt, scene);
        for (const auto& [path, what] : c.expect) EXPECT_EQ(found(scene, path), what) << path;
    }
}

}  // namespace
}  // namespace engine
