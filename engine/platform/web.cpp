/*
 * Carries out GET requests a slice at a time, on whichever thread calls poll(). get() hands the
 * caller a shared WebRequest and keeps a private Transfer for it: a web address gets a curl easy
 * handle on the shared multi handle at once, anything else is queued as a file read. poll() then
 * moves both kinds along, puts the outcome into the request and drops the Transfer, so the
 * caller's shared pointer is what keeps the result alive. There is no locking, so requests and
 * polling belong on one thread.
 */
#include "engine/platform/web.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <mutex>

namespace engine {

namespace {

// libcurl wants its global setup before any other call; call_once lets several Web objects share a
// single one.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// Whether `url` starts with `scheme` (lower case, with its "://"), in any case.
bool hasScheme(std::string_view url, std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c =
            url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
        if (c != scheme[i]) return false;
    }
    return true;
}

/// The path a file:// address or plain path names.
std::string filePathOf(const std::string& url) {
    constexpr std::string_view kScheme = "file://";
    if (!hasScheme(url, kScheme)) return url;
    std::string path = url.substr(kScheme.size());
    // file://localhost/path names the same file as file:///path.
    if (path.rfind("localhost/", 0) == 0) path = path.substr(std::string_view("localhost").size());
    return path;
}

const char* reasonPhrase(long status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

}  // namespace

bool isWebAddress(std::string_view url) {
    return hasScheme(url, "http://") || hasScheme(url, "https://");
}

std::string httpStatusText(long status) {
    std::string text = "HTTP " + std::to_string(status);
    if (const char* reason = reasonPhrase(status); *reason) text += std::string(" ") + reason;
    return text;
}

// What curl needs while a request runs. It holds raw pointers to this object and its errorBuffer,
// so the list stores unique_ptrs: the vector may grow without moving a Transfer.
struct Web::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    bool isFile = false;
    bool tooLarge = false;
    std::size_t cap = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        auto& body = t->request->body_;
        // Tested before the append, so the body never exceeds the cap: with 8388600 bytes held and
        // a cap of 8388608, a block of 16 is refused whole. This also catches answers that
        // announce no length or grow when decompressed.
        if (body.size() + n > t->cap) {
            t->tooLarge = true;
            return 0;  // stops the transfer with a write error
        }
        body.insert(body.end(), data, data + n);
        return n;
    }
};

// Without a multi handle the object still reads files; startHttp() fails each web request and
// poll() skips curl.
Web::Web(WebOptions options) : options_(options) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

