/*
 * Checks which changes in a hierarchy reach a watcher set on a single transform. Each row of a
 * table gets a fresh runtime with the same five objects, a journal watching the post, and one
 * change to carry out. Afterwards the journal is judged twice: whether it was told anything, and
 * whether each name in it is the post's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {
namespace {

/// Writes the name of every transform it is told about.
struct Journal final : TransformWatcher {
    std::vector<std::string> told;
    void transformMoved(Transform& t) override { told.push_back(t.gameObject().name()); }
};

TEST(TransformWatcherTest, HearsOfEveryMoveAboveAWatchedTransformAndOfNothingElse) {
    // Yard > Stand > Post (watched), Yard > Shed, and a Cart on its own.
    // Each change may clear the journal after setting the scene up; what follows is
    // judged: was the post told (and nothing else)?
    struct Case {
        const char* what;
        std::function<void(Runtime&, Journal&)> change;
        bool told;
    };
    // The result of find is used unchecked, so a path has to name an object that exists under that
    // path at the time of the call.
    const auto at = [](Runtime& rt, const char* path) -> Transform& {
        return rt.find(path)->transform();
    };
    const std::vector<Case> cases = {
        {"the post's local position",
         [&](Runtime& rt, Journal&) { at(rt, "Yard/Stand/Post").setLocalPosition(Vec3(1, 0, 0)); },
         true},
        {"the yard's rotation",
         [&](Runtime& rt, Journal&) { at(rt, "Yard").setEulerAngles(Vec3(0, 90, 0)); }, true},
        {"the stand's scale",
         [&](Runtime& rt, Journal&) { at(rt, "Yard/Stand").setLocalScale(Vec3(2)); }, true},
        {"the shed beside it",
         [&](Runtime& rt, Journal&) { at(rt, "Yard/Shed").translate(Vec3(1, 0, 0)); }, false},
        {"the cart", [&](Runtime& rt, Journal&) { at(rt, "Cart").setPosition(Vec3(1, 0, 0)); },
         false},
        {"the stand moved onto the cart, then the cart",
         [&](Runtime& rt, Journal& j) {
             Transform& cart = at(rt, "Cart");
             at(rt, "Yard/Stand").setParent(&cart);
             // Moving the stand may already have told the journal. Once it is emptied, only the
             // cart's own move, reaching the post through its new ancestor, can make this row
             // true.
             j.told.clear();
             cart.setPosition(Vec3(3, 0, 0));
         },
         true},
        {"the post taken out of the yard, then the yard",
         [&](Runtime& rt, Journal& j) {
             Transform& post = at(rt, "Yard/Stand/Post");
             post.setParent(nullptr, false);
             EXPECT_FALSE(j.told.empty());  // its world pose changed
             j.told.clear();
             at(rt, "Yard").setPosition(Vec3(0, 5, 0));
         },
         false},
        {"the post after it stopped watching",
         [&](Runtime& rt, Journal&) {
             Transform& post = at(rt, "Yard/Stand/Post");
             // Nothing has moved since the watcher was set, so the journal is still empty here.
             // Both ways of being told are then tried: a move of the post itself and one of its
             // ancestor.
             post.setWatcher(nullptr);
             post.setLocalPosition(Vec3(0, 1, 0));
             at(rt, "Yard").setPosition(Vec3(0, 5, 0));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        GameObject& yard = rt.createObject("Yard");
        GameObject& stand = rt.createObject("Stand", &yard.transform());
        GameObject& post = rt.createObject("Post", &stand.transform());
        rt.createObject("Shed", &yard.transform());
        rt.createObject("Cart");
        Journal journal;
        post.transform().setWatcher(&journal);
        c.change(rt, journal);
        // Asks only whether something was told, not how often, so a change that writes the name
        // twice passes as well.
        EXPECT_EQ(!journal.told.empty(), c.told);
        for (const std::string& name : journal.told) EXPECT_EQ(name, "Post");
    }
}

}  // namespace
}  // namespace engine
