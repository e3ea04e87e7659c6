#pragma once
// Draws a scene's shapes and sprites with OpenGL 3.3 through its active camera, lit
// by its directional light and ambient light, with its fog. It only reads the
// scene: transforms, visual components and nothing else, so drawing never changes
// what the game or the physics see.
//
// Needs a current OpenGL 3.3 core context for its whole life.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/gpu_textures.h"

namespace engine {

class BodyPoseBlend;
class Collider;
class Component;
class GameObject;
class Scene;
class ShapeRenderer;
class SpriteLibrary;
class SpriteRenderer;
class MeshRenderer;
struct Sprite;

/// What the game tells the renderer beyond the scene itself.
struct SceneView {
    /// Simulated bodies are drawn between their last two steps; nullptr draws them
    /// where the last step left them.
    const BodyPoseBlend* poses = nullptr;
    /// Seen from here with a plain lens when the scene has no enabled Camera.
    const GameObject* eye = nullptr;
    /// What the view keeps in frame (the player's truck). A camera that follows it
    /// moves with its drawn pose, so a blended truck does not shake in the picture.
    const GameObject* subject = nullptr;
    /// Colour of a collider drawn because its object has no ShapeRenderer; unset:
    /// bodies red, static ground grey.
    std::function<Vec4(const Collider&)> colliderColor;
    /// Where sprites and textures are found by name; without it they draw as plain colour.
    const SpriteLibrary* sprites = nullptr;
};

/// The camera's matrices for a viewport of `aspect` (width / height), in GL's
/// conventions: the engine's left-handed world goes in, right-handed clip space
/// comes out (the view flips Z).
struct CameraMatrices {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec3 position{0.0f};
};
CameraMatrices cameraMatrices(Vec3 position, Quat rotation, float fieldOfViewDegrees,
                              float nearClip, float farClip, float aspect);

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears the viewport to the sky and draws the scene; without a camera (or
    /// `view.eye`) only the clear happens (a menu scene with nothing but UI).
    ///
    /// Objects without a ShapeRenderer show their colliders in plain colours, and
    /// wheel colliders on such objects a tyre that follows the wheel's suspension,
    /// steering and spin.
    void draw(const Scene& scene, int viewportWidth, int viewportHeight,
              const SceneView& view = {});

    /// Triangles drawn in the last frame (for the stats line).
    std::size_t lastTriangleCount() const { return lastTriangles_; }

    /// The GPU copies of the frame's textures, shared with the UI drawing; the player
    /// drops the unused ones once the whole frame is drawn.
    GpuTextures& textures() { return textures_; }

private:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        int vertexCount = 0;
        std::uint64_t key = 0;
        ObjectId owner;
        bool seen = false;
    };

    /// Plain shapes standing in for a collider or a wheel that has no look of its own.
    struct StandIn {
        ObjectId owner;
        std::unique_ptr<ShapeRenderer> shape;
        std::unique_ptr<ShapeRenderer> spoke;  // wheels only
        bool usable = false;
        bool seen = false;
    };

    GpuMesh* meshFor(const ShapeRenderer& shape);
    StandIn& standInFor(const Component& part);
    void dropUnseenStandIns();
    void drawMesh(const ShapeRenderer& shape, const glm::mat4& model);
    void upload(GpuMesh& mesh, const ShapeRenderer& shape);
    void release(GpuMesh& mesh);
    void dropUnseen();
    void drawSprite(const SpriteRenderer& sprite, const SceneView& view, const glm::mat4& placed,
                    Vec3 scale);
    void drawTexturedQuad(const MeshRenderer& renderer, const SceneView& view,
                          const glm::mat4& model);
    /// Binds `texture` (nullptr: none) and the part of it the unit square shows.
    void bindPicture(const std::shared_ptr<const Texture2D>& texture, Vec2 uvMin, Vec2 uvMax);
    void drawUnitSquare(const glm::mat4& model, Vec4 tint, bool unlit);

    unsigned program_ = 0;
    int uModel_ = -1, uNormal_ = -1, uViewProj_ = -1, uEye_ = -1, uLightDir_ = -1,
        uLightColor_ = -1, uAmbient_ = -1, uFogColor_ = -1, uFogRange_ = -1, uUnlit_ = -1,
        uTint_ = -1, uTextured_ = -1, uTexture_ = -1, uUvRect_ = -1;
    GpuMesh sprite_;
    std::unordered_map<const ShapeRenderer*, GpuMesh> meshes_;
    std::unordered_map<const Component*, StandIn> standIns_;
    std::size_t lastTriangles_ = 0;
    GpuTextures textures_;
};

}  // namespace engine
