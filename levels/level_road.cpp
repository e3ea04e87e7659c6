#include "levels/level_road.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/visitor.h"
#include "engine/physics/mesh_collider.h"
#include "engine/visual/shape_renderer.h"
#include "levels/level_library.h"
#include "levels/road_mesh.h"

namespace levels {

namespace {

/// Road decks are dark asphalt; planks read as wood so a narrow stretch is seen coming.
constexpr engine::Vec4 kRoadColour{0.22f, 0.23f, 0.25f, 1.0f};
constexpr engine::Vec4 kPlankColour{0.55f, 0.38f, 0.22f, 1.0f};

}  // namespace

void LevelRoad::describe(engine::Visitor& v) {
    v.field("level", level);
}

void LevelRoad::onEnable() {
    if (!built_) build();
}

void LevelRoad::build() {
    built_ = true;
    const LevelLibrary* library = LevelLibrary::of(runtime());
    const LevelFile* file = library ? library->level(level) : nullptr;
    if (!file) {
        engine::Log::error("LevelRoad on '" + gameObject().name() + "': no level " +
                           std::to_string(level) + " to build");
        return;
    }
    const Route route(*file);
    for (RoadMesh& mesh : buildRoadMeshes(route)) {
        const RoutePiece& piece = file->pieces[static_cast<std::size_t>(mesh.piece)];
        engine::GameObject& deck =
            runtime().createObject("Road" + std::to_string(mesh.piece + 1),
                                   &gameObject().transform(), &gameObject().scene());
        deck.transform().setLocalPosition(mesh.origin);
        auto* shape = deck.addComponent<engine::ShapeRenderer>();
        shape->shape = engine::ShapeKind::Mesh;
        shape->color = piece.kind == PieceKind::Plank ? kPlankColour : kRoadColour;
        shape->vertices = mesh.vertices;
        shape->triangles = mesh.triangles;
        engine::ColliderDef def;
        def.material = file->surface;
        deck.addComponent<engine::MeshCollider>(
            def, engine::MeshShapeDef{std::move(mesh.vertices), std::move(mesh.triangles)});
        ++builtPieces_;
    }
}

}  // namespace levels
