/*
 * Turns argv into one GameOptions that serves both the window and the headless run. The parser
 * binds most options straight to their fields and the rest to locals, which are converted after
 * parsing. Checks run in order: the parser's own validators, then the window size, then the rules
 * between options, and the first failure ends the call. Settings common to both modes are gathered
 * in the headless half and then copied to the desktop half, so that copy must stay after the last
 * of them is written.
 */
#include "app/game_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/platform/data_paths.h"

namespace {

/// Window sides the player accepts, in pixels; beyond this no display shows it.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
/// A frame count past this is a typing slip, not a run anyone waits for.
constexpr int kMaxFrames = 100'000'000;

/// "WIDTHxHEIGHT", each side a plain number in range; nothing before or after.
bool parseWindowSize(std::string_view text, int& width, int& height) {
    // Splits at the first x, so 1280x720 gives 1280 and 720, while 1280x720x2 leaves 720x2 for the
    // height and is refused because the number stops before the end of the text.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto side = [](std::string_view digits, int& value) {
        // from_chars would accept a minus sign, so a side must start with a digit; the empty test
        // comes first because front() on an empty view is undefined.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return ec == std::errc() && end == digits.data() + digits.size() &&
               value >= kMinWindowSide && value <= kMaxWindowSide;
    };
    // The width may already be written when the height fails, so callers must use neither value
    // after false.
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

/// The first option of `names` that was given and cannot go with `mode`; empty if none.
std::string refusedIn(const CLI::App& app, std::initializer_list<const char*> names) {
    // The order of the list decides which option the message names when several clash.
    for (const char* name : names)
        if (app.count(name) > 0) return name;
    return {};
}

/// Checks the options against each other; a message when they cannot run together.
std::string conflicts(const CLI::App& app, const GameOptions& o, bool hasScript) {
    // Headless leaves through this block either way, so the window rules below do not apply to it;
    // --frame-dt and --realtime are therefore accepted here.
    if (o.runHeadless) {
        if (auto name = refusedIn(app, {"--screenshot", "--stats", "--windowed", "--fullscreen",
                                        "--headless-fallback"});
            !name.empty())
            return name + " needs a window; it cannot be used with --headless";
        if (app.count("--scene") && !hasScript && !app.count("--frames"))
            return "--scene without --script runs that scene headless for --frames N frames; "
                   "give --frames";
        return {};
    }
    // From here the run starts with a window. That holds with --headless-fallback too: --realtime
    // is refused even though such a run may end up headless.
    if (auto name = refusedIn(app, {"--realtime"}); !name.empty())
        return name + " paces headless runs; the window always runs on the real clock";
    if (app.count("--frame-dt") && !hasScript)
        return "--frame-dt sets the length of simulated frames; use it with --script or "
               "--headless";
    if (app.count("--screenshot") && !app.count("--frames"))
        return "--screenshot needs --frames N (the frame to capture)";
    if (o.headlessFallback) {
        if (auto name = refusedIn(app, {"--screenshot", "--stats"}); !name.empty())
            return name +
                   " cannot be honoured by the headless fallback; drop "
                   "--headless-fallback";
    }
    return {};
}

}  // namespace

