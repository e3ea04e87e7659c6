#include "engine/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel/wheel_collider.h"
#include "engine/render/body_pose_blend.h"
#include "engine/render/shader_program.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/sky_backdrop.h"
#include "engine/render/stand_in_shapes.h"
#include "engine/visual/camera.h"
#include "engine/visual/lighting.h"
#include "engine/visual/mesh_filter.h"
#include "engine/visual/shape_renderer.h"
#include "engine/visual/sprite_library.h"
#include "engine/visual/sprite_renderer.h"

namespace engine {

namespace {

// Attribute locations 0 to 2 must match those set in uploadVertices(). The picture coordinate
// comes from aPosition, so it only means something for the unit square: with a uUvRect of (0, 0,
// 1, 1) the upper left corner (-0.5, 0.5) gives (0, 1) from the lower left and so vUV (0, 0), the
// first texture row.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
uniform vec4 uUvRect;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec2 vUV;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Pictures go on the unit square; uUvRect is the shown part from the lower left,
    // and texture rows run from the top.
    vec2 fromLowerLeft = uUvRect.xy + (aPosition.xy + 0.5) * uUvRect.zw;
    vUV = vec2(fromLowerLeft.x, 1.0 - fromLowerLeft.y);
    vNormal = uNormal * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Fog is applied after lighting, to unlit surfaces as well, and leaves alpha alone. With a range
// of 100 to 300, a point 150 away is a quarter fog colour. A range whose end is not beyond its
// start turns fog off, which also avoids dividing by zero.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec2 vUV;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uUnlit;
uniform vec4 uTint;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = vColor * uTint;
    if (uTextured == 1) base *= texture(uTexture, vUV);
    vec3 lit = base.rgb;
    if (uUnlit == 0) {
        // Faces seen from behind (open quads, terrain undersides) light like their front.
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        lit = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    float fog = 0.0;
    if (uFogRange.y > uFogRange.x) {
        fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    }
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Creates the GL objects only when the names are 0, so a changed mesh refills the buffer it
// already has. The buffer must be bound before the glVertexAttribPointer calls, because each one
// records the current GL_ARRAY_BUFFER in the vertex array.
void uploadVertices(unsigned& vao, unsigned& vbo, const std::vector<MeshVertex>& vertices) {
    if (!vao) glGenVertexArrays(1, &vao);
    if (!vbo) glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
}

/// Changes whenever a field that shapes the mesh changes; array contents count by size
/// only, and code that edits them in place says so through markGeometryChanged().
std::uint64_t geometryKey(const ShapeRenderer& s) {
    std::uint64_t h = 1469598103934665603ull;
    // Multiplying after each XOR makes the result depend on order, so swapping two unequal
    // components is noticed too. The unsigned arithmetic wraps by definition.
    auto mix = [&h](float f) { h = (h ^ std::hash<float>{}(f)) * 1099511628211ull; };
    mix(static_cast<float>(s.shape));
    for (int i = 0; i < 3; ++i) mix(s.size[i]), mix(s.center[i]);
    // Colour belongs in the key because drawMesh() sends none: a new colour reaches the screen
    // only through rebuilt vertices.
    for (int i = 0; i < 4; ++i) mix(s.color[i]);
    mix(static_cast<float>(s.segments));
    mix(static_cast<float>(s.columns));
    mix(static_cast<float>(s.heights.size()));
    mix(static_cast<float>(s.splat.size()));
    mix(static_cast<float>(s.layerColors.size()));
    mix(static_cast<float>(s.vertices.size()));
    mix(static_cast<float>(s.triangles.size()));
    mix(static_cast<float>(s.geometryVersion()));
    return h;
}

// Read right to left: a vertex is scaled in the object's own axes, then rotated, then moved into
// the world.
glm::mat4 modelMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
           glm::scale(glm::mat4(1.0f), t.lossyScale());
}

Vec4 defaultColliderColor(const Collider& collider) {
    return collider.attachedRigidbody() ? Vec4(0.78f, 0.16f, 0.12f, 1.0f)
                                        : Vec4(0.45f, 0.46f, 0.45f, 1.0f);
}

/// "Sprites/..." and "Unlit/..." materials ignore the scene's lights.
bool isUnlitShader(const std::string& shader) {
    // Only the start of the name counts, with case: "Unlit/Texture" matches, "Mobile/Unlit" does
    // not.
    return shader.starts_with("Sprites/") || shader.starts_with("Unlit/");
}

/// The lens a view without a Camera component is seen through.
constexpr float kPlainFieldOfView = 60.0f;
constexpr float kPlainNearClip = 0.3f;
constexpr float kPlainFarClip = 1000.0f;
const Vec4 kPlainSky(0.53f, 0.72f, 0.90f, 1.0f);

}  // namespace

// Out-of-range lens values are replaced, not rejected, so the projection can always be built. A
// near clip of 0 becomes 0.0001, a far clip not beyond it becomes near plus 1, and an aspect of 0
// or less becomes 1. The field of view is vertical, held to 1 to 179 degrees.
CameraMatrices cameraMatrices(Vec3 position, Quat rotation, float fieldOfViewDegrees,
                              float nearClip, float farClip, float aspect) {
    CameraMatrices m;
    m.position = position;
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // The engine's cameras look along +Z; GL's look along -Z.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    // A point 5 units ahead of the camera is (0, 0, 5) in its own axes and (0, 0, -5) after the
    // flip, where glm::perspective expects visible points.
    m.view = flipZ * glm::inverse(cameraToWorld);
    const float fov = glm::radians(clampf(fieldOfViewDegrees, 1.0f, 179.0f));
    const float nearZ = nearClip > 1e-4f ? nearClip : 1e-4f;
    const float farZ = farClip > nearZ ? farClip : nearZ + 1.0f;
    m.projection = glm::perspective(fov, aspect > 0.0f ? aspect : 1.0f, nearZ, farZ);
    return m;
}

SceneRenderer::SceneRenderer() : sky_(std::make_unique<SkyBackdrop>()) {
    program_ = linkShaderProgram(kVertexShader, kFragmentShader, "scene");
    // A name the linked program does not use gives -1, and glUniform calls ignore -1 silently. A
    // misspelt name therefore shows as a missing effect, not as an error.
    auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    uModel_ = at("uModel");
    uNormal_ = at("uNormal");
    uViewProj_ = at("uViewProj");
    uEye_ = at("uEye");
    uLightDir_ = at("uLightDir");
    uLightColor_ = at("uLightColor");
    uAmbient_ = at("uAmbient");
    uFogColor_ = at("uFogColor");
    uFogRange_ = at("uFogRange");
    uUnlit_ = at("uUnlit");
    uTint_ = at("uTint");
    uTextured_ = at("uTextured");
    uTexture_ = at("uTexture");
    uUvRect_ = at("uUvRect");
    // A unit square in the XY plane, turned towards the camera per sprite.
    const Vec3 n(0, 0, -1);
    const Vec4 white(1.0f);
    // Both triangles run clockwise with +X to the right, matching the GL_CW front face set in
    // draw(). White vertices leave the tint unchanged.
    const std::vector<MeshVertex> square{
        {{-0.5f, -0.5f, 0}, n, white}, {{-0.5f, 0.5f, 0}, n, white}, {{0.5f, 0.5f, 0}, n, white},
        {{-0.5f, -0.5f, 0}, n, white}, {{0.5f, 0.5f, 0}, n, white},  {{0.5f, -0.5f, 0}, n, white}};
    uploadVertices(sprite_.vao, sprite_.vbo, square);
    sprite_.vertexCount = 6;
}

SceneRenderer::~SceneRenderer() {
    for (auto& [shape, mesh] : meshes_) release(mesh);
    release(sprite_);
    glDeleteProgram(program_);
}

void SceneRenderer::release(GpuMesh& mesh) {
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    // With the names back at 0, a later uploadVertices() would create new ones instead of using
    // deleted ones.
    mesh.vbo = mesh.vao = 0;
}

// Stores the key and owner the vertices were built from; meshFor() compares both to decide whether
// the mesh is still current.
void SceneRenderer::upload(GpuMesh& mesh, const ShapeRenderer& shape) {
    const std::vector<MeshVertex> vertices = buildShapeMesh(shape);
    uploadVertices(mesh.vao, mesh.vbo, vertices);
    mesh.vertexCount = static_cast<int>(vertices.size());
    mesh.key = geometryKey(shape);
    mesh.owner = shape.id();
}

// The key is recomputed on each draw of a shape, which stays cheap because arrays enter it by
// size. The returned pointer refers into meshes_, so it must be used before dropUnseen() can erase
// the entry.
SceneRenderer::GpuMesh* SceneRenderer::meshFor(const ShapeRenderer& shape) {
    GpuMesh& mesh = meshes_[&shape];
    // A destroyed shape's address can come back as a new one; the id tells them apart.
    if (!(mesh.owner == shape.id()) || mesh.key != geometryKey(shape)) upload(mesh, shape);
    mesh.seen = true;
    return &mesh;
}

// A shape drawn in one frame but hidden in the next loses its mesh at the end of that next frame
// and is uploaded again when it returns. Clearing the flag here makes each frame prove its use
// afresh.
void SceneRenderer::dropUnseen() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.seen) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

