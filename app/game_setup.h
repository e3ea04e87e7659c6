#pragma once
// What every run of the game sets up before its first scene: each game folder's
// component types, the game's script commands and the assets behaviours read.
// The player and the tests that run the real scenes share it, so a new folder is
// registered in one place.

#include "engine/headless/engine_host.h"
#include "levels/level_library.h"
#include "vehicle/vehicle_assets.h"

/// The game's assets for one run; they must outlive the engine host using them.
struct GameAssets {
    VehicleAssets vehicles;
    levels::LevelLibrary levels;
};

void setUpGame(engine::EngineHost& host, GameAssets& assets);
