#pragma once
// Builds a level's road under its content object the first time the object is
// shown: the garage's apron behind the start, then one deck per piece, as colliders of the level's
// surface material and as shapes the window draws. The level is read from the run's LevelLibrary,
// so a route changes with its file, without touching a scene.
//
// The content object stands at the world origin unturned: routes are laid out in
// world coordinates.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace levels {

struct RoadMesh;

class LevelRoad final : public engine::Behaviour {
    HR_COMPONENT(LevelRoad)

    int level = -1;  ///< which level's road this object holds

    void describe(engine::Visitor& v) override;
    void onEnable() override;

    /// Road pieces built so far (0 until first shown; stays 0 for an unknown level).
    int builtPieces() const { return builtPieces_; }

private:
    void build();
    engine::GameObject& addShape(const std::string& name, engine::Vec4 colour,
                                 const RoadMesh& mesh);
    void addMarkings(const RoadMesh& mesh);
    void addDeck(const std::string& name, engine::Vec4 colour, const std::string& surface,
                 RoadMesh& mesh);

    bool built_ = false;
    int builtPieces_ = 0;
};

}  // namespace levels