// Builds the shapes standing for a collider once per part and returns the same ones in later
// frames. Their addresses are keys in meshes_, so reusing them is what keeps their meshes cached.
SceneRenderer::StandIn& SceneRenderer::standInFor(const Component& part) {
    StandIn& s = standIns_[&part];
    if (!(s.owner == part.id())) {
        // A new part, or a destroyed one's address come back: its old meshes must go too.
        for (ShapeRenderer* old : {s.shape.get(), s.spoke.get(), s.rim.get()}) {
            auto it = old ? meshes_.find(old) : meshes_.end();
            if (it != meshes_.end()) {
                release(it->second);
                meshes_.erase(it);
            }
        }
        s.owner = part.id();
        // Replacing the pointer destroys the old shape, so its mesh had to be looked up by address
        // before this point.
        s.shape = std::make_unique<ShapeRenderer>();
        s.spoke.reset();
        s.rim.reset();
        // A wheel needs three shapes, since tyre, rim and spoke are drawn as separate meshes;
        // other colliders need one, and colliderLook() decides whether it can be drawn.
        if (const auto* wheel = dynamic_cast<const WheelCollider*>(&part)) {
            s.spoke = std::make_unique<ShapeRenderer>();
            s.rim = std::make_unique<ShapeRenderer>();
            wheelLook(*wheel, *s.shape, *s.spoke);
            rimLook(*wheel, *s.rim);
            s.usable = true;
        } else if (const auto* collider = dynamic_cast<const Collider*>(&part)) {
            s.usable = colliderLook(*collider, defaultColliderColor(*collider), *s.shape);
        }
    }
    s.seen = true;
    return s;
}

