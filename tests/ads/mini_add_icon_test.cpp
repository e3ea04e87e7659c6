// The cross-promotion icon against a real picture server on loopback, with real PNG
// pictures and a temporary persistent data folder, on the simulated clock.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_components.h"
#include "ads/mini_add_icon.h"
#include "ads/screen_fader.h"
#include "engine/core/log.h"
#include "engine/headless/engine_host.h"
#include "engine/platform/links.h"
#include "engine/platform/platform_files.h"
#include "engine/ui/image.h"
#include "engine/visual/mesh_filter.h"
#include "engine/visual/png_codec.h"
#include "engine/visual/sprite_library.h"
#include "engine/visual/sprite_renderer.h"
#include "startup/morrow_ads.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/loopback_server.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using PelAdSdk::MorrowAds;

/// A small picture of one colour, as PNG bytes.
std::string picture(std::uint8_t r, std::uint8_t g, std::uint8_t b, int side = 4) {
    engine::Texture2D t;
    t.width = t.height = side;
    // Four bytes per pixel, the last one opaque alpha: the default side of 4 gives 16 pixels and
    // 64 bytes.
    for (int i = 0; i < side * side; ++i) t.pixels.insert(t.pixels.end(), {r, g, b, 255});
    const std::vector<std::uint8_t> png = engine::encodePng(t);
    return std::string(png.begin(), png.end());
}
// Encoded once and used for both the server's answers and the cached files, so saved files can be
// compared byte for byte.
const std::string kRed = picture(220, 30, 30);
const std::string kGreen = picture(30, 200, 40);
const std::string kBlue = picture(30, 40, 210);

/// Serves pictures by path and counts the requests; a held path answers only once
/// released.
class PictureServer {
public:
    // Frees the waiting answers before the server member is destroyed; a handler left waiting on a
    // held path would have nobody to wake it.
    ~PictureServer() { release(); }

    // Serving a path again replaces its answer, which lets a test turn a picture into a failure
    // later. The body is sent with an error status too.
    void serve(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answers_[path] = {std::move(body), status};
    }
    // Has to come before the request it should stop; one already answered is not affected.
    void hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    // Releases all held paths at once, not a single one.
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        // Notified after the lock is given up, so a woken handler does not run straight into it.
        released_.notify_all();
    }
    // Asking about an unrequested path inserts a zero, which leaves the sum in requests() as it
    // was.
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    int requests() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : hits_) n += count;
        return n;
    }
    std::string url(const std::string& path) const { return server_.url(path); }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        // Counted before the wait, so hits() includes a request that is still held.
        ++hits_[req.path];
        // Waiting gives up the mutex, so other paths are answered meanwhile and the test can still
        // serve, count or release.
        released_.wait(lock, [&] { return !held_.contains(req.path); });
        // Looked up after the wait: an answer set while the path was held is the one sent.
        const auto it = answers_.find(req.path);
        if (it == answers_.end()) {
            res.status = 404;
            return;
        }
        res.status = it->second.second;
        res.set_content(it->second.first, "image/png");
    }

    std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, std::pair<std::string, int>> answers_;
    std::map<std::string, int> hits_;
    std::set<std::string> held_;
    // Declared last, so it is built after the mutex, condition and maps its handler uses, and
    // destroyed before them. The handler runs on the server's threads, hence the lock around each
    // access.
    engine::testing::LoopbackServer server_{[this](httplib::Server& s) {
        // One answer per connection, so stopping never waits out an idle client.
        s.set_keep_alive_max_count(1);
        s.Get(R"(/.*)", [this](const httplib::Request& q, httplib::Response& r) { answer(q, r); });
    }};
};

// A test usually serves or caches pictures, puts a package address into MorrowAds::arrpackages,
// creates an icon and then runs frames. Icon components write their progress to static members of
// their variant, such as checkall and miconok, and the tests read those. Because statics outlive
// the host, they are reset before and after each test.
struct MiniADdIconTest : ::testing::Test {
    static constexpr double kFrame = 0.02;
    PictureServer pics;
    engine::testing::TempFolder root;
    // A folder below the temporary root, so that a file written one level too high still lands
    // where savedFiles() looks. Needs `root` declared before it.
    fs::path data = root / "data";
    std::unique_ptr<engine::EngineHost> host;