Web::~Web() {
    for (auto& t : transfers_) release(*t);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebRequest> Web::get(const std::string& url, const Object* owner) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = url;
    // The id is kept instead of the pointer, so a later poll can ask whether the owner is alive
    // without touching a destroyed object.
    if (owner) {
        request->owner_ = owner->id();
        request->hasOwner_ = true;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->cap = options_.maxResponseBytes;
    transfer->isFile = !isWebAddress(url);
    if (!transfer->isFile) startHttp(*transfer);
    // A request that failed to start is queued too; the next poll() frees its handle and removes
    // it.
    transfers_.push_back(std::move(transfer));
    return request;
}

void Web::startHttp(Transfer& t) {
    CURL* easy = curl_easy_init();
    // Stored before the check, so release() can free the handle when only the multi handle is
    // missing.
    t.easy = easy;
    if (!easy || !multi_) {
        t.request->state_ = WebRequest::State::Failed;
        t.request->error_ = "cannot start a web request";
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, t.request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
    // Web answers never get to read local files, not even through a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    // Refuses early when the server announces too large a length; onBody() enforces the same limit
    // on what really arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options_.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "HaulRoad/1.0");
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        t.request->state_ = WebRequest::State::Failed;
        t.request->error_ = "cannot start a web request";
    }
}

void Web::poll() {
    // Comes first so that no file is read for an owner already gone.
    dropOrphans();
    for (auto& t : transfers_) {
        if (t->isFile && !t->request->isDone()) finishFileRead(*t);
    }
    if (multi_) {
        int running = 0;
        curl_multi_perform(static_cast<CURLM*>(multi_), &running);
        collectFinishedHttp();
    }
    // Finished transfers leave the list; their requests keep the outcome.
    for (auto& t : transfers_) {
        // Transfer has no destructor that frees the curl handle, so this must run before the
        // erase.
        if (t->request->isDone()) release(*t);
    }
    std::erase_if(transfers_,
                  [](const std::unique_ptr<Transfer>& t) { return t->request->isDone(); });
}

void Web::finishFileRead(Transfer& t) {
    WebRequest& r = *t.request;
    const std::string path = filePathOf(r.url_);
    // Opened at the end, so tellg() gives the size before anything is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        r.state_ = WebRequest::State::Failed;
        r.error_ = "cannot open '" + path + "'";
        return;
    }
    const std::streamoff size = in.tellg();
    // The sign is tested first: a size of -1 cast to size_t would look like an enormous file.
    if (size < 0 || static_cast<std::size_t>(size) > options_.maxResponseBytes) {
        r.state_ = WebRequest::State::Failed;
        r.error_ = size < 0 ? "cannot read '" + path + "'"
                            : "'" + path + "' is larger than " +
                                  std::to_string(options_.maxResponseBytes) + " bytes";
        return;
    }
    r.body_.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(r.body_.data()), size)) {
        r.body_.clear();
        r.state_ = WebRequest::State::Failed;
        r.error_ = "cannot read '" + path + "'";
        return;
    }
    r.state_ = WebRequest::State::Succeeded;
}

void Web::collectFinishedHttp() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t) continue;
        WebRequest& r = *t->request;
        long status = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        r.status_ = status;
        const CURLcode code = msg->data.result;
        // The size cases come first because onBody()'s refusal reaches curl as a plain write
        // error, whose message wouldn't mention the limit.
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error_ =
                "response larger than " + std::to_string(options_.maxResponseBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error_ = t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(code);
        } else if (status >= 300 && status < 400) {
            // Redirects with somewhere to go were followed; this one had nowhere.
            r.error_ = httpStatusText(status) + ": a redirect without a Location header";
        } else if (status >= 400) {
            // To curl a 404 page is a transfer that worked, so the status has to be judged here.
            r.error_ = httpStatusText(status);
        }
        if (r.error_.empty()) {
            r.state_ = WebRequest::State::Succeeded;
        } else {
            r.body_.clear();  // a failed answer never passes for a partial success
            r.state_ = WebRequest::State::Failed;
        }
    }
}

void Web::dropOrphans() {
    for (auto& t : transfers_) {
        WebRequest& r = *t->request;
        if (r.hasOwner_ && !r.owner_.alive() && !r.isDone()) {
            r.state_ = WebRequest::State::Cancelled;
            r.body_.clear();
        }
    }
}

void Web::cancel(const std::shared_ptr<WebRequest>& request) {
    if (!request || request->isDone()) return;
    request->state_ = WebRequest::State::Cancelled;
    request->body_.clear();
    for (auto& t : transfers_) {
        if (t->request == request) release(*t);
    }
    std::erase_if(transfers_,
                  [&](const std::unique_ptr<Transfer>& t) { return t->request == request; });
}

// Does nothing for files or on a second call, as easy is null then. libcurl wants a handle
// detached from the multi handle before it is cleaned up.
void Web::release(Transfer& t) {
    if (!t.easy) return;
    if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

std::size_t Web::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(
        transfers_.begin(), transfers_.end(), [](const auto& t) { return !t->request->isDone(); }));
}

WaitAwaiter untilDone(std::shared_ptr<WebRequest> request) {
    // The lambda's shared_ptr keeps the request alive while a routine waits; a null request counts
    // as done, so the wait ends at once.
    return waitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace engine
