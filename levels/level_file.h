#pragma once
// A level as data: content/levels/level_NN.json.
//
//   {
//     "level": 5,
//     "start": { "position": [2600, 0, -300], "heading": 180 },
//     "end":   { "position": [2283, -2.3, -631], "heading": 270 },
//     "width": 9, "surface": "Asphalt",
//     "pieces": [ { "straight": 40 }, { "curve": 30, "turn": 90, "bank": 6 },
//                 { "slope": 60, "rise": -12 }, { "ramp": 12, "rise": 2.5 },
//                 { "gap": 14, "rise": -1 }, { "plank": 30, "width": 3.5 } ],
//     "items": [ { "kind": "spikes", "at": 120, "offset": -2 },
//                { "kind": "stunt", "at": 300, "length": 60 } ]
//   }
//
// A piece is one key naming its kind with its length, plus "rise" and "width", and
// for a curve "turn" and "bank". Items stand at a distance along the route ("at", metres
// from the start) and an offset across it (metres, right positive); zones also have a
// "length" along the route. Headings are degrees about the vertical axis, 0 along +Z,
// 90 along +X. Any other key is an error, so a typing mistake is never ignored.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "levels/route_piece.h"

namespace levels {

struct RoutePose {
    engine::Vec3 position{0.0f};
    float headingDegrees = 0.0f;
};

enum class ItemKind {
    Spikes,     ///< a spike strip across part of the road
    Obstacle,   ///< a moving block to steer round
    Stunt,      ///< a slow-motion zone with three viewpoints
    Pickup,     ///< a boost pickup
    DownForce,  ///< presses the truck onto the road
    UpForce,    ///< lightens the truck before a jump
};

struct LevelItem {
    ItemKind kind = ItemKind::Pickup;
    float at = 0.0f;      ///< metres along the route
    float offset = 0.0f;  ///< metres across it, right positive
    float length = 0.0f;  ///< zones: metres along the route they cover
};

struct LevelFile {
    int level = -1;
    RoutePose start;
    RoutePose end;
    float width = 9.0f;
    std::string surface = "Asphalt";
    std::vector<RoutePiece> pieces;
    std::vector<LevelItem> items;
};

/// Parses level-file text; on a problem returns nullopt with `error` naming the
/// file label, the piece or item and the key.
std::optional<LevelFile> parseLevelFile(std::string_view text, std::string_view label,
                                        std::string& error);
std::optional<LevelFile> loadLevelFile(const std::filesystem::path& file, std::string& error);

const char* itemKindName(ItemKind kind);

}  // namespace levels