void SceneRenderer::dropUnseenStandIns() {
    for (auto it = standIns_.begin(); it != standIns_.end();) {
        if (it->second.seen) {
            it->second.seen = false;
            ++it;
            continue;
        }
        // Their GPU meshes go with the next dropUnseen(), being drawn no more.
        it = standIns_.erase(it);
    }
}

void SceneRenderer::drawMesh(const ShapeRenderer& shape, const glm::mat4& model) {
    GpuMesh* mesh = meshFor(shape);
    if (mesh->vertexCount == 0) return;
    // The inverse transpose keeps normals perpendicular under uneven scale. With a scale of (2, 1,
    // 1), the normal (1, 1, 0) becomes (0.5, 1, 0), where the model matrix itself would tilt it
    // the wrong way. The shader normalizes the length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    // An unlit sprite or quad may have been drawn just before, and drawUnitSquare() does not reset
    // this flag.
    glUniform1i(uUnlit_, 0);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glBindVertexArray(mesh->vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh->vertexCount);
    lastTriangles_ += static_cast<std::size_t>(mesh->vertexCount / 3);
}

void SceneRenderer::draw(const Scene& scene, int viewportWidth, int viewportHeight,
                         const SceneView& view) {
    lastTriangles_ = 0;
    glViewport(0, 0, viewportWidth, viewportHeight);
    Camera* camera = activeCamera(scene);
    // An active Camera takes precedence over view.eye, which only serves scenes without one.
    const GameObject* eyeObject = camera ? &camera->gameObject() : view.eye;
    const Vec4 sky = camera      ? camera->backgroundColor
                     : eyeObject ? kPlainSky
                                 : Vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!eyeObject || viewportWidth <= 0 || viewportHeight <= 0) {
        dropUnseenStandIns();
        dropUnseen();
        return;
    }
    // The correction is a world-space matrix, so it goes on the left of a model matrix. Without
    // poses it is the identity and objects stay at their transforms.
    auto correction = [&view](const GameObject& object) {
        return view.poses ? view.poses->correction(object) : glm::mat4(1.0f);
    };

    const Transform& eye = eyeObject->transform();
    Vec3 eyePosition = eye.position();
    Quat eyeRotation = eye.rotation();
    const glm::mat4 eyeShift = correction(*eyeObject);
    if (eyeShift != glm::mat4(1.0f)) {
        // A camera mounted on a body rides with the body's drawn pose.
        eyePosition = Vec3(eyeShift * Vec4(eyePosition, 1.0f));
        // The mat3 drops the translation, which has no place in a rotation; it was already applied
        // to the position.
        eyeRotation = glm::quat_cast(glm::mat3(eyeShift)) * eyeRotation;
    } else if (view.subject) {
        // A free camera takes over only the displacement of its subject, not the turn. If the
        // correction moves the subject from (10, 0, 0) to (10.2, 0, 0), the eye also shifts by
        // (0.2, 0, 0), so the subject keeps its place in the picture.
        const Vec3 at = view.subject->transform().position();
        eyePosition += Vec3(correction(*view.subject) * Vec4(at, 1.0f)) - at;
    }
    const CameraMatrices cam = cameraMatrices(
        eyePosition, eyeRotation, camera ? camera->fieldOfView : kPlainFieldOfView,
        camera ? camera->nearClip : kPlainNearClip, camera ? camera->farClip : kPlainFarClip,
        static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight));
    const glm::mat4 viewProj = cam.projection * cam.view;

    // This is the way the light travels; the fragment shader negates it. It must have unit length,
    // because the shader uses the dot product directly as brightness.
    Vec3 lightDir = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
    // A scene built without a light (the physics sandbox) gets a plain sun, so its
    // faces still read apart.
    Vec3 lightColor(0.65f);
    if (DirectionalLight* sun = mainLight(scene)) {
        lightDir = sun->transform().forward();
        lightColor = Vec3(sun->color) * sun->intensity;
    }
    Vec3 ambient(0.38f, 0.40f, 0.45f);
    Vec3 fogColor(0.0f);
    // Equal ends mean no fog, both in the shader and in the horizon choice below, so this default
    // holds unless the scene's lighting turns fog on.
    Vec2 fogRange(0.0f, 0.0f);
    if (SceneLighting* lighting = sceneLighting(scene)) {
        ambient = Vec3(lighting->ambientColor);
        if (lighting->fog) {
            fogColor = Vec3(lighting->fogColor);
            fogRange = Vec2(lighting->fogStart, lighting->fogEnd);
        }
    }

    // The sky meets the fog at the horizon, so the world's edge fades into it.
    const Vec3 horizon = fogRange.y > fogRange.x ? fogColor : Vec3(sky);
    // Drawn before the scene's program, depth and blend settings are made, so objects paint over
    // it and do not depend on the program it used.
    sky_->draw(glm::inverse(viewProj), cam.position, horizon, SkyBackdrop::zenithFor(Vec3(sky)));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a triangle are drawn, and the shader turns the normal of a back face round.
    // That makes the winding below matter for lighting, not for visibility.
    glDisable(GL_CULL_FACE);
    // Our triangles are clockwise seen from the front, and the picture is not mirrored
    // by the view's Z flip, so the front faces arrive clockwise on screen as well.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uEye_, 1, glm::value_ptr(cam.position));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(lightDir));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(lightColor));
    glUniform3fv(uAmbient_, 1, glm::value_ptr(ambient));
    glUniform3fv(uFogColor_, 1, glm::value_ptr(fogColor));
    glUniform2fv(uFogRange_, 1, glm::value_ptr(fogRange));
    // White tint and no picture are the resting state drawMesh() counts on. The program must
    // already be in use, since glUniform calls act on the current one.
    glUniform4f(uTint_, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform1i(uTexture_, 0);
    bindPicture(nullptr, Vec2(0.0f), Vec2(1.0f));

    // Sprites share the camera's rotation, so they face it squarely.
    const Quat facing = eyeRotation;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        const Transform& t = object->transform();
        const glm::mat4 shift = correction(*object);
        const std::vector<ShapeRenderer*> shapes = object->getComponents<ShapeRenderer>();
        for (ShapeRenderer* shape : shapes) {
            if (shape->enabled()) drawMesh(*shape, shift * modelMatrix(t));
        }
        // Disabled renderers are in this list too, as the check above shows, so switching off a
        // shape hides the object and does not bring up its collider.
        if (shapes.empty()) {
            for (Collider* collider : object->getComponents<Collider>()) {
                if (!collider->enabled() || collider->isTrigger()) continue;
                StandIn& look = standInFor(*collider);
                if (!look.usable) continue;
                // Setting the colour changes the geometry key, so the mesh is uploaded again only
                // in frames where the colour really differs. Heightfields keep the colours of
                // their own look.
                if (view.colliderColor && look.shape->shape != ShapeKind::Heightfield)
                    look.shape->color = view.colliderColor(*collider);
                drawMesh(*look.shape, shift * modelMatrix(t));
            }
            for (WheelCollider* wheel : object->getComponents<WheelCollider>()) {
                if (!wheel->enabled()) continue;
                StandIn& look = standInFor(*wheel);
                Vec3 at;
                Quat turned;
                // The wheel's pose comes from the collider, not from the object's transform, and
                // no scale is applied. Tyre, rim and spoke share one matrix and so turn together.
                wheel->getWorldPose(at, turned);
                const glm::mat4 model = shift * glm::translate(glm::mat4(1.0f), at) *
                                        glm::mat4_cast(tyreRotation(turned));
                drawMesh(*look.shape, model);
                drawMesh(*look.rim, model);
                drawMesh(*look.spoke, model);
            }
        }
        for (SpriteRenderer* sprite : object->getComponents<SpriteRenderer>()) {
            if (!sprite->enabled()) continue;
            // The camera's rotation replaces the object's own. Scale is passed separately because
            // drawSprite() needs it for both the size and the pivot offset.
            drawSprite(
                *sprite, view,
                shift * glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(facing),
                t.lossyScale());
        }
        const MeshFilter* filter = object->getComponent<MeshFilter>();
        const MeshRenderer* meshRenderer = object->getComponent<MeshRenderer>();
        // Only the built-in quad is drawn from a MeshFilter; an object naming another mesh gets
        // nothing from this branch.
        if (filter && meshRenderer && meshRenderer->enabled() && filter->mesh == kQuadMesh)
            drawTexturedQuad(*meshRenderer, view, shift * modelMatrix(t));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    dropUnseenStandIns();
    dropUnseen();
}

