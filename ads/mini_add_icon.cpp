/*
 * Shows a cross-promotion icon from an entry text that names a package and yields up to three PNG
 * pictures, cached in the persistent data folder. update first takes the entry, which starts
 * Temp_atbackend_GetAddPackage; that routine finds or downloads the files and sets flags in
 * state_. Later updates read those flags in chooseDisplay and start either a single picture or a
 * repeating rotation of three with fades. The display routines look in the cache first and
 * download on a miss. The five variants at the end differ in the MorrowAds member they pass to
 * their base.
 */
#include "ads/mini_add_icon.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "ads/screen_fader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/app_info.h"
#include "engine/platform/links.h"
#include "engine/platform/platform_files.h"
#include "engine/platform/web.h"
#include "engine/ui/image.h"
#include "engine/visual/mesh_filter.h"
#include "engine/visual/png_codec.h"
#include "engine/visual/sprite_library.h"
#include "engine/visual/sprite_renderer.h"
#include "startup/morrow_ads.h"

namespace {

using engine::Log;

// The rotation's beats, in seconds of real time, and its fade speeds (share per second).
constexpr float kMainPictureSeconds = 4.0f;
constexpr float kOtherPictureSeconds = 2.5f;
constexpr float kDarkSeconds = 1.5f;
constexpr float kFadeOutSpeed = 0.8f;
constexpr float kFadeInSpeed = 1.5f;
// How far the position operations move the icon.
constexpr float kSideStep = 4.0f;
// Outside text quoted in log lines is cut to this many characters.
constexpr std::size_t kQuotedLength = 80;

/// Outside text for a log line: cut short, and control characters shown as "?" so a
/// remote document cannot write lines of its own into the log.
std::string quotedOutside(std::string_view text) {
    std::string shown(text.substr(0, kQuotedLength));
    // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
    // 0x20 and turn every non-ASCII character into question marks.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() <= kQuotedLength) return "\"" + shown + "\"";
    return "\"" + shown + "...\" (" + std::to_string(text.size()) + " characters)";
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test must come first, because this form of std::equal reads as many characters of
    // text as prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

/// Pictures come from web servers only: an entry naming a local path or another
/// scheme must not make the game read files of the machine.
bool isWebAddress(std::string_view address) {
    return startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
}

}  // namespace

// ---- names --------------------------------------------------------------------------

std::string MiniADdIcon::getFileName(std::string_view entry) {
    // An entry lacking either a slash or a dot is returned whole, so a bare "com.x.game" keeps its
    // ".game". A path without a dot also comes back whole, and isPlainFileName then refuses it for
    // its slashes.
    if (entry.find('/') == std::string_view::npos || entry.find('.') == std::string_view::npos)
        return std::string(entry);
    const std::string_view segment = entry.substr(entry.rfind('/') + 1);
    // Cutting at the last dot removes just the extension: "a/b/com.x.game.png" gives "com.x.game".
    const std::size_t dot = segment.rfind('.');
    // A last segment without "." names no package.
    if (dot == std::string_view::npos) return {};
    return std::string(segment.substr(0, dot));
}

// The accepted name becomes part of a cache path and of the store link. Refusing separators, "."
// and ".." keeps it a single path component inside the data folder.
bool MiniADdIcon::isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPackageNameLength || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The range test comes before isalnum, so letters that a locale adds above ASCII are not
        // accepted.
        return (u < 0x80 && std::isalnum(u)) || c == '.' || c == '_' || c == '-';
    });
}

std::string MiniADdIcon::packageName() const {
    return getFileName(state_.tempaddpackage);
}

std::string MiniADdIcon::fileName(Picture picture) const {
    switch (picture) {
        case Picture::Main:
            return packageName() + ".png";
        case Picture::Second:
            return packageName() + ".1.png";
        case Picture::Third:
            return packageName() + ".2.png";
    }
    return {};
}

// An empty path means there is no folder to cache in; cachedPicture then reports a miss and
// download skips the save.
std::filesystem::path MiniADdIcon::cacheFile(Picture picture) const {
    const auto* files = runtime().service<engine::PlatformFiles>();
    if (!files || files->persistentDataPath().empty()) return {};
    return files->persistentDataPath() / fileName(picture);
}

