/*
 * Paints a vertical colour gradient behind the scene with a single triangle. The constructor links
 * the program and looks up its uniforms, each draw sets them and paints, and the destructor frees
 * the GL objects, so all three need the context current. The gradient follows the world direction
 * of each pixel, which the fragment shader recovers from the inverse matrix and the eye position.
 */
#include "engine/render/sky_backdrop.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_program.h"

namespace engine {

namespace {

// One triangle that covers the viewport, made from the vertex index alone.
constexpr const char* kVertexShader = R"(#version 330 core
out vec2 vClip;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's point on the far plane is taken back to the world, and dividing by w undoes the
// perspective. Directions below the horizon clamp to its colour. The square root speeds up the
// early change: a dir.y of 0.25 is already halfway to the zenith colour.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverse;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    vec4 far = uInverse * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    // Most of the change happens low down, as in a clear day's sky.
    float up = clamp(dir.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
}
)";

}  // namespace

SkyBackdrop::SkyBackdrop() {
    program_ = linkShaderProgram(kVertexShader, kFragmentShader, "sky");
    uInverse_ = glGetUniformLocation(program_, "uInverse");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uHorizon_ = glGetUniformLocation(program_, "uHorizon");
    uZenith_ = glGetUniformLocation(program_, "uZenith");
    // Core profile draws need a vertex array bound, even one without attributes.
    glGenVertexArrays(1, &vao_);
}

SkyBackdrop::~SkyBackdrop() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// A horizon of (0.8, 0.8, 0.8) gives about (0.36, 0.50, 0.74).
Vec3 SkyBackdrop::zenithFor(Vec3 horizon) {
    // Deeper and bluer than the horizon: less red and green, a little less blue.
    return Vec3(horizon.r * 0.45f, horizon.g * 0.62f, horizon.b * 0.92f);
}

void SkyBackdrop::draw(const glm::mat4& inverseViewProjection, Vec3 eye, Vec3 horizon,
                       Vec3 zenith) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    glUniformMatrix4fv(uInverse_, 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
    glUniform3fv(uEye_, 1, glm::value_ptr(eye));
    glUniform3fv(uHorizon_, 1, glm::value_ptr(horizon));
    glUniform3fv(uZenith_, 1, glm::value_ptr(zenith));
    glBindVertexArray(vao_);
    // No vertex buffer is read: indices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), whose
    // long edge just touches the viewport corner (1, 1).
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    // Clearing depth obeys this mask too, so leaving it off would make a later depth clear do
    // nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
