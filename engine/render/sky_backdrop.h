#pragma once
// The sky behind a 3D view: a gradient from the horizon's colour (the fog's, so
// distant ground melts into it) up to a deeper blue overhead, drawn over the whole
// viewport before the scene, by view direction, so the horizon stays level as the
// camera turns.
//
// Needs a current OpenGL 3.3 core context for its whole life.

#include "engine/core/math.h"

namespace engine {

class SkyBackdrop {
public:
    SkyBackdrop();
    ~SkyBackdrop();
    SkyBackdrop(const SkyBackdrop&) = delete;
    SkyBackdrop& operator=(const SkyBackdrop&) = delete;

    /// Fills the viewport; `inverseViewProjection` turns clip space back into the world.
    /// Leaves depth untouched and depth testing off.
    void draw(const glm::mat4& inverseViewProjection, Vec3 eye, Vec3 horizon, Vec3 zenith);

    /// The colour overhead for a sky whose colour at the horizon is `horizon`.
    static Vec3 zenithFor(Vec3 horizon);

private:
    unsigned program_ = 0;
    unsigned vao_ = 0;
    int uInverse_ = -1, uEye_ = -1, uHorizon_ = -1, uZenith_ = -1;
};

}  // namespace engine