std::string MiniADdIcon::sourceAddress(Picture picture) const {
    if (picture == Picture::Main) return state_.url;
    const auto* app = runtime().service<engine::AppInfo>();
    // The parts are joined without a separator, so iconServerUrl has to end in its own slash.
    // Without AppInfo the result is a relative address, which download refuses.
    return (app ? app->iconServerUrl : std::string()) + "moreadicons/" + fileName(picture);
}

std::string MiniADdIcon::describeSelf() const {
    return std::string(typeName()) + " on '" + gameObject().path() + "'";
}

// ---- engine hooks ---------------------------------------------------------------------

void MiniADdIcon::awake() {
    // Remembered as the origin from which setback and setforth measure and to which setoriginalpos
    // returns.
    currentpos = transform().position();
    dontshow = false;
    checkshowadd = true;
    auto* image = gameObject().getComponent<engine::Image>();
    auto* sprite = gameObject().getComponent<engine::SpriteRenderer>();
    // Nothing is drawn until a picture has been applied.
    if (image) image->setEnabled(false);
    if (sprite) sprite->setEnabled(false);
    // An object with nothing to draw on just fetches. Clearing checkshowadd keeps update from
    // choosing a display, and the routine is started here for an entry that was already accepted,
    // because update calls takeEntry only while checkurl is clear.
    if (!image && !sprite && !gameObject().getComponent<engine::MeshFilter>()) {
        checkshowadd = false;
        if (state_.checkurl && !state_.refused) startRoutine("Temp_atbackend_GetAddPackage");
    }
    ++checkcount;
}

void MiniADdIcon::onEnable() {
    // Reopens the choice made by chooseDisplay. Hiding the object ended its display routines, so
    // without this it would come back with none running.
    if (checkcount >= 1) dontshow = false;
}

void MiniADdIcon::update() {
    if (!state_.checkurl) {
        // An empty entry leaves tempurl empty, so the next update asks again. Once there is text,
        // it is taken one update later and entry_ is not asked any more.
        if (tempurl.empty()) {
            tempurl = entry_().value_or("");
            return;
        }
        takeEntry();
        return;
    }
    if (!state_.checkall || !checkshowadd) return;
    chooseDisplay();
}

void MiniADdIcon::takeEntry() {
    state_.tempaddpackage = tempurl;
    // Set before the name is checked, so a refused entry is not taken and logged again on each
    // update; refused keeps awake from starting its pictures.
    state_.checkurl = true;
    const std::string name = packageName();
    if (!isPlainFileName(name)) {
        state_.refused = true;
        Log::warning(describeSelf() + ": cross-promotion entry " + quotedOutside(tempurl) +
                     " refused: its package name " + quotedOutside(name) +
                     " is not a plain file name; nothing is downloaded or shown");
        return;
    }
    const auto* app = runtime().service<engine::AppInfo>();
    // On other platforms url and miniicon_url keep the values they had, yet the picture routine
    // still starts.
    if (app && app->platform == engine::PlatformKind::Android) {
        state_.url = state_.tempaddpackage;
        state_.miniicon_url = kStoreLinkPrefix + name;
    }
    startRoutine("Temp_atbackend_GetAddPackage");
}

void MiniADdIcon::chooseDisplay() {
    // Decided once per enabling: an icon showing the single picture keeps it until it
    // is enabled again, even when the other two arrive meanwhile.
    if (dontshow || !state_.miconok) return;
    // While just one of the two flags is set, neither branch runs and the choice stays open for a
    // later update. dontshow is set before a routine starts so that the next update does not start
    // a second one.
    if (!state_.icon1ok && !state_.icon2ok) {
        dontshow = true;
        startRoutine("GetAddPackage");
    } else if (state_.icon1ok && state_.icon2ok) {
        dontshow = true;
        startRoutine("GetAddPackage0");
    }
}

// ---- pictures -----------------------------------------------------------------------

std::shared_ptr<const engine::Texture2D> MiniADdIcon::cachedPicture(Picture picture) const {
    const std::filesystem::path file = cacheFile(picture);
    // With an error_code the file test does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
    const auto bytes = engine::PlatformFiles::readBytes(file);
    // This preset text is the reason logged when readBytes gives nothing; otherwise decodePng
    // receives the string for its own message.
    std::string error = "cannot be read";
    std::optional<engine::Texture2D> decoded;
    if (bytes) decoded = engine::decodePng(*bytes, error);
    if (!decoded) {
        Log::warning(describeSelf() + ": cached picture " + file.string() + " is unusable (" +
                     error + "); it counts as missing");
        return nullptr;
    }
    return std::make_shared<const engine::Texture2D>(std::move(*decoded));
}

