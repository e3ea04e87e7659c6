#pragma once
// Keyboard input as behaviours read it: named axes (-1 to 1) and keys.
//
// Whoever drives writes it: the desktop front end from the keyboard, tests and
// tools directly. Key presses and releases count from the frame after they are
// written: beginFrame() (the frame loop's input poll) turns them into "down this
// frame" and "up this frame".

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class KeyCode {
    None,
    Space,
    LeftShift,
    LeftControl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

/// "Space", "LeftShift", "LeftControl", "A" to "Z"; nullopt for any other name.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

class Input {
public:
    /// The axis's value clamped to -1..1; 0 for an axis nobody wrote.
    float getAxis(std::string_view axis) const;
    void setAxis(std::string_view axis, float value);

    bool getKey(KeyCode key) const { return held(key, now_); }
    /// Pressed since the previous frame.
    bool getKeyDown(KeyCode key) const { return held(key, now_) && !held(key, before_); }
    bool getKeyUp(KeyCode key) const { return !held(key, now_) && held(key, before_); }
    /// By name; unknown names read as not held.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;

    void setKey(KeyCode key, bool down);

    /// The device's acceleration in g, in the screen's axes: x to the right, y up the
    /// screen, z out of it towards the player. A phone lying flat, face up, reads
    /// (0, 0, -1); tilting it to the right makes x positive. Without a sensor (the
    /// desktop) the front end writes a stand-in.
    Vec3 acceleration() const { return acceleration_; }
    void setAcceleration(Vec3 g) { acceleration_ = g; }
    /// Takes the keys written since the last frame; call once per frame before update.
    void beginFrame();
    /// Releases every key and zeroes every axis.
    void clear();

private:
    using Keys = std::array<bool, static_cast<std::size_t>(KeyCode::Count)>;
    static bool held(KeyCode key, const Keys& keys) { return keys[static_cast<std::size_t>(key)]; }

    std::map<std::string, float, std::less<>> axes_;
    Vec3 acceleration_{0.0f, 0.0f, -1.0f};
    Keys written_{};
    Keys now_{};
    Keys before_{};
};

}  // namespace engine