    void SetUp() override {
        engine::Log::setEcho(false);
        resetMiniADdIconsForTests();
        MorrowAds::resetForTests();
        fs::create_directories(data);
        makeHost(engine::PlatformKind::Android);
    }
    void TearDown() override {
        // The host goes first, so no icon is left alive while the static state it uses is reset.
        host.reset();
        resetMiniADdIconsForTests();
        MorrowAds::resetForTests();
    }

    // Also replaces an existing host: the Linux test calls it again after SetUp has made an
    // Android one. Objects of the former host are gone afterwards, so icons must be created after
    // this call.
    void makeHost(engine::PlatformKind platform) {
        engine::HostOptions options;
        options.contentDir = engine::defaultContentDir();
        options.dataDir = data;
        options.platform = platform;
        options.iconServerUrl = pics.url("/");
        host = std::make_unique<engine::EngineHost>(options);
        // A failed assertion here leaves this helper only; when it happens in SetUp, the test
        // framework skips the test body as well.
        ASSERT_TRUE(host->prepare([](engine::EngineHost&) { registerAdComponents(); }));
    }
    engine::Runtime& rt() { return host->runtime(); }

    /// The three pictures of package `name` on the server: red, green, blue.
    std::string servePackage(const std::string& name = "pkg.name") {
        // An entry names just the main picture; the icon derives the other two by putting ".1" and
        // ".2" before the extension.
        pics.serve("/moreadicons/" + name + ".png", kRed);
        pics.serve("/moreadicons/" + name + ".1.png", kGreen);
        pics.serve("/moreadicons/" + name + ".2.png", kBlue);
        return pics.url("/moreadicons/" + name + ".png");
    }
    // Writes the same bytes the server would send, so request counts, not file contents, tell a
    // cached picture from a downloaded one. Each stream is a temporary and closes its file at the
    // end of its statement.
    void cacheAll(const std::string& name = "pkg.name") {
        std::ofstream(data / (name + ".png"), std::ios::binary) << kRed;
        std::ofstream(data / (name + ".1.png"), std::ios::binary) << kGreen;
        std::ofstream(data / (name + ".2.png"), std::ios::binary) << kBlue;
    }

    // The type chooses the variant and with it the static state and the entry the icon uses. Image
    // and fader are added before the script, so they are in place when it arrives.
    template <class Icon = MiniADdIcon_script>
    GameObject& makeIcon(const std::string& name = "Icon", bool fader = true) {
        GameObject& o = rt().createObject(name);
        o.addComponent<engine::Image>();
        if (fader) o.addComponent<ScreenFader>();
        o.addComponent<Icon>();
        return o;
    }
    static engine::Image& image(GameObject& o) { return *o.getComponent<engine::Image>(); }
    /// The sprite the icon's image shows; empty while it shows nothing.
    static std::string shown(GameObject& o) {
        // The image may keep its sprite name while hidden, so an inactive object or a disabled
        // image counts as showing nothing.
        const engine::Image& i = image(o);
        return o.activeInHierarchy() && i.enabled() ? i.sprite : std::string();
    }

    // Advances simulated time without waiting for the server's thread, so it suits cached
    // pictures; for a download use runUntil.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt().step(kFrame);
    }
    /// Runs frames until `done` holds; the server answers on its own thread, so this
    /// gives up after five seconds of real time.
    bool runUntil(const std::function<bool()>& done) {
        // Simulated time runs far ahead of real time here. With at least 1 ms of sleep per step,
        // five seconds allow up to about 5000 steps, or 100 simulated seconds. At least one frame
        // runs before `done` is asked.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            rt().step(kFrame);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static std::string bytesOf(const fs::path& file) {
        return engine::PlatformFiles::readText(file).value_or("(missing)");
    }
    /// Every file under the temporary root other than the store's.
    std::vector<std::string> savedFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root.path())) {
            const std::string name = e.path().filename().string();
            // Matched by prefix, so the database's side files, such as a journal, are left out
            // too.
            if (e.is_regular_file() && !name.starts_with("store.sqlite3"))
                out.push_back(fs::relative(e.path(), root.path()).string());
        }
        return out;
    }
};