// Writes through out after suspending, so the caller's Fetched must stay alive until this ends;
// callers keep it in their own coroutine frame and await the routine. A failure before decoding
// succeeds leaves out untouched.
engine::Routine MiniADdIcon::download(Picture picture, Fetched* out) {
    const std::string address = sourceAddress(picture);
    const std::string what = describeSelf() + ": picture " + fileName(picture);
    auto* web = runtime().service<engine::Web>();
    if (!isWebAddress(address)) {
        Log::warning(what + " not downloaded: " + quotedOutside(address) + " is not a web address");
        co_return;
    }
    if (!web) {
        Log::error(what + " not downloaded: the engine has no web service");
        co_return;
    }
    // Held across the suspension because the bytes are needed twice afterwards, for decoding and
    // for the file.
    const std::shared_ptr<engine::WebRequest> request = web->get(address, this);
    co_await engine::untilDone(request);
    if (!request->ok()) {
        Log::warning(what + " not downloaded from " + quotedOutside(address) + ": " +
                     request->error());
        co_return;
    }
    std::string error;
    // Decoding comes before saving, so data that is not a readable PNG does not enter the cache.
    std::optional<engine::Texture2D> decoded = engine::decodePng(request->bytes(), error);
    if (!decoded) {
        Log::warning(what + " from " + quotedOutside(address) + " refused and not saved: " + error);
        co_return;
    }
    // Set before the save is tried: getPicture can show a picture that could not be stored, while
    // the fetching routines go by saved.
    out->picture = std::make_shared<const engine::Texture2D>(std::move(*decoded));
    const std::filesystem::path file = cacheFile(picture);
    if (file.empty()) {
        Log::warning(what + " not saved: there is no persistent data folder");
        co_return;
    }
    if (!engine::PlatformFiles::replaceFile(file, request->bytes(), error)) {
        Log::error(what + " not saved: " + error);
        co_return;
    }
    out->saved = true;
}

engine::Routine MiniADdIcon::downloadSecondAndThird() {
    Fetched second;
    co_await startRoutine(download(Picture::Second, &second), "download");
    // Without the second picture the third is not tried here and checkall is left alone;
    // Temp_atbackend_GetAddPackage carries on with its own checks.
    if (!second.saved) co_return;
    state_.icon1ok = true;
    Fetched third;
    co_await startRoutine(download(Picture::Third, &third), "download");
    if (third.saved) state_.icon2ok = true;
    state_.checkall = true;
}

engine::Routine MiniADdIcon::Temp_atbackend_GetAddPackage() {
    // A picture that fails in the first chain is tried once more by the checks after it.
    if (isCached(Picture::Main)) {
        // Opens the display before the other two are checked. If they must be downloaded, an
        // update in the meantime starts the single picture. If all three are cached, nothing below
        // suspends, so no update sees the flags half set and the rotation is chosen.
        state_.miconok = true;
        state_.checkall = true;
    } else {
        Fetched main;
        co_await startRoutine(download(Picture::Main, &main), "download");
        // If the main picture was not saved, miconok is not set here, and chooseDisplay starts
        // nothing while it is clear. The other two are still fetched below.
        if (main.saved) {
            state_.miconok = true;
            co_await startRoutine(downloadSecondAndThird(), "downloadSecondAndThird");
        }
    }
    if (isCached(Picture::Second))
        state_.icon1ok = true;
    else
        co_await startRoutine(downloadSecondAndThird(), "downloadSecondAndThird");
    if (isCached(Picture::Third)) {
        state_.icon2ok = true;
        state_.checkall = true;
        co_return;
    }
    Fetched third;
    co_await startRoutine(download(Picture::Third, &third), "download");
    if (third.saved) state_.icon2ok = true;
    // Both ways out of this routine set checkall, even after failed downloads, so update can go on
    // to chooseDisplay.
    state_.checkall = true;
}

