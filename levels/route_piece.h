#pragma once
// One piece of a level's road, as a level file writes it. Lengths are metres along
// the ground, angles degrees; a positive turn bends to the right seen from above.

#include <string>

namespace levels {

enum class PieceKind {
    Straight,  ///< flat or with a steady rise over its length
    Curve,     ///< turns by `turnDegrees` over `length`, banked by `bankDegrees`
    Slope,     ///< climbs (or with a negative rise descends) smoothly over `length`
    Ramp,      ///< a kicker that rises by `rise` at its end, for a jump over the next gap
    Gap,       ///< no road for `length`: the truck jumps it; `rise` is the landing's height
    Plank,     ///< a narrow straight, `width` wide
};

struct RoutePiece {
    PieceKind kind = PieceKind::Straight;
    float length = 0.0f;       ///< metres measured on the ground plan, above 0
    float turnDegrees = 0.0f;  ///< Curve only: heading change, right positive
    float rise = 0.0f;         ///< height gained over the piece (negative descends); a gap's
                               ///< rise is its landing's height above the take-off
    float width = 0.0f;        ///< road width; 0 keeps the level's width
    float bankDegrees = 0.0f;  ///< Curve only: the road tilts into the turn
};

/// "straight", "curve", "slope", "ramp", "gap", "plank"; false for anything else.
bool pieceKindFromName(const std::string& name, PieceKind& kind);
const char* pieceKindName(PieceKind kind);

}  // namespace levels
