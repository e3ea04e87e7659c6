/*
 * Hands every field of a surface entry, and of the table that holds the entries, to a visitor
 * under a fixed name, so one routine serves any visitor in both directions.
 */
#include "vehicle/ground_materials.h"

void VHX_GroundMaterialFrictions::describe(engine::Visitor& v) {
    v.field("groundMaterial", groundMaterial);
    v.field("forwardStiffness", forwardStiffness);
    v.field("sidewaysStiffness", sidewaysStiffness);
    v.field("slip", slip);
    v.field("damp", damp);
    v.field("groundParticles", groundParticles);
    v.field("groundSound", groundSound);
}

void VHX_GroundMaterials::describe(engine::Visitor& v) {
    v.field("frictions", frictions);
    v.field("useTerrainSplatMapForGroundFrictions", useTerrainSplatMapForGroundFrictions);
    v.field("terrainPhysicMaterial", terrainPhysicMaterial);
}