engine::Routine MiniADdIcon::getPicture(Picture picture, Fetched* out) {
    // The assignment is intended: a cache hit fills out->picture and ends the routine. saved stays
    // false then, which showPicture does not look at.
    if ((out->picture = cachedPicture(picture))) co_return;
    co_await startRoutine(download(picture, out), "download");
    // Hiding the object ends its display routines, this one with them.
    if (!out->picture) gameObject().setActive(false);
}

engine::Routine MiniADdIcon::showPicture(Picture picture) {
    Fetched fetched;
    co_await startRoutine(getPicture(picture, &fetched), "getPicture");
    if (fetched.picture) applyPicture(picture, std::move(fetched.picture));
}

void MiniADdIcon::applyPicture(Picture picture, std::shared_ptr<const engine::Texture2D> texture) {
    const std::string name = "crosspromo/" + fileName(picture);
    // Must be built before texture is moved into the library below; afterwards the pointer would
    // be empty.
    auto sprite = std::make_shared<const engine::Sprite>(
        engine::wholeTextureSprite(texture, engine::Vec2(0.5f), kPixelsPerUnit));
    if (auto* library = runtime().service<engine::SpriteLibrary>()) {
        library->addTexture(name, std::move(texture));
        library->addSprite(name, std::move(sprite));
    } else {
        Log::error(describeSelf() + ": no sprite library; " + name + " cannot be drawn");
    }
    engine::GameObject& object = gameObject();
    // One target is served, in the order mesh, image, sprite renderer. awake disabled the latter
    // two, so on an object that also has a MeshFilter they stay hidden.
    if (auto* filter = object.getComponent<engine::MeshFilter>()) {
        filter->mesh = quadmesh;
        if (auto* renderer = object.getComponent<engine::MeshRenderer>()) {
            renderer->material.mainTexture = name;
            renderer->material.shader = engine::kSpriteShader;
        }
    } else if (auto* image = object.getComponent<engine::Image>()) {
        image->setEnabled(true);
        tempaddsprite = name;
        // A sprite name that is not empty is also what MiniAd_Hide on the same object waits for
        // before it shows the close button.
        image->sprite = name;
    } else if (auto* renderer = object.getComponent<engine::SpriteRenderer>()) {
        renderer->setEnabled(true);
        tempaddsprite = name;
        renderer->sprite = name;
    }
}

// ---- display routines -------------------------------------------------------------------

engine::WaitAwaiter MiniADdIcon::WaitForRealSeconds(float delay) const {
    return engine::waitRealSeconds(delay);
}

void MiniADdIcon::fade(bool out, float speed) {
    auto* fader = gameObject().getComponent<ScreenFader>();
    // Only the fade is skipped; the rotation goes on with hard cuts and logs this four times per
    // round, once for each fade call.
    if (!fader) {
        Log::warning(describeSelf() +
                     ": the rotation fades through a ScreenFader, and there "
                     "is none on the object");
        return;
    }
    if (out)
        fader->FadeToBlack(speed);
    else
        fader->FadeToClear(speed);
}

engine::Routine MiniADdIcon::GetAddPackage() {
    co_await startRoutine(showPicture(Picture::Main), "showPicture");
}

// Start of the rotation. Each step starts the next by name and ends instead of awaiting it, so
// repeated rounds do not nest. A round waits 4 + 1.5 + 2.5 + 1.5 + 2.5 = 12 seconds, plus any
// loading time.
engine::Routine MiniADdIcon::GetAddPackage0() {
    co_await startRoutine(showPicture(Picture::Main), "showPicture");
    co_await WaitForRealSeconds(kMainPictureSeconds);
    fade(true, kFadeOutSpeed);
    startRoutine("goblack");
}

engine::Routine MiniADdIcon::goblack() {
    Log::info("gb0");
    co_await WaitForRealSeconds(kDarkSeconds);
    Log::info("gb1");
    startRoutine("GetAddPackage1");
}

engine::Routine MiniADdIcon::GetAddPackage1() {
    // Clearing begins before the second picture is requested; the main one stays applied until
    // applyPicture replaces it.
    fade(false, kFadeInSpeed);
    co_await startRoutine(showPicture(Picture::Second), "showPicture");
    co_await WaitForRealSeconds(kOtherPictureSeconds);
    fade(true, kFadeOutSpeed);
    startRoutine("goblack2");
}

engine::Routine MiniADdIcon::goblack2() {
    co_await WaitForRealSeconds(kDarkSeconds);
    startRoutine("GetAddPackage2");
}

