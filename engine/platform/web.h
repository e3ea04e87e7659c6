#pragma once
// Asynchronous GET requests: HTTP(S) through libcurl's multi interface, and
// file:// addresses or plain paths read from disk, both finished by poll(),
// which the frame loop calls once per frame. Nothing here blocks a frame.
//
//     auto request = web.get(url, this);
//     co_await untilDone(request);
//     if (request->ok()) use(request->text()); else Log::error(request->error());
//
// A request whose owner object is destroyed is cancelled at the next poll and
// its outcome dropped.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

struct WebOptions {
    /// Largest body accepted; a larger answer is an error, never a truncation.
    std::size_t maxResponseBytes = 8u * 1024u * 1024u;
    /// Redirects followed before giving up.
    long maxRedirects = 5;
    /// Seconds allowed to connect. An answer may take as long as it takes: a server that
    /// accepts and never answers leaves the request pending until it is cancelled.
    long connectTimeoutSeconds = 20;
};

class WebRequest {
public:
    enum class State { Pending, Succeeded, Failed, Cancelled };

    const std::string& url() const { return url_; }
    State state() const { return state_; }
    bool isDone() const { return state_ != State::Pending; }
    bool ok() const { return state_ == State::Succeeded; }
    /// Readable reason of a failure ("HTTP 404 Not Found", curl's message, ...).
    const std::string& error() const { return error_; }
    /// HTTP status of the final answer (0 for files and transport failures).
    long status() const { return status_; }
    const std::vector<std::uint8_t>& bytes() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }

private:
    friend class Web;
    std::string url_;
    ObjectId owner_;
    bool hasOwner_ = false;
    State state_ = State::Pending;
    std::string error_;
    long status_ = 0;
    std::vector<std::uint8_t> body_;
};

/// Whether `url` is an http:// or https:// address. Schemes are case-insensitive, so
/// "HTTP://host/" is one; anything else, get() reads from disk.
bool isWebAddress(std::string_view url);

class Web {
public:
    explicit Web(WebOptions options = {});
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;
    ~Web();

    /// Starts a GET of `url` (http://, https://, file:// or a plain path). With an
    /// `owner`, the request ends with that object.
    std::shared_ptr<WebRequest> get(const std::string& url, const Object* owner = nullptr);
    /// Drives transfers and finishes what is complete. Call once per frame.
    void poll();
    /// Ends a pending request; its outcome is dropped.
    void cancel(const std::shared_ptr<WebRequest>& request);
    std::size_t pendingCount() const;

private:
    struct Transfer;
    void finishFileRead(Transfer& transfer);
    void startHttp(Transfer& transfer);
    void collectFinishedHttp();
    void dropOrphans();
    void release(Transfer& transfer);

    WebOptions options_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

/// Awaits the end of a request (success, failure or cancellation).
WaitAwaiter untilDone(std::shared_ptr<WebRequest> request);

/// "HTTP 404 Not Found" for an HTTP status, with the standard reason phrase.
std::string httpStatusText(long status);

}  // namespace engine
