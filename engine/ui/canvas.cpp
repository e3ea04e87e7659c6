/*
 * Works out the canvas size for a screen and the order in which a scene's shown objects are drawn,
 * by flattening the hierarchy and then sorting it by canvas.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

struct Drawn {
    int sortOrder;
    GameObject* object;
};

void walk(GameObject& object, const Canvas* outermost, std::vector<Drawn>& out) {
    if (!object.activeInHierarchy()) return;
    // Looked up only until one is found, so a nested Canvas and its children keep the outer one's
    // sortOrder.
    if (!outermost) outermost = object.getComponent<Canvas>();
    out.push_back(Drawn{outermost ? outermost->sortOrder : 0, &object});
    for (Transform* child : object.transform().children())
        walk(child->gameObject(), outermost, out);
}

}  // namespace

Vec2 scaledCanvasSize(Vec2 reference, Vec2 screen) {
    const bool usable =
        reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f;
    if (!usable || screen.x < screen.y) return reference;
    // Halfway between matching the width (log2 of its ratio) and the height.
    const float scale = std::sqrt((screen.x / reference.x) * (screen.y / reference.y));
    // For a 1280 x 720 reference, a 2560 x 720 screen gives a scale of sqrt(2 * 1), about 1.41,
    // and a canvas of about 1810 x 509.
    return screen / scale;
}

std::vector<GameObject*> uiDrawOrder(const Scene& scene) {
    std::vector<Drawn> drawn;
    for (GameObject* root : scene.rootObjects()) walk(*root, nullptr, drawn);
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.sortOrder < b.sortOrder; });
    std::vector<GameObject*> out;
    out.reserve(drawn.size());
    for (const Drawn& d : drawn) out.push_back(d.object);
    return out;
}

}  // namespace engine
