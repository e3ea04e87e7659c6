#pragma once
// The cross-promotion icon: a small picture of another of our games that opens its
// store page when tapped. Each of the five variants serves one cross-promotion entry
// of the configuration client and keeps its own class-wide state, shared by every
// icon of that variant for the life of the process.
//
// For its game a variant downloads up to three pictures once into the persistent
// data folder (the entry's own address, then "<server>moreadicons/<package>.1.png"
// and ".2.png"), and each icon then shows either the main picture alone or a timed
// rotation through all three with fades (a ScreenFader on the same object). The
// rotation and its waits run on the real clock, so they go on while the game is
// paused.
//
// The package name comes from a remote document and names files, so it must be a
// plain file name (letters, digits, ".", "_", "-"; not "." or ".."; at most 200
// characters): an entry that gives any other name is refused, downloads and saves
// nothing and shows nothing. A download that does not decode as a picture is a
// failed download and is never saved; a cached file that no longer decodes counts
// as missing.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/visual/texture.h"

/// The class-wide state of one icon variant.
struct MiniADdIconClassState {
    /// Address of the main picture (the entry); filled on Android only.
    std::string url;
    /// Store link of the promoted game; filled on Android only.
    std::string miniicon_url;
    /// The entry taken.
    std::string tempaddpackage;
    /// The entry has been taken and the background download started.
    bool checkurl = false;
    bool miconok = false;
    bool icon1ok = false;
    bool icon2ok = false;
    /// The background download has come far enough for the icon to be shown.
    bool checkall = false;
    /// The entry gave no plain file name: nothing is downloaded or shown.
    bool refused = false;
};

/// The one implementation behind the five variants.
class MiniADdIcon : public engine::Behaviour {
public:
    /// Reads the variant's entry from the configuration client (absent until applied).
    using PackageEntry = std::optional<std::string> (*)();

    static constexpr std::size_t kMaxPackageNameLength = 200;
    static constexpr float kPixelsPerUnit = 128.0f;
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";

    /// The quad mesh drawn when the icon is shown by a mesh renderer.
    std::string quadmesh;
    /// Name (in the sprite library) of the sprite last made from a picture.
    std::string tempaddsprite;
    /// A display routine has been started since the icon was last enabled.
    bool dontshow = false;
    /// The entry as the frame step read it.
    std::string tempurl;
    /// The object can show a picture (it has an image, a mesh filter or a sprite renderer).
    bool checkshowadd = false;
    engine::Vec3 startpos{0.0f};
    engine::Vec3 currentpos{0.0f};
    /// Times the icon has been created.
    int checkcount = 0;

    void awake() override;
    void onEnable() override;
    void update() override;

    /// The package name an entry stands for: with both "/" and "." in it, the last path
    /// segment cut before its last "." (empty when that segment has no "."); otherwise
    /// the entry itself.
    static std::string getFileName(std::string_view entry);
    /// Letters, digits, ".", "_" and "-" only; not "." or ".."; 1 to 200 characters.
    static bool isPlainFileName(std::string_view name);

    /// The background pass: finds or downloads the three pictures, sets the flags.
    engine::Routine Temp_atbackend_GetAddPackage();
    /// The single picture: the main one, kept.
    engine::Routine GetAddPackage();
    /// The rotation: main picture 4 s, fade out, second 2.5 s, fade out, third 2.5 s.
    engine::Routine GetAddPackage0();
    engine::Routine goblack();
    engine::Routine GetAddPackage1();
    engine::Routine goblack2();
    engine::Routine GetAddPackage2();
    /// Resumes in the first frame on which the real-time clock has reached now + delay.
    engine::WaitAwaiter WaitForRealSeconds(float delay) const;

    /// The tap: opens the store link through the system.
    void OnMiniaddicon();
    void setback();
    void setforth();
    void setoriginalpos();
    void onmove();

    void describe(engine::Visitor& v) override;

protected:
    MiniADdIcon(MiniADdIconClassState& classState, PackageEntry entry)
        : state_(classState), entry_(entry) {}

private:
    enum class Picture { Main, Second, Third };
    /// What a download routine hands back to the routine that awaited it.
    struct Fetched {
        std::shared_ptr<const engine::Texture2D> picture;
        bool saved = false;
    };

    void takeEntry();
    void chooseDisplay();
    std::string packageName() const;
    std::string fileName(Picture picture) const;
    std::filesystem::path cacheFile(Picture picture) const;
    std::string sourceAddress(Picture picture) const;
    /// The cached picture, or nullptr when it is missing or no longer decodes.
    std::shared_ptr<const engine::Texture2D> cachedPicture(Picture picture) const;
    bool isCached(Picture picture) const { return cachedPicture(picture) != nullptr; }
    /// Downloads `picture`, checks that it decodes and saves it to the cache.
    engine::Routine download(Picture picture, Fetched* out);
    /// The background pass's download of the second picture, then the third.
    engine::Routine downloadSecondAndThird();
    /// A picture for display: the cached one, else downloaded; hides the icon when
    /// neither can be had.
    engine::Routine getPicture(Picture picture, Fetched* out);
    /// getPicture, then shows it.
    engine::Routine showPicture(Picture picture);
    void applyPicture(Picture picture, std::shared_ptr<const engine::Texture2D> texture);
    void fade(bool out, float speed);
    std::string describeSelf() const;

    MiniADdIconClassState& state_;
    PackageEntry entry_;
};

/// One variant's class-wide state, and the names the rest of the game uses for it
/// (`MiniADdIcon2_script::miniicon_url`).
template <std::size_t Slot>
class MiniADdIconVariant : public MiniADdIcon {
public:
    static inline MiniADdIconClassState classState;
    static inline std::string& url = classState.url;
    static inline std::string& miniicon_url = classState.miniicon_url;
    static inline std::string& tempaddpackage = classState.tempaddpackage;
    static inline bool& checkurl = classState.checkurl;
    static inline bool& miconok = classState.miconok;
    static inline bool& icon1ok = classState.icon1ok;
    static inline bool& icon2ok = classState.icon2ok;
    static inline bool& checkall = classState.checkall;

    static void resetForTests() { classState = MiniADdIconClassState{}; }

protected:
    explicit MiniADdIconVariant(PackageEntry entry) : MiniADdIcon(classState, entry) {}
};

/// Serves cross-promotion entry 1.
class MiniADdIcon_script final : public MiniADdIconVariant<1> {
    HR_COMPONENT(MiniADdIcon_script)
    MiniADdIcon_script();
};
/// Serves cross-promotion entry 2.
class MiniADdIcon2_script final : public MiniADdIconVariant<2> {
    HR_COMPONENT(MiniADdIcon2_script)
    MiniADdIcon2_script();
};
/// Serves cross-promotion entry 3.
class MiniADdIcon3_script final : public MiniADdIconVariant<3> {
    HR_COMPONENT(MiniADdIcon3_script)
    MiniADdIcon3_script();
};
/// Serves cross-promotion entry 4.
class MiniADdIcon4_script final : public MiniADdIconVariant<4> {
    HR_COMPONENT(MiniADdIcon4_script)
    MiniADdIcon4_script();
};
/// Serves cross-promotion entry 5.
class MiniADdIcon5_script final : public MiniADdIconVariant<5> {
    HR_COMPONENT(MiniADdIcon5_script)
    MiniADdIcon5_script();
};

/// Puts every variant's class-wide state back to its start (tests only).
void resetMiniADdIconsForTests();
