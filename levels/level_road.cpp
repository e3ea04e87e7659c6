/*
 * Turns a level into child objects of the component's own object: the level number picks a file
 * from the library, the file becomes a route, the route becomes meshes, and each mesh becomes one
 * object. Decks get a shape and a collider, while the markings get a shape alone. The work happens
 * in the first onEnable and is not repeated.
 */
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
constexpr engine::Vec4 kApronColour{0.35f, 0.36f, 0.38f, 1.0f};
constexpr engine::Vec4 kPaintColour{0.93f, 0.93f, 0.90f, 1.0f};
/// The garage's apron: where trucks stand before the road begins, behind its start.
constexpr float kApronLength = 30.0f;
constexpr float kApronWidth = 24.0f;

// Moves the start back by the apron's length along the heading, then lays one straight of that
// same length, so the apron ends exactly where the road begins. For a start at z 0 with heading 0
// it runs from z -30 to 0.
LevelFile apronOf(const LevelFile& level) {
    LevelFile apron;
    apron.start = level.start;
    apron.start.position -= Route::forwardOf(level.start.headingDegrees) * kApronLength;
    apron.width = kApronWidth;
    apron.pieces.push_back(RoutePiece{PieceKind::Straight, kApronLength});
    return apron;
}

}  // namespace

void LevelRoad::describe(engine::Visitor& v) {
    v.field("level", level);
}

void LevelRoad::onEnable() {
    if (!built_) build();
}

void LevelRoad::build() {
    // Set before the lookup, so a level that can't be found is logged once and not tried again at
    // each later enable.
    built_ = true;
    const LevelLibrary* library = LevelLibrary::of(runtime());
    const LevelFile* file = library ? library->level(level) : nullptr;
    if (!file) {
        engine::Log::error("LevelRoad on '" + gameObject().name() + "': no level " +
                           std::to_string(level) + " to build");
        return;
    }
    for (RoadMesh& mesh : buildRoadMeshes(Route(apronOf(*file))))
        addDeck("GarageApron", kApronColour, file->surface, mesh);
    for (RoadMesh& mesh : buildRoadMeshes(Route(*file))) {
        // Gaps yield no mesh, so the piece index must come from the mesh and not from a loop
        // count. If the third piece is a gap, the decks are named Road1, Road2, Road4.
        const RoutePiece& piece = file->pieces[static_cast<std::size_t>(mesh.piece)];
        addDeck("Road" + std::to_string(mesh.piece + 1),
                piece.kind == PieceKind::Plank ? kPlankColour : kRoadColour, file->surface, mesh);
        ++builtPieces_;
    }
    addMarkings(buildRoadMarkings(Route(*file)));
}

engine::GameObject& LevelRoad::addShape(const std::string& name, engine::Vec4 colour,
                                        const RoadMesh& mesh) {
    engine::GameObject& part =
        runtime().createObject(name, &gameObject().transform(), &gameObject().scene());
    // The vertices are relative to this same origin; moving one without the other would shift the
    // part.
    part.transform().setLocalPosition(mesh.origin);
    auto* shape = part.addComponent<engine::ShapeRenderer>();
    shape->shape = engine::ShapeKind::Mesh;
    shape->color = colour;
    shape->vertices = mesh.vertices;
    shape->triangles = mesh.triangles;
    return part;
}

void LevelRoad::addMarkings(const RoadMesh& mesh) {
    addShape("Markings", kPaintColour, mesh);  // paint only: trucks drive on the deck below
}

void LevelRoad::addDeck(const std::string& name, engine::Vec4 colour, const std::string& surface,
                        RoadMesh& mesh) {
    // The shape has to be made first because it copies the mesh, whereas the collider below moves
    // the vertices and triangles out and leaves the caller's mesh spent.
    engine::GameObject& deck = addShape(name, colour, mesh);
    engine::ColliderDef def;
    def.material = surface;
    deck.addComponent<engine::MeshCollider>(
        def, engine::MeshShapeDef{std::move(mesh.vertices), std::move(mesh.triangles)});
}

}  // namespace levels