engine::Routine MiniADdIcon::GetAddPackage2() {
    // At 1.5 per second the clear takes about 0.67 s, well within the 2.5 s wait below.
    // GetAddPackage0 can therefore begin without clearing the screen itself.
    fade(false, kFadeInSpeed);
    co_await startRoutine(showPicture(Picture::Third), "showPicture");
    co_await WaitForRealSeconds(kOtherPictureSeconds);
    // The main picture comes back without a fade.
    startRoutine("GetAddPackage0");
}

// ---- controls -----------------------------------------------------------------------

void MiniADdIcon::OnMiniaddicon() {
    // The link is the one takeEntry built on Android from an accepted package name.
    if (auto* links = runtime().service<engine::Links>())
        links->open(state_.miniicon_url);
    else
        Log::error(describeSelf() + ": no link opener; the store link stays closed");
}

void MiniADdIcon::setback() {
    // Measured from the position stored by awake, so repeated calls do not add up: with x at 10,
    // setback gives 6 and setforth 14 however often they run. Both set z to 0, and setoriginalpos
    // brings the stored z back.
    transform().setPosition(engine::Vec3(currentpos.x - kSideStep, currentpos.y, 0.0f));
}

void MiniADdIcon::setforth() {
    transform().setPosition(engine::Vec3(currentpos.x + kSideStep, currentpos.y, 0.0f));
}

void MiniADdIcon::setoriginalpos() {
    transform().setPosition(currentpos);
}

void MiniADdIcon::onmove() {
    // Records a position without moving the icon.
    startpos = engine::Vec3(currentpos.x, currentpos.y, 0.0f);
}

void MiniADdIcon::describe(engine::Visitor& v) {
    v.field("quadmesh", quadmesh);
    v.field("tempaddsprite", tempaddsprite);
    v.field("dontshow", dontshow);
    v.field("tempurl", tempurl);
    v.field("checkshowadd", checkshowadd);
    v.field("startpos", startpos);
    v.field("currentpos", currentpos);
    v.field("checkcount", checkcount);
    v.operation("OnMiniaddicon", [this] { OnMiniaddicon(); });
    v.operation("setback", [this] { setback(); });
    v.operation("setforth", [this] { setforth(); });
    v.operation("setoriginalpos", [this] { setoriginalpos(); });
    v.operation("onmove", [this] { onmove(); });
    // startRoutine is called with these same names elsewhere in the class, so a name has to change
    // in both places.
    v.routine("Temp_atbackend_GetAddPackage", [this] { return Temp_atbackend_GetAddPackage(); });
    v.routine("GetAddPackage", [this] { return GetAddPackage(); });
    v.routine("GetAddPackage0", [this] { return GetAddPackage0(); });
    v.routine("GetAddPackage1", [this] { return GetAddPackage1(); });
    v.routine("GetAddPackage2", [this] { return GetAddPackage2(); });
    v.routine("goblack", [this] { return goblack(); });
    v.routine("goblack2", [this] { return goblack2(); });
}

// ---- the variants -----------------------------------------------------------------------

MiniADdIcon_script::MiniADdIcon_script()
    : MiniADdIconVariant(&PelAdSdk::MorrowAds::getaddsurlpackage) {}
MiniADdIcon2_script::MiniADdIcon2_script()
    : MiniADdIconVariant(&PelAdSdk::MorrowAds::getaddsurlpackage2) {}
MiniADdIcon3_script::MiniADdIcon3_script()
    : MiniADdIconVariant(&PelAdSdk::MorrowAds::getaddsurlpackage3) {}
MiniADdIcon4_script::MiniADdIcon4_script()
    : MiniADdIconVariant(&PelAdSdk::MorrowAds::getaddsurlpackage4) {}
MiniADdIcon5_script::MiniADdIcon5_script()
    : MiniADdIconVariant(&PelAdSdk::MorrowAds::getaddsurlpackage5) {}

void resetMiniADdIconsForTests() {
    // Each variant class is reset separately, so a new variant needs its own call here.
    MiniADdIcon_script::resetForTests();
    MiniADdIcon2_script::resetForTests();
    MiniADdIcon3_script::resetForTests();
    MiniADdIcon4_script::resetForTests();
    MiniADdIcon5_script::resetForTests();
}
