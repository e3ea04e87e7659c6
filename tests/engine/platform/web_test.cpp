/*
 * Drives Web against small HTTP servers on this machine and against local files. A request starts
 * with get and its outcome arrives through poll, so a test has to keep polling, directly or
 * through the runtime's pollPlatform hook, before it expects a result. Waits for a server are
 * bounded by a steady clock, so a request that never finishes fails its test and does not hang it.
 * webRoutes supplies the answers for both the table test and the routine test.
 */
#include "engine/platform/web.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/runtime.h"
#include "tests/support/loopback_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::closedLoopbackPort;
using testing::LoopbackServer;
using testing::SilentServer;

/// The answers the web layer must tell apart.
void webRoutes(httplib::Server& server) {
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    server.Get("/redirect",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    // Redirects to itself, so a client without a limit on redirects would follow it forever.
    server.Get("/loop",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    server.Get("/nowhere", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;  // a redirect that names no place to go
        res.set_content("stale body", "text/plain");
    });
    // 9 MiB is 9,437,184 bytes, just above the 8,388,608 that the table expects as the default
    // limit.
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(9u * 1024u * 1024u, 'x'), "application/octet-stream");
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("", "text/plain");
    });
    server.Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("it broke", "text/plain");
    });
}

/// Polls until the request is done or `limit` has passed.
void pollUntilDone(Web& web, const std::shared_ptr<WebRequest>& r,
                   std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Running out of time is not reported here, so callers check isDone themselves. The short
    // sleep keeps the loop from spinning.
    while (!r->isDone() && std::chrono::steady_clock::now() < end) {
        web.poll();
        std::this_thread::sleep_for(1ms);
    }
}

TEST(WebTest, HttpAnswersAndFailuresTable) {
    LoopbackServer server(webRoutes);
    // The third address is made by cutting the four letters of the lowercase scheme and putting
    // capitals in their place.
    struct Case {
        std::string url;
        bool ok;
        // A part is enough because the full wording may vary; "onnect", for example, matches with
        // either a capital or a small first letter.
        std::string textOrError;  // the body when ok, else a part of the error
    } cases[] = {
        {server.url("/text"), true, "hello"},
        {server.url("/redirect"), true, "hello"},
        // Schemes are case-insensitive: this is a web address, not a relative path.
        {"HTTP" + server.url("/text").substr(4), true, "hello"},
        {server.url("/empty"), true, ""},
        {server.url("/missing"), false, "HTTP 404 Not Found"},
        {server.url("/teapot"), false, "HTTP 500 Internal Server Error"},
        {server.url("/loop"), false, "redirect"},
        {server.url("/nowhere"), false, "HTTP 302: a redirect without a Location header"},
        {server.url("/big"), false, "larger than 8388608 bytes"},
        {server.url("/to-file"), false, ""},  // a redirect may not reach local files
        {"http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/x", false, "onnect"},
    };
    Web web;
    for (const Case& c : cases) {
        auto r = web.get(c.url);
        pollUntilDone(web, r);
        // Stops the test here, since an unfinished request has no outcome to compare.
        ASSERT_TRUE(r->isDone()) << c.url;
        EXPECT_EQ(r->ok(), c.ok) << c.url << ": " << r->error();
        if (c.ok) {
            EXPECT_EQ(r->text(), c.textOrError) << c.url;
        } else {
            EXPECT_NE(r->error().find(c.textOrError), std::string::npos)
                << c.url << ": " << r->error();
            // A failed request exposes no body, even where the server sent one, as /teapot and
            // /nowhere do.
            EXPECT_TRUE(r->bytes().empty()) << c.url;
        }
    }
    EXPECT_EQ(web.pendingCount(), 0u);
}

TEST(WebTest, FilesAreReadTheSameWay) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hr_web_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "local.txt";
    // The unnamed stream closes at the end of this statement, so the 9 bytes are in the file
    // before any request reads it.
    std::ofstream(file) << "from disk";

    Web web(WebOptions{4, 5, 20});  // a 4-byte cap shows that files are capped too
    Web roomy;
    auto plain = roomy.get(file.string());
    auto scheme = roomy.get("file://" + file.string());
    auto missing = roomy.get((dir / "nope.txt").string());
    auto capped = web.get(file.string());
    EXPECT_FALSE(plain->isDone());  // finished by the next poll, like any request
    // A single poll of each Web has to be enough for its file requests.
    roomy.poll();
    web.poll();
    EXPECT_EQ(plain->text(), "from disk");
    EXPECT_EQ(scheme->text(), "from disk");
    EXPECT_FALSE(missing->ok());
    EXPECT_NE(missing->error().find("nope.txt"), std::string::npos);
    EXPECT_FALSE(capped->ok());
    std::filesystem::remove_all(dir);
}

TEST(WebTest, SilentServerStaysPendingUntilItsOwnerIsDestroyed) {
    SilentServer silent;
    Runtime rt;
    GameObject& owner = rt.createObject("Loader");
    Web web;
    auto r = web.get(silent.url("/config.xml"), &owner);
    // 300 ms gives about 60 polls at most, with 5 ms of sleep after each.
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) {
        web.poll();  // returns at once: nothing here blocks a frame
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(r->isDone());
    // The order matters: the owner is destroyed, the runtime takes a step, and only after the next
    // poll is the request expected to be cancelled and no longer pending.
    rt.destroy(owner);
    rt.step(0.02);
    web.poll();
    EXPECT_EQ(r->state(), WebRequest::State::Cancelled);
    EXPECT_EQ(web.pendingCount(), 0u);
}

/// Fetches one address in a routine, as the start-up code does.
class Fetcher : public Behaviour {
    HR_COMPONENT(Fetcher)
    Web* web = nullptr;
    std::string url;
    std::string got;
    void start() override { startRoutine(fetch(), "fetch"); }
    Routine fetch() {
        // Passing this makes the component the owner, so the request is tied to its lifetime.
        auto request = web->get(url, this);
        // The routine is suspended here while frames go on, and resumes once the request is done.
        co_await untilDone(request);
        // The prefix makes a failure non-empty too, so the waiting test stops at once and shows
        // the error.
        got = request->ok() ? request->text() : "error: " + request->error();
    }
};

TEST(WebTest, RoutinesAwaitRequestsPolledByTheFrameLoop) {
    LoopbackServer server(webRoutes);
    Runtime rt;
    Web web;
    // Without this hook nothing in the test would poll the request, and the routine would wait
    // until the deadline.
    rt.hooks().pollPlatform = [&web] { web.poll(); };
    auto* f = rt.createObject("f").addComponent<Fetcher>();
    // Both fields must be set before the first step, because start launches fetch, which uses
    // them.
    f->web = &web;
    f->url = server.url("/text");
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (f->got.empty() && std::chrono::steady_clock::now() < end) {
        rt.step(0.02);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(f->got, "hello");
}

}  // namespace
}  // namespace engine
