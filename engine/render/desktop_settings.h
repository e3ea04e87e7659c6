#pragma once
// The desktop player's own settings, kept in settings.json in the player's config
// folder: window size, full screen, volume, control mode and key bindings. Read at
// start, written whenever one changes in game. A file that cannot be used is moved
// aside (kept, never deleted) and the defaults take its place.

#include <filesystem>
#include <map>
#include <string>

namespace engine {

struct DesktopSettings {
    static constexpr const char* kFileName = "settings.json";

    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    /// The player's volume, 0 to 1 (- and = in the window), on top of the game's own
    /// master volume, which the game lowers and raises itself (a paused level is silent).
    float volume = 1.0f;
    /// How the player steers: "keyboard" (keys and controller) or "mobile" (the
    /// on-screen controls, pressed with mouse or touch).
    std::string controlMode = "keyboard";
    /// Driving action ("gas", "brake", "left", "right") to the key that does it, by
    /// SDL's key names ("W", "Up", "Space"). The arrow keys always drive as well.
    std::map<std::string, std::string> keyBindings{
        {"gas", "W"}, {"brake", "S"}, {"left", "A"}, {"right", "D"}};

    /// Reads `file`; a missing file gives the defaults. A file that is not valid
    /// settings is renamed to "<file>.bad-DATE-TIME", logged, and replaced by the
    /// defaults.
    static DesktopSettings load(const std::filesystem::path& file);
    /// Writes through a temporary file, so a crash never leaves half a file; false
    /// (logged) when it cannot.
    bool save(const std::filesystem::path& file) const;

    friend bool operator==(const DesktopSettings&, const DesktopSettings&) = default;
};

}  // namespace engine