// Extraction and acceptance are separate steps: getFileName may return something unusable, and
// isPlainFileName then refuses it. From "a/b/..png" the last segment is "..png"; without ".png"
// that leaves ".", which is refused although dots inside a name are fine. Percent signs, slashes,
// non-ASCII bytes and the empty name are refused as well.
TEST(MiniADdIconNamesTest, PackageNamesComeFromTheLastPathSegment) {
    struct Case {
        const char* entry;
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"http://h.example/moreadicons/pkg.name.png", "pkg.name", true},
        {"https://h.example/a/com.x-y_z.png?v=2", "com.x-y_z", true},
        {"pkg.name", "pkg.name", true},  // no "/": the entry itself
        {"../../x.png", "x", true},      // a plain name; the address is no web address
        {"a/b/..png", ".", false},       // "."
        {"a/b/...png", "..", false},     // ".."
        {"%2e%2e%2fx.png", "%2e%2e%2fx.png", false},
        {"http://h.example/pics/noextension", "", false},
        {"a/b", "a/b", false},
        {"", "", false},
        {"http://h/x/na\xc3\xafve.png", "na\xc3\xafve", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MiniADdIcon::getFileName(c.entry), c.name) << c.entry;
        EXPECT_EQ(MiniADdIcon::isPlainFileName(c.name), c.plain) << c.entry;
    }
    // The longest accepted name has 200 characters.
    EXPECT_TRUE(MiniADdIcon::isPlainFileName(std::string(200, 'a')));
    EXPECT_FALSE(MiniADdIcon::isPlainFileName(std::string(201, 'a')));
}

TEST_F(MiniADdIconTest, DownloadsThePicturesOnceIntoTheCacheAndSetsTheStoreLink) {
    // A cached main picture that no longer decodes counts as missing.
    std::ofstream(data / "pkg.name.png", std::ios::binary) << kRed.substr(0, kRed.size() / 2);
    const std::string entry = servePackage();
    MorrowAds::arrpackages[0] = entry;
    GameObject& icon = makeIcon();
    // checkall is set when the background pass ends, successful or not, so the flags of the single
    // pictures have to be checked as well.
    ASSERT_TRUE(runUntil([] { return MiniADdIcon_script::checkall; }));

    EXPECT_EQ(MiniADdIcon_script::url, entry);
    EXPECT_EQ(MiniADdIcon_script::miniicon_url, "market://details?id=pkg.name");
    EXPECT_TRUE(MiniADdIcon_script::miconok && MiniADdIcon_script::icon1ok &&
                MiniADdIcon_script::icon2ok);
    // The half file from the start has been replaced by the server's bytes, saved as they came and
    // not encoded again.
    EXPECT_EQ(bytesOf(data / "pkg.name.png"), kRed);
    EXPECT_EQ(bytesOf(data / "pkg.name.1.png"), kGreen);
    EXPECT_EQ(bytesOf(data / "pkg.name.2.png"), kBlue);
    EXPECT_EQ(savedFiles().size(), 3u) << "no temporary file is left";
    // One request per picture: once saved, a picture is taken from the cache by the later checks.
    for (const char* p : {"pkg.name.png", "pkg.name.1.png", "pkg.name.2.png"})
        EXPECT_EQ(pics.hits(std::string("/moreadicons/") + p), 1) << p;

    frames(2);
    EXPECT_EQ(shown(icon), "crosspromo/pkg.name.png");
    const auto sprite = host->sprites().sprite("crosspromo/pkg.name.png");
    ASSERT_TRUE(sprite);
    // The scale does not follow the picture's size: 4 pixels at 128 per unit make a sprite 1/32 of
    // a unit wide.
    EXPECT_EQ(sprite->pixelsPerUnit, 128.0f);
    EXPECT_EQ(sprite->pivot, engine::Vec2(0.5f));
    EXPECT_EQ(sprite->rectSize, engine::Vec2(4.0f));
    // The red channel of kRed, which shows that the main picture was decoded and not one of the
    // others.
    EXPECT_EQ(sprite->texture->at(1, 1)[0], 220);

    icon.getComponent<MiniADdIcon_script>()->OnMiniaddicon();
    EXPECT_EQ(host->links().opened(), std::vector<std::string>{"market://details?id=pkg.name"});
}

