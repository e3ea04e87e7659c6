/*
 * Loads and saves the player's settings as JSON. Loading accepts a file as a whole or not at all:
 * a parse error, wrong type or bad value throws, and one handler sets the file aside and writes
 * the defaults. Keys that are absent keep their defaults, and unknown top-level keys are ignored.
 * Saving goes through a second file that is renamed over the real one.
 */
#include "engine/render/desktop_settings.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// Both limits are themselves allowed, and they apply to width and height alike.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
const char* const kControlModes[] = {"keyboard", "mobile"};

using nlohmann::json;

/// The settings in `doc`, or an exception naming the first field that is wrong.
DesktopSettings fromJson(const json& doc) {
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    DesktopSettings s;
    // An absent key leaves the default in `value`; a value of the wrong type, such as a string,
    // makes get() throw.
    auto side = [&doc](const char* key, int& value) {
        if (!doc.contains(key)) return;
        value = doc.at(key).get<int>();
        if (value < kMinSide || value > kMaxSide)
            throw std::runtime_error(std::string(key) + " out of range");
    };
    side("windowWidth", s.windowWidth);
    side("windowHeight", s.windowHeight);
    if (doc.contains("fullscreen")) s.fullscreen = doc.at("fullscreen").get<bool>();
    if (doc.contains("volume")) {
        s.volume = doc.at("volume").get<float>();
        if (!(s.volume >= 0.0f && s.volume <= 1.0f))
            throw std::runtime_error("volume is not between 0 and 1");
    }
    if (doc.contains("controlMode")) {
        s.controlMode = doc.at("controlMode").get<std::string>();
        if (std::find(std::begin(kControlModes), std::end(kControlModes), s.controlMode) ==
            std::end(kControlModes))
            throw std::runtime_error("controlMode '" + s.controlMode + "' is unknown");
    }
    if (doc.contains("keyBindings")) {
        for (const auto& [action, key] : doc.at("keyBindings").items()) {
            // The default bindings double as the list of allowed actions. A file naming only "gas"
            // changes that one and leaves the other three. Key names are not checked here;
            // DesktopInput::setBindings() does that.
            if (!s.keyBindings.contains(action))
                throw std::runtime_error("keyBindings: unknown action '" + action + "'");
            s.keyBindings[action] = key.get<std::string>();
        }
    }
    return s;
}

// The names must match those fromJson() reads, or a saved value would come back as its default.
json toJson(const DesktopSettings& s) {
    return json{{"windowWidth", s.windowWidth}, {"windowHeight", s.windowHeight},
                {"fullscreen", s.fullscreen},   {"volume", s.volume},
                {"controlMode", s.controlMode}, {"keyBindings", s.keyBindings}};
}

std::string nowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream stamp;
    stamp << std::put_time(&local, "%Y%m%d-%H%M%S");
    return stamp.str();
}

/// Moves a bad file out of the way under a name no earlier bad file has.
void keepAside(const std::filesystem::path& file, const std::string& why) {
    std::filesystem::path aside = file.string() + ".bad-" + nowStamp();
    // The stamp is only precise to the second, so a second bad file within it gets "-2", the next
    // "-3".
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = file.string() + ".bad-" + nowStamp() + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::error("settings: " + file.string() + " " + why + "; cannot move it aside (" +
                   ec.message() + "); using the defaults");
        return;
    }
    Log::error("settings: " + file.string() + " " + why + "; kept as " + aside.string() +
               ", using the defaults");
}

}  // namespace

DesktopSettings DesktopSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened counts as missing: defaults are returned and nothing is
    // written.
    if (!in) return DesktopSettings{};
    try {
        return fromJson(json::parse(in));
    } catch (const std::exception& e) {
        keepAside(file, std::string("is not usable (") + e.what() + ")");
    }
    const DesktopSettings defaults;
    // The result is not needed: save() logs its own failure, and the defaults are returned either
    // way.
    defaults.save(file);
    return defaults;
}

bool DesktopSettings::save(const std::filesystem::path& file) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Placed beside the target, so the rename stays within one file system.
    const std::filesystem::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << toJson(*this).dump(2) << "\n";
        // Also catches a failed open, since the stream then stays in its failed state. The
        // enclosing block closes the file before the rename.
        if (!out.flush()) {
            Log::error("settings: cannot write " + temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::error("settings: cannot replace " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
