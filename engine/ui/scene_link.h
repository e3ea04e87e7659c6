#pragma once
// Lets a control open another scene: a button's event list calls
// "SceneLink.Load" with the scene's name as its argument.

#include <string>

#include "engine/core/behaviour.h"

namespace engine {

class SceneLink final : public Behaviour {
    HR_COMPONENT(SceneLink)

    /// Loads `scene` (a name from the build's scenes folder) at the end of the frame;
    /// an unknown name is logged by the scene manager and nothing changes.
    void Load(const std::string& scene);
    void describe(Visitor& v) override;
};

}  // namespace engine