TEST_F(MiniADdIconTest, OffAndroidTheLinksStayEmptyAndTheTapOpensTheEmptyAddress) {
    // Replaces the Android host from SetUp before any icon exists.
    makeHost(engine::PlatformKind::Linux);
    MorrowAds::arrpackages[0] = servePackage();
    GameObject& icon = makeIcon();
    // The pass still runs to its end without a link, so checkall works as the signal here too.
    ASSERT_TRUE(runUntil([] { return MiniADdIcon_script::checkall; }));
    EXPECT_EQ(MiniADdIcon_script::url, "");
    EXPECT_EQ(MiniADdIcon_script::miniicon_url, "");
    // The main picture's address is the empty url, so only the other two arrive.
    EXPECT_EQ(pics.hits("/moreadicons/pkg.name.png"), 0);
    EXPECT_FALSE(MiniADdIcon_script::miconok);
    icon.getComponent<MiniADdIcon_script>()->OnMiniaddicon();
    EXPECT_EQ(host->links().opened(), std::vector<std::string>{""});
}

TEST_F(MiniADdIconTest, WithAllThreeCachedTheRotationStartsOnTheThirdFrameWithoutARequest) {
    cacheAll();
    GameObject& icon = makeIcon();
    frames(5);  // no entry yet: the icon polls and shows nothing
    EXPECT_EQ(shown(icon), "");
    MorrowAds::arrpackages[0] = servePackage();

    // After one frame with an entry checkurl is still false. The second frame finds all three
    // files and ends the pass, and the third shows the main picture. Tests that call frames(3) on
    // a full cache rely on this count.
    frames(1);
    EXPECT_FALSE(MiniADdIcon_script::checkurl);
    frames(1);
    EXPECT_TRUE(MiniADdIcon_script::checkall);
    EXPECT_EQ(shown(icon), "");
    frames(1);
    EXPECT_EQ(shown(icon), "crosspromo/pkg.name.png");
    EXPECT_EQ(pics.requests(), 0);
}

