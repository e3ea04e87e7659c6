#pragma once
// Draws a scene's shapes and sprites with OpenGL 3.3 through its active camera, lit
// by its directional light and ambient light, with its fog. It only reads the
// scene: transforms, visual components and nothing else, so drawing never changes
// what the game or the physics see.
//
// Needs a current OpenGL 3.3 core context for its whole life.

#include <cstdint>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class ShapeRenderer;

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

    /// Clears the viewport to the sky and draws the scene; without a camera only the
    /// clear happens (a menu scene with nothing but UI).
    void draw(const Scene& scene, int viewportWidth, int viewportHeight);

    /// Triangles drawn in the last frame (for the stats line).
    std::size_t lastTriangleCount() const { return lastTriangles_; }

private:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        int vertexCount = 0;
        std::uint64_t key = 0;
        ObjectId owner;
        bool seen = false;
    };

    GpuMesh* meshFor(const ShapeRenderer& shape);
    void upload(GpuMesh& mesh, const ShapeRenderer& shape);
    void release(GpuMesh& mesh);
    void dropUnseen();

    unsigned program_ = 0;
    int uModel_ = -1, uNormal_ = -1, uViewProj_ = -1, uEye_ = -1, uLightDir_ = -1,
        uLightColor_ = -1, uAmbient_ = -1, uFogColor_ = -1, uFogRange_ = -1, uUnlit_ = -1,
        uTint_ = -1;
    GpuMesh sprite_;
    std::unordered_map<const ShapeRenderer*, GpuMesh> meshes_;
    std::size_t lastTriangles_ = 0;
};

}  // namespace engine