void SceneRenderer::bindPicture(const std::shared_ptr<const Texture2D>& texture, Vec2 uvMin,
                                Vec2 uvMax) {
    // This must precede the bind below, because a first upload leaves GL_TEXTURE_2D unbound. An id
    // of 0 means a missing or malformed picture, and the surface is then drawn in plain colour.
    const unsigned id = textures_.textureFor(texture);
    glUniform1i(uTextured_, id ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    // Corners become origin and extent: (0.25, 0.5) to (0.5, 1) is sent as (0.25, 0.5, 0.25, 0.5).
    glUniform4f(uUvRect_, uvMin.x, uvMin.y, uvMax.x - uvMin.x, uvMax.y - uvMin.y);
}

// The caller binds any picture beforehand. Tint and picture are reset after the draw, or the next
// shape would inherit them.
void SceneRenderer::drawUnitSquare(const glm::mat4& model, Vec4 tint, bool unlit) {
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniform1i(uUnlit_, unlit ? 1 : 0);
    glUniform4fv(uTint_, 1, glm::value_ptr(tint));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glBindVertexArray(sprite_.vao);
    glDrawArrays(GL_TRIANGLES, 0, sprite_.vertexCount);
    glUniform4f(uTint_, 1.0f, 1.0f, 1.0f, 1.0f);
    bindPicture(nullptr, Vec2(0.0f), Vec2(1.0f));
    lastTriangles_ += 2;
}

void SceneRenderer::drawSprite(const SpriteRenderer& sprite, const SceneView& view,
                               const glm::mat4& placed, Vec3 scale) {
    // Without a library, a name or a match, art stays null and the sprite is a plain square of its
    // own size and colour, centred on the object.
    const std::shared_ptr<const Sprite> art =
        view.sprites && !sprite.sprite.empty() ? view.sprites->sprite(sprite.sprite) : nullptr;
    // A sprite's own size is its pixels over its pixels per unit, about its pivot.
    Vec2 size = sprite.size;
    Vec2 offset(0.0f);
    if (art) {
        size = art->worldSize();
        // Moves the square's centre so that the pivot lands on the object. A 2 by 4 sprite with
        // pivot (0.5, 0) gets the offset (0, 2) and stands on its position.
        offset = (Vec2(0.5f) - art->pivot) * size;
        bindPicture(art->texture, art->uvMin(), art->uvMax());
    }
    // The offset is scaled along with the size, so the pivot stays in place at any scale,
    // including a negative one that mirrors the sprite.
    const glm::mat4 model =
        placed * glm::translate(glm::mat4(1.0f), Vec3(offset * Vec2(scale), 0.0f)) *
        glm::scale(glm::mat4(1.0f), Vec3(size.x * scale.x, size.y * scale.y, 1.0f));
    drawUnitSquare(model, sprite.color, true);
}

void SceneRenderer::drawTexturedQuad(const MeshRenderer& renderer, const SceneView& view,
                                     const glm::mat4& model) {
    const Material& material = renderer.material;
    // With no texture named, the picture cleared by the previous draw stays cleared and the quad
    // shows its material colour alone.
    if (view.sprites && !material.mainTexture.empty())
        bindPicture(view.sprites->texture(material.mainTexture), Vec2(0.0f), Vec2(1.0f));
    drawUnitSquare(model, material.color, isUnlitShader(material.shader));
}

}  // namespace engine