// One cycle on the real clock while the game is paused: main picture 4 s, fade out
// 1.5 s, second 2.5 s, fade out 1.5 s, third 2.5 s, then the main picture again.
TEST_F(MiniADdIconTest, TheRotationKeepsItsRealTimeBeatsAtTimeScaleZero) {
    cacheAll();
    MorrowAds::arrpackages[0] = servePackage();
    GameObject& icon = makeIcon();
    frames(3);
    ASSERT_EQ(shown(icon), "crosspromo/pkg.name.png");
    // Stops game time but not the real-time clock, which the frames below keep advancing.
    rt().time().setTimeScale(0.0f);
    // Zero for the beats below: the main picture is already showing at this moment.
    const double start = rt().time().realtimeSinceStartup();

    struct Change {
        double at;
        std::string sprite;
    };
    std::vector<Change> changes;
    double fadeOutAt = -1.0, lowestAlpha = 1.0;
    std::string last = shown(icon);
    const auto* fader = icon.getComponent<ScreenFader>();
    // Ends half a second after the last expected change and well before the next one, 5.5 s after
    // it.
    while (rt().time().realtimeSinceStartup() - start < 12.5) {
        frames(1);
        const double t = rt().time().realtimeSinceStartup() - start;
        // Keeps the first frame of the first fade; later fades find the value set.
        if (fader->DoFade && fadeOutAt < 0.0) fadeOutAt = t;
        // Sampled before 5.5 s, so the later fades cannot lower the value.
        if (t < 5.5) lowestAlpha = std::min<double>(lowestAlpha, image(icon).color.a);
        // Records a change and updates `last` in one step, so a sprite held over many frames gives
        // one entry.
        if (shown(icon) != last) changes.push_back({t, last = shown(icon)});
    }
    ASSERT_EQ(changes.size(), 3u);
    // The beats add up: 4 + 1.5 = 5.5, then 5.5 + 2.5 + 1.5 = 9.5, then 9.5 + 2.5 = 12. The third
    // picture has no fade-out of its own.
    const Change expected[] = {{5.5, "crosspromo/pkg.name.1.png"},
                               {9.5, "crosspromo/pkg.name.2.png"},
                               {12.0, "crosspromo/pkg.name.png"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(changes[i].sprite, expected[i].sprite);
        // Each wait ends on a frame, so a change may come slightly late; 2.5 frames allow 0.05 s.
        EXPECT_NEAR(changes[i].at, expected[i].at, 2.5 * kFrame) << changes[i].sprite;
    }
    EXPECT_NEAR(fadeOutAt, 4.0, 1.5 * kFrame);
    // 1.5 s at 0.8 per second takes the picture most of the way out.
    EXPECT_LT(lowestAlpha, 0.35);
    // A straight fall at 0.8 per second would reach zero after 1.25 s. The lower bound therefore
    // asks for a fade that slows down as it goes, for example to e^-1.2, about 0.30.
    EXPECT_GT(lowestAlpha, 0.15);
    // The main picture is back by now and being faded in.
    EXPECT_TRUE(fader->UnDoFade);
    EXPECT_TRUE(engine::Log::containsSince("gb1", 0));
}

TEST_F(MiniADdIconTest, OnlyTheMainPictureCachedShowsItAloneUntilTheIconIsEnabledAgain) {
    std::ofstream(data / "pkg.name.png", std::ios::binary) << kRed;
    MorrowAds::arrpackages[0] = servePackage();
    // Held before the icon is created, so the second picture is surely missing when the icon
    // decides what to show.
    pics.hold("/moreadicons/pkg.name.1.png");
    GameObject& icon = makeIcon();
    frames(3);
    EXPECT_EQ(shown(icon), "crosspromo/pkg.name.png");
    EXPECT_FALSE(MiniADdIcon_script::icon1ok);

    pics.release();
    ASSERT_TRUE(runUntil([] { return MiniADdIcon_script::icon2ok; }));
    // 7 s is about 350 frames, past the 5.5 s at which a rotation would have changed the picture.
    frames(static_cast<int>(7.0 / kFrame));
    EXPECT_EQ(shown(icon), "crosspromo/pkg.name.png") << "the single picture stays";

    // Switching off and on makes the icon decide again, now with all three pictures in the cache.
    icon.setActive(false);
    icon.setActive(true);
    // 6 s lies between the first change at 5.5 s and the second at 9.5 s, so the second picture
    // has to be showing.
    frames(static_cast<int>(6.0 / kFrame));
    EXPECT_EQ(shown(icon), "crosspromo/pkg.name.1.png") << "enabled again, it rotates";
}

// Which pictures the server fails (404), and what the one background pass asks for
// and leaves: a picture that fails in the first chain is asked for once more.
TEST_F(MiniADdIconTest, FailedDownloadsAreRetriedByTheLaterChecksAndCheckallIsSetAtTheEnd) {
    struct Case {
        const char* what;
        bool serveMain, serveSecond, serveThird;
        int mainHits, secondHits, thirdHits;
        bool miconok, icon1ok, icon2ok;
    };
    // A second request goes to a missing second or third picture when the main one arrived:
    // "second fails" expects hits of 1, 2, 1. Without the main picture nothing is repeated, so
    // "main fails" and "all fail" stay at 1, 1, 1.
    const Case cases[] = {
        {"all served", true, true, true, 1, 1, 1, true, true, true},
        {"main fails", false, true, true, 1, 1, 1, false, true, true},
        {"second fails", true, false, true, 1, 2, 1, true, false, true},
        {"third fails", true, true, false, 1, 1, 2, true, true, false},
        {"all fail", false, false, false, 1, 1, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The static flags still hold the last case's results; without a reset the wait below
        // would end at once.
        resetMiniADdIconsForTests();
        // A name per case, case0 to case4, keeps the files and hit counts of earlier cases out of
        // this one.
        const std::string name = std::string("case") + std::to_string(&c - cases);
        if (c.serveMain) pics.serve("/moreadicons/" + name + ".png", kRed);
        if (c.serveSecond) pics.serve("/moreadicons/" + name + ".1.png", kGreen);
        if (c.serveThird) pics.serve("/moreadicons/" + name + ".2.png", kBlue);
        MorrowAds::arrpackages[0] = pics.url("/moreadicons/" + name + ".png");
        GameObject& icon = makeIcon(name);
        const int asked = c.mainHits + c.secondHits + c.thirdHits;
        // checkall alone does not prove that the retries have been made, and no request may be
        // pending between two of them, so the expected number of hits is awaited too.
        ASSERT_TRUE(runUntil([&] {
            return MiniADdIcon_script::checkall && host->web().pendingCount() == 0 &&
                   pics.hits("/moreadicons/" + name + ".png") +
                           pics.hits("/moreadicons/" + name + ".1.png") +
                           pics.hits("/moreadicons/" + name + ".2.png") ==
                       asked;
        }));
        // Gives a surplus request the chance to start before the exact counts are compared.
        frames(3);
        EXPECT_EQ(pics.hits("/moreadicons/" + name + ".png"), c.mainHits);
        EXPECT_EQ(pics.hits("/moreadicons/" + name + ".1.png"), c.secondHits);
        EXPECT_EQ(pics.hits("/moreadicons/" + name + ".2.png"), c.thirdHits);
        EXPECT_EQ(MiniADdIcon_script::miconok, c.miconok);
        EXPECT_EQ(MiniADdIcon_script::icon1ok, c.icon1ok);
        EXPECT_EQ(MiniADdIcon_script::icon2ok, c.icon2ok);
        EXPECT_EQ(fs::exists(data / (name + ".png")), c.miconok);
        EXPECT_EQ(fs::exists(data / (name + ".1.png")), c.icon1ok);
        EXPECT_EQ(fs::exists(data / (name + ".2.png")), c.icon2ok);
        // Shown: the rotation when all three are there, the main picture alone when
        // only it is, nothing otherwise.
        const bool showsSomething = c.miconok && (c.icon1ok == c.icon2ok);
        // With the main picture and just one of the others, neither the rotation nor the single
        // picture starts: "second fails" gives true && (false == true), so nothing is shown.
        EXPECT_EQ(shown(icon).empty(), !showsSomething);
        // The icon is destroyed and a frame run before the entry is cleared, so no live icon meets
        // the next case's entry.
        rt().destroy(icon);
        frames(1);
        MorrowAds::arrpackages[0].reset();
    }
}

TEST_F(MiniADdIconTest, ADownloadThatFailsDuringTheRotationHidesTheIcon) {
    cacheAll();
    MorrowAds::arrpackages[0] = servePackage();
    // Replaces the good answer just set by servePackage; it stays unnoticed while the file is
    // cached.
    pics.serve("/moreadicons/pkg.name.2.png", "gone", 404);
    GameObject& icon = makeIcon();
    frames(3);
    // Removed once the rotation is running, so the loss is found when the third picture's turn
    // comes and not at the start.
    fs::remove(data / "pkg.name.2.png");
    ASSERT_TRUE(runUntil([&] { return !icon.activeSelf(); }));
    EXPECT_GE(rt().time().realtimeSinceStartup(), 9.5)
        << "hidden when the third picture's turn came";
    // The failed request is not repeated; the icon gives up after one.
    EXPECT_EQ(pics.hits("/moreadicons/pkg.name.2.png"), 1);
    // A hidden icon leaves no routine behind that could show it again.
    EXPECT_EQ(icon.getComponent<MiniADdIcon_script>()->runningRoutines(), 0u);
}

TEST_F(MiniADdIconTest, IconsOfOneVariantShareOnePassAndVariantsShareNothing) {
    MorrowAds::arrpackages[0] = servePackage();
    MorrowAds::arrpackages[1] = servePackage("other.game");
    GameObject& first = makeIcon("First");
    GameObject& second = makeIcon("Second");
    GameObject& third = makeIcon<MiniADdIcon3_script>("Third");  // entry 3 stays absent
    ASSERT_TRUE(runUntil([&] { return !shown(first).empty() && !shown(second).empty(); }));
    EXPECT_EQ(shown(second), "crosspromo/pkg.name.png");
    // Two icons showed the picture for one request, because the pass and its flags belong to the
    // variant and not to the icon.
    EXPECT_EQ(pics.hits("/moreadicons/pkg.name.png"), 1);
    EXPECT_EQ(pics.hits("/moreadicons/other.game.png"), 0) << "entry 2 has no icon here";
    EXPECT_FALSE(MiniADdIcon2_script::checkurl);
    EXPECT_FALSE(MiniADdIcon3_script::checkurl);
    EXPECT_EQ(shown(third), "");

    // An icon with nothing to draw, created once the entry is taken, starts another pass
    // at its creation: it fetches the picture that has gone from the cache.
    first.setActive(false);  // no rotation fetches it meanwhile
    second.setActive(false);
    fs::remove(data / "pkg.name.2.png");
    GameObject& bare = rt().createObject("Bare");
    bare.addComponent<MiniADdIcon_script>();
    // One hit came from the first pass, the second from the pass the new icon started.
    ASSERT_TRUE(runUntil([&] { return pics.hits("/moreadicons/pkg.name.2.png") == 2; }));
    EXPECT_FALSE(MiniADdIcon2_script::checkurl) << "entry 2 still has no icon";
}

// Entries and answers made to reach outside the cache or to exhaust the game.
TEST_F(MiniADdIconTest, HostileEntriesAndAnswersSaveNothingAndShowNothing) {
    // Cut at the end, so the header is intact and the damage shows up while the pixel data is
    // read.
    std::string truncated = kRed.substr(0, kRed.size() - 20);
    const auto huge = engine::PlatformFiles::readText(fs::path(HR_TEST_FIXTURES) / "crosspromo" /
                                                      "huge_header.png");
    ASSERT_TRUE(huge);
    struct Case {
        const char* what;
        std::string entry;
        std::string body;  ///< served for every picture of the entry's package
    };
    const std::vector<Case> cases = {
        {"a way up", "../../x.png", kRed},
        {"a dot name", pics.url("/a/b/..png"), kRed},
        {"an encoded way up", pics.url("/%2e%2e%2fx.png"), kRed},
        {"a 10,000-character name", pics.url("/" + std::string(10000, 'n') + ".png"), kRed},
        {"an HTML page", pics.url("/moreadicons/html.png"), "<html><body>hi</body></html>"},
        {"a 100,000 x 100,000 picture", pics.url("/moreadicons/huge.png"), *huge},
        {"a truncated picture", pics.url("/moreadicons/cut.png"), truncated},
    };
    // The server has no pictures of "x": all its pictures would come from the entry.
    for (const char* name : {"html", "huge", "cut"})
        for (const char* suffix : {".png", ".1.png", ".2.png"})
            pics.serve(std::string("/moreadicons/") + name + suffix,
                       name == std::string("html")   ? cases[4].body
                       : name == std::string("huge") ? *huge
                                                     : truncated);
    const std::uint64_t logMark = engine::Log::lastSerial();
    // The first five cases run together, one per variant; the last two follow one at a time in
    // slot 0.
    for (std::size_t slot = 0; slot < 5; ++slot) MorrowAds::arrpackages[slot] = cases[slot].entry;
    std::vector<GameObject*> icons = {
        &makeIcon<MiniADdIcon_script>("I1"), &makeIcon<MiniADdIcon2_script>("I2"),
        &makeIcon<MiniADdIcon3_script>("I3"), &makeIcon<MiniADdIcon4_script>("I4"),
        &makeIcon<MiniADdIcon5_script>("I5")};
    // Waits for variants 1 and 5 because theirs are the entries that are accepted. The other three
    // are refused and leave checkall false, so waiting for them would run into the time limit.
    ASSERT_TRUE(runUntil([&] {
        return MiniADdIcon_script::checkall && MiniADdIcon5_script::checkall &&
               host->web().pendingCount() == 0;
    }));
    frames(3);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(shown(*icons[i]), "") << cases[i].what;
    // The search covers the whole temporary root, so a file saved outside the data folder would be
    // listed as well.
    EXPECT_EQ(savedFiles(), std::vector<std::string>{});
    int refusals = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. The three are the dot name, the
    // encoded way up and the long name; "../../x.png" gives the plain name "x" and is not among
    // them.
    for (const engine::LogLine& line : engine::Log::linesSince(logMark))
        refusals += line.text.find("is not a plain file name") != std::string::npos;
    EXPECT_EQ(refusals, 3) << "each refused entry is logged once";
    EXPECT_FALSE(MiniADdIcon2_script::checkall || MiniADdIcon3_script::checkall ||
                 MiniADdIcon4_script::checkall)
        << "a refused entry starts no download";
    EXPECT_EQ(MiniADdIcon2_script::miniicon_url, "") << "a refused entry leaves no store link";
    // The link is built from the extracted name, so nothing of the "../../" reaches it.
    EXPECT_EQ(MiniADdIcon_script::miniicon_url, "market://details?id=x");
    EXPECT_FALSE(MiniADdIcon_script::miconok) << "a local path is never read as a download";
    EXPECT_EQ(pics.hits("/moreadicons/x.1.png"), 1);
    EXPECT_EQ(pics.hits("/moreadicons/x.2.png"), 1);
    // For "x" the second and third picture are asked for once each, its main address being no web
    // address. The HTML package is asked for all three, and as none decodes, nothing is repeated.
    EXPECT_EQ(pics.requests(), 2 + 3) << "only x's server pictures and html's three";

    // The last two cases, one at a time, as the package's main picture.
    for (std::size_t i = 5; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Lets variant 1 take a new entry after its first pass; otherwise its flags would still
        // describe "x".
        resetMiniADdIconsForTests();
        MorrowAds::arrpackages[0] = cases[i].entry;
        GameObject& icon = makeIcon("Again" + std::to_string(i));
        ASSERT_TRUE(runUntil([] { return MiniADdIcon_script::checkall; }));
        frames(3);
        EXPECT_EQ(shown(icon), "");
        EXPECT_EQ(savedFiles(), std::vector<std::string>{});
    }
}

TEST_F(MiniADdIconTest, PicturesGoOnQuadsAndSpriteRenderersToo) {
    cacheAll();
    MorrowAds::arrpackages[0] = servePackage();
    GameObject& quad = rt().createObject("Quad");
    quad.addComponent<engine::MeshFilter>();
    quad.addComponent<engine::MeshRenderer>();
    // Set before the first frame runs; the script later puts this mesh on the filter.
    quad.addComponent<MiniADdIcon_script>()->quadmesh = engine::kQuadMesh;
    GameObject& sprite = rt().createObject("Sprite");
    auto* renderer = sprite.addComponent<engine::SpriteRenderer>();
    sprite.addComponent<MiniADdIcon_script>();
    // One frame is too early for a picture, so the renderer has to be off; two more complete the
    // usual three.
    frames(1);
    EXPECT_FALSE(renderer->enabled()) << "nothing is drawn before a picture";
    frames(2);
    EXPECT_EQ(quad.getComponent<engine::MeshFilter>()->mesh, "Quad");
    const engine::Material& material = quad.getComponent<engine::MeshRenderer>()->material;
    EXPECT_EQ(material.mainTexture, "crosspromo/pkg.name.png");
    EXPECT_EQ(material.shader, "Sprites/Default");
    // The material carries a name, so the sprite library has to be able to find the texture under
    // it.
    EXPECT_TRUE(host->sprites().texture(material.mainTexture));
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(renderer->sprite, "crosspromo/pkg.name.png");
}

TEST_F(MiniADdIconTest, PositionOperationsMoveAboutThePlaceOfCreation) {
    GameObject& icon = makeIcon();
    // Moved after the script was added but before its first frame, and this is the place it
    // remembers.
    icon.transform().setPosition(engine::Vec3(10.0f, 5.0f, 2.0f));
    frames(1);
    auto* script = icon.getComponent<MiniADdIcon_script>();
    struct Case {
        void (MiniADdIcon::*operation)();
        engine::Vec3 at;
    };
    // Offsets count from the remembered place, not from the current one: setback gives 10 - 4 = 6,
    // and setforth right after it 10 + 4 = 14 rather than 10. Both set z to 0, and setoriginalpos
    // brings back the 2.
    const Case cases[] = {{&MiniADdIcon::setback, {6.0f, 5.0f, 0.0f}},
                          {&MiniADdIcon::setforth, {14.0f, 5.0f, 0.0f}},
                          {&MiniADdIcon::setoriginalpos, {10.0f, 5.0f, 2.0f}}};
    for (const Case& c : cases) {
        (script->*c.operation)();
        EXPECT_EQ(icon.transform().position(), c.at);
    }
    script->onmove();
    // The stored start position has z set to 0, while the object itself stays at z = 2.
    EXPECT_EQ(script->startpos, engine::Vec3(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(icon.transform().position(), engine::Vec3(10.0f, 5.0f, 2.0f));
}

}  // namespace
