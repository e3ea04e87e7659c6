#pragma once
// Tyre grip by ground surface, one asset shared by every wheel
// ("VHX Assets/VHX_GroundMaterials" under content/assets/, as JSON).
// Entry 0 is the default surface.

#include <string>
#include <vector>

#include "engine/core/visitor.h"

struct VHX_GroundMaterialFrictions {
    /// Name of the physics material of the ground colliders this entry is for.
    std::string groundMaterial;
    float forwardStiffness = 1.0f;   ///< factor on the forward friction curve
    float sidewaysStiffness = 1.0f;  ///< factor on the sideways friction curve
    float slip = 0.25f;              ///< total slip above which the ground particles emit
    float damp = 1.0f;               ///< wheel spin damping on this ground, N·m·s
    std::string groundParticles;
    std::string groundSound;

    void describe(engine::Visitor& v);
};

class VHX_GroundMaterials {
public:
    static constexpr const char* kResourcePath = "VHX Assets/VHX_GroundMaterials";

    std::vector<VHX_GroundMaterialFrictions> frictions{VHX_GroundMaterialFrictions{}};
    bool useTerrainSplatMapForGroundFrictions = false;
    /// Name of the physics material terrain colliders use; their splat layers pick the entry.
    std::string terrainPhysicMaterial;

    void describe(engine::Visitor& v);
};
