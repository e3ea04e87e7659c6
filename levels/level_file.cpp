/*
 * Turns level JSON into a LevelFile or into one error message. loadLevelFile reads the file and
 * passes its text to parseLevelFile, which parses the JSON and lets level() walk the document,
 * with pose(), piece() and item() reading the parts. These helpers throw a Problem at the first
 * fault they meet, and parseLevelFile catches it, so callers get a complete level or nullopt with
 * an error, and no half-filled level. The name tables serve both reading kinds and printing them.
 */
#include "levels/level_file.h"

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levels {

namespace {

using json = nlohmann::json;

struct KindName {
    PieceKind kind;
    const char* name;
};
// Used in both directions, by pieceKindFromName and pieceKindName. A kind without a row here
// cannot be written in a level file and prints as "?".
constexpr std::array<KindName, 6> kPieceNames{{{PieceKind::Straight, "straight"},
                                               {PieceKind::Curve, "curve"},
                                               {PieceKind::Slope, "slope"},
                                               {PieceKind::Ramp, "ramp"},
                                               {PieceKind::Gap, "gap"},
                                               {PieceKind::Plank, "plank"}}};

struct ItemName {
    ItemKind kind;
    const char* name;
};
constexpr std::array<ItemName, 6> kItemNames{{{ItemKind::Spikes, "spikes"},
                                              {ItemKind::Obstacle, "obstacle"},
                                              {ItemKind::Stunt, "stunt"},
                                              {ItemKind::Pickup, "pickup"},
                                              {ItemKind::DownForce, "downforce"},
                                              {ItemKind::UpForce, "upforce"}}};

/// Thrown inside the parser with the place and the problem; caught at the top.
struct Problem {
    std::string where;
    std::string what;
};

float finiteNumber(const json& value, const std::string& where, const char* key) {
    // The type test has to come before get: on a value of the wrong type the JSON library throws
    // its own exception, which the Problem handler in parseLevelFile would not catch. Integers
    // count as numbers too.
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw Problem{where, std::string("'") + key + "' must be a number"};
    return value.get<float>();
}

float positiveNumber(const json& value, const std::string& where, const char* key) {
    const float v = finiteNumber(value, where, key);
    if (v <= 0.0f) throw Problem{where, std::string("'") + key + "' must be above 0"};
    return v;
}

engine::Vec3 vector3(const json& value, const std::string& where, const char* key) {
    // Exactly three elements are accepted. A bad element is reported under the key of the whole
    // vector, not by its index.
    if (!value.is_array() || value.size() != 3)
        throw Problem{where, std::string("'") + key + "' must be 3 numbers"};
    return {finiteNumber(value[0], where, key), finiteNumber(value[1], where, key),
            finiteNumber(value[2], where, key)};
}

const json& object(const json& value, const std::string& where) {
    if (!value.is_object()) throw Problem{where, "must be an object"};
    return value;
}

RoutePose pose(const json& value, const std::string& where) {
    RoutePose result;
    bool hasPosition = false;
    for (const auto& [key, v] : object(value, where).items()) {
        if (key == "position") {
            result.position = vector3(v, where, "position");
            hasPosition = true;
        } else if (key == "heading") {
            result.headingDegrees = finiteNumber(v, where, "heading");
        } else {
            throw Problem{where, "unknown key '" + key + "'"};
        }
    }
    // The heading may be left out and then stays 0, but a position has to be given.
    if (!hasPosition) throw Problem{where, "'position' is missing"};
    return result;
}

/// Which of "turn", "rise", "width", "bank" a kind of piece takes.
bool pieceTakes(PieceKind kind, const std::string& key) {
    // Every kind takes a width and a rise; a turn and a bank belong to curves alone. A misspelt
    // key ends in false as well, which is how piece() finds it.
    if (key == "width") return true;
    if (key == "turn" || key == "bank") return kind == PieceKind::Curve;
    if (key == "rise") return true;
    return false;
}

RoutePiece piece(const json& value, const std::string& where) {
    RoutePiece result;
    bool named = false;
    // Two passes are needed because the other keys can be judged only once the kind is known, and
    // the JSON library hands out keys sorted by name, not as written. For { "curve": 30, "turn":
    // 90, "bank": 6 } "bank" comes first: this pass passes over it and finds a curve of 30 m, and
    // the second pass then accepts "bank" and "turn".
    for (const auto& [key, v] : object(value, where).items()) {
        PieceKind kind{};
        if (pieceKindFromName(key, kind)) {
            if (named) throw Problem{where, "names two kinds of piece"};
            named = true;
            result.kind = kind;
            result.length = positiveNumber(v, where, key.c_str());
        }
    }
    if (!named) throw Problem{where, "names no kind of piece (straight, curve, slope, ...)"};
    for (const auto& [key, v] : value.items()) {
        PieceKind ignored{};
        if (pieceKindFromName(key, ignored)) continue;
        // Catches keys that belong to another kind and unknown keys alike: a slope with a "bank"
        // fails with "a slope takes no 'bank'".
        if (!pieceTakes(result.kind, key))
            throw Problem{
                where, std::string("a ") + pieceKindName(result.kind) + " takes no '" + key + "'"};
        if (key == "turn") result.turnDegrees = finiteNumber(v, where, "turn");
        if (key == "rise") result.rise = finiteNumber(v, where, "rise");
        if (key == "width") result.width = positiveNumber(v, where, "width");
        if (key == "bank") result.bankDegrees = finiteNumber(v, where, "bank");
    }
    if (result.kind == PieceKind::Curve && result.turnDegrees == 0.0f)
        throw Problem{where, "a curve needs a 'turn'"};
    return result;
}

LevelItem item(const json& value, const std::string& where) {
    LevelItem result;
    bool hasKind = false;
    bool hasAt = false;
    for (const auto& [key, v] : object(value, where).items()) {
        if (key == "kind") {
            // A kind that is not text is turned into an empty name instead of being passed to get,
            // which would throw. It matches no table row and is reported as an unknown kind.
            const std::string name = v.is_string() ? v.get<std::string>() : std::string();
            const auto found = std::find_if(kItemNames.begin(), kItemNames.end(),
                                            [&](const ItemName& n) { return name == n.name; });
            if (found == kItemNames.end()) throw Problem{where, "unknown kind '" + name + "'"};
            result.kind = found->kind;
            hasKind = true;
        } else if (key == "at") {
            // Any finite number is accepted here, even a negative one, since the route's length is
            // not known yet; checkLevel later compares the position and the offset with the road.
            result.at = finiteNumber(v, where, "at");
            hasAt = true;
        } else if (key == "offset") {
            result.offset = finiteNumber(v, where, "offset");
        } else if (key == "length") {
            result.length = positiveNumber(v, where, "length");
        } else {
            throw Problem{where, "unknown key '" + key + "'"};
        }
    }
    if (!hasKind || !hasAt) throw Problem{where, "needs a 'kind' and an 'at'"};
    return result;
}

LevelFile level(const json& document) {
    LevelFile result;
    bool hasStart = false;
    bool hasEnd = false;
    for (const auto& [key, v] : object(document, "the document").items()) {
        if (key == "level") {
            // The integer test comes first, so 3.5 or a text is refused before get<int> reads it.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 14)
                throw Problem{"the document", "'level' must be a whole number from 0 to 14"};
            result.level = v.get<int>();
        } else if (key == "start") {
            result.start = pose(v, "start");
            hasStart = true;
        } else if (key == "end") {
            result.end = pose(v, "end");
            hasEnd = true;
        } else if (key == "width") {
            result.width = positiveNumber(v, "the document", "width");
        } else if (key == "surface") {
            if (!v.is_string()) throw Problem{"the document", "'surface' must be text"};
            result.surface = v.get<std::string>();
        } else if (key == "pieces") {
            if (!v.is_array() || v.empty())
                throw Problem{"the document", "'pieces' must be a list of pieces"};
            // List order is kept, and it matters: checkGaps judges a gap by the pieces just before
            // and after it. Places are numbered from 1 in messages, as in the level checks.
            for (std::size_t i = 0; i < v.size(); ++i)
                result.pieces.push_back(piece(v[i], "piece " + std::to_string(i + 1)));
        } else if (key == "items") {
            if (!v.is_array()) throw Problem{"the document", "'items' must be a list"};
            for (std::size_t i = 0; i < v.size(); ++i)
                result.items.push_back(item(v[i], "item " + std::to_string(i + 1)));
        } else {
            throw Problem{"the document", "unknown key '" + key + "'"};
        }
    }
    // A level still below 0 means the key was absent, because accepted numbers start at 0 and the
    // default is -1. In the same way no pieces means no "pieces" key, as an empty list was refused
    // above.
    if (result.level < 0 || !hasStart || !hasEnd || result.pieces.empty())
        throw Problem{"the document", "needs 'level', 'start', 'end' and 'pieces'"};
    return result;
}

}  // namespace

bool pieceKindFromName(const std::string& name, PieceKind& kind) {
    // Leaves `kind` untouched when no name matches, so callers may use it only after a true
    // result.
    for (const KindName& entry : kPieceNames) {
        if (name == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

const char* pieceKindName(PieceKind kind) {
    for (const KindName& entry : kPieceNames)
        if (entry.kind == kind) return entry.name;
    return "?";
}

const char* itemKindName(ItemKind kind) {
    for (const ItemName& entry : kItemNames)
        if (entry.kind == kind) return entry.name;
    return "?";
}

std::optional<LevelFile> parseLevelFile(std::string_view text, std::string_view label,
                                        std::string& error) {
    // With exceptions switched off by the last argument, a syntax error comes back as a discarded
    // value, which is tested next.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = std::string(label) + ": not a JSON document";
        return std::nullopt;
    }
    try {
        return level(document);
    } catch (const Problem& problem) {
        // Joins label, place and reason, for example "level_05.json: piece 3: 'rise' must be a
        // number".
        error = std::string(label) + ": " + problem.where + ": " + problem.what;
        return std::nullopt;
    }
}

std::optional<LevelFile> loadLevelFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the level file";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The path serves as the label, so a parse error names the file it came from.
    return parseLevelFile(text.str(), file.string(), error);
}

}  // namespace levels