std::optional<GameOptions> parseGameOptions(int argc, char** argv, std::ostream& out,
                                            std::ostream& err, int& exitCode) {
    GameOptions o;
    // References into o, so options bound to them below write straight into the result.
    engine::HeadlessOptions& options = o.headless;
    engine::DesktopOptions& desktop = o.desktop;
    // Defaults go in before parsing, since an option that is not given leaves its bound variable
    // as it is.
    options.host.contentDir = engine::defaultContentDir();
    options.host.dataDir = engine::defaultDataDir();

    CLI::App app{"Haul Road, a truck-delivery game"};
    app.set_version_flag("--version", std::string("haulroad ") + HR_VERSION);
    std::string script;
    app.add_flag("--headless", o.runHeadless, "Run without a window on a simulated clock");
    app.add_flag("--headless-fallback", o.headlessFallback,
                 "Run the headless demo when no window can be opened (else exit 1)");
    app.add_option("--script", script, "Script to run (headless default: the demo)")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", options.host.dataDir, "Folder for saved data");
    app.add_option("--content-dir", options.host.contentDir, "Folder with scenes and assets")
        ->check(CLI::ExistingDirectory);
    app.add_option("--frame-dt", options.frameSeconds, "Seconds per simulated frame")
        ->check(CLI::Range(1e-4, 1.0));
    app.add_option("--gui-passes", options.host.guiPasses, "Immediate-mode GUI passes per frame")
        ->check(CLI::Range(1, 16));
    app.add_option("--scene", options.startScene,
                   "Scene to start in (default: the first of the build)");
    app.add_flag("--quiet", options.quiet, "Do not echo log lines to stderr");
    app.add_flag("--autopilot", o.autopilot, "Let the autopilot drive every level started");
    std::string network;
    app.add_option("--network", network, "Force the network state: offline, lan or carrier")
        ->check(CLI::IsMember({"offline", "lan", "carrier"}));
    std::string platform;
    app.add_option("--platform", platform, "Behave as on this platform: android or linux")
        ->check(CLI::IsMember({"android", "linux"}));
    app.add_option("--streaming-assets", options.host.streamingAssetsDir,
                   "Folder of the shipped assets")
        ->check(CLI::ExistingDirectory);
    app.add_option("--resources", options.host.resourcesDir, "Folder of the packaged resources")
        ->check(CLI::ExistingDirectory);
    app.add_option("--passphrase-file", options.host.passphraseFile,
                   "File whose first line replaces the build's cipher passphrase")
        ->check(CLI::ExistingFile);
    std::string iconServer;
    app.add_option("--icon-server", iconServer,
                   "Address of the cross-promotion picture server (ends in /) for this run");
    std::uint32_t seed = 0;
    // The option handle is kept because 0 is a valid seed, so the value alone cannot tell whether
    // --seed was given.
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "Seed of the game's chance (default: a fresh one)");
    app.add_flag("--realtime", options.realtime,
                 "Headless: pace frames to the wall clock instead of simulating them");
    std::string windowed;
    app.add_option("--windowed", windowed, "Window size WxH (default 1280x720)");
    app.add_flag("--fullscreen", desktop.window.fullscreen, "Fill the screen");
    std::string screenshot;
    app.add_option("--screenshot", screenshot, "Write a PNG of frame --frames, then quit");
    // 0 stands for not given, which is unambiguous because the accepted range starts at 1.
    int frames = 0;
    app.add_option("--frames", frames, "Quit after this many frames")
        ->check(CLI::Range(1, kMaxFrames));
    app.add_flag("--stats", desktop.stats, "Print CPU time per frame by part at the end");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // --help and --version arrive as Success, which derives from ParseError, so this handler
        // must come before the next one or they would end as usage errors.
        exitCode = app.exit(e, out, err);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        err << "haulroad: " << e.what() << " (see --help)\n";
        exitCode = kExitUsage;
        return std::nullopt;
    }
    auto refuse = [&](const std::string& message) {
        err << "haulroad: " << message << "\n";
        exitCode = kExitUsage;
        return std::nullopt;
    };
    if (!windowed.empty() &&
        !parseWindowSize(windowed, desktop.window.width, desktop.window.height))
        return refuse("--windowed wants WIDTHxHEIGHT, each side " + std::to_string(kMinWindowSide) +
                      " to " + std::to_string(kMaxWindowSide) + " pixels, for example 1280x720");
    if (const std::string clash = conflicts(app, o, !script.empty()); !clash.empty())
        return refuse(clash);

    // An empty string means the option was not given, and the field then keeps its own default.
    if (!network.empty()) options.host.network = engine::parseNetworkReachability(network);
    if (!platform.empty()) options.host.platform = engine::parsePlatformKind(platform);
    if (!script.empty()) options.script = script;
    if (!iconServer.empty()) options.host.iconServerUrl = iconServer;
    if (seedOption->count() > 0) options.host.seed = seed;
    if (frames > 0) options.frames = static_cast<std::uint64_t>(frames);
    desktop.windowSizeGiven = !windowed.empty();
    // The host settings are copied whole, so each override above must already be in place: a
    // --seed 7 applied after this line would reach only the headless half. Both halves are needed
    // because a window run may fall back to headless.
    desktop.host = options.host;
    desktop.startScene = options.startScene;
    desktop.script = options.script;
    desktop.frameSeconds = options.frameSeconds;
    desktop.quiet = options.quiet;
    // A missing --frames arrives here as 0, while the headless field above is left untouched.
    desktop.frames = frames;
    if (!screenshot.empty()) desktop.screenshot = screenshot;
    return o;
}
