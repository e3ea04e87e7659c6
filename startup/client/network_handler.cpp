/*
 * Fetches the remote configuration copy and reports the outcome to a delegate that may disappear
 * at any time. Package takes the address and checks the connection, SendRequest checks the address
 * and starts the request, and WaitForRequest resumes when it ends and calls success or failure.
 * The delegate is looked up again at each stage, and it is released once it has been answered, so
 * a handler answers once.
 */
#include "startup/client/network_handler.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/reachability.h"
#include "engine/platform/web.h"
#include "startup/client/sdk_services.h"
#include "startup/game_start_script.h"
#include "startup/utils_pel_sdk.h"

namespace PelAdSdk {

NetworkHandler::NetworkHandler(PELNetworkHandlerDelegate* monoBehaviour)
    : networkDelegate(monoBehaviour) {}

// The argument is ignored; the address comes from GameStartScript::xmlURL, which must be set
// before this call. Without a connection there is just a log line: neither callback runs, and the
// delegate stays set, so a later call can still send the request.
void NetworkHandler::Package(std::string_view /*value*/) {
    url = GameStartScript::xmlURL;
    PELNetworkHandlerDelegate* delegate = networkDelegate.get();
    if (!delegate) {
        // Its scene has gone: nobody would hear the answer.
        UtilsPelSdk::Log("Network delegate is gone; no request made.");
        return;
    }
    const auto& reachability =
        requireService<engine::Reachability>(delegate->runtime(), "NetworkHandler.Package");
    if (UtilsPelSdk::isInternetConnected(reachability)) {
        SendRequest();
    } else {
        engine::Log::info("Internet Not Available...");
    }
}

void NetworkHandler::SendRequest() {
    PELNetworkHandlerDelegate* delegate = networkDelegate.get();
    if (!delegate) return;
    // The remote copy lives on a web server. The web layer also reads files and plain
    // paths (for streaming assets), and an address taken from a document must never
    // turn the request into a read of the player's disk.
    if (!engine::isWebAddress(url)) {
        failWithoutRequest("the remote copy's address \"" + url +
                           "\" is not an http:// or https:// address");
        return;
    }
    auto& web = requireService<engine::Web>(delegate->runtime(), "NetworkHandler.SendRequest");
    std::shared_ptr<engine::WebRequest> www = web.get(url, delegate);
    UtilsPelSdk::Log("URL is: " + url);
    // The delegate runs the routine, while the routine itself holds the request.
    delegate->startRoutine(WaitForRequest(std::move(www)), "WaitForRequest");
}

// Gives a refused address the same failure callback as a failed download, so the delegate needs no
// separate case. The delegate is used without a null test, so callers must have checked it first,
// as SendRequest does.
void NetworkHandler::failWithoutRequest(const std::string& reason) {
    engine::Log::error("configuration request not sent: " + reason);
    PELNetworkHandlerDelegate* delegate = networkDelegate.get();
    delegate->NetworkCallFailure(reason);
    networkDelegate.reset();
}

engine::Routine NetworkHandler::WaitForRequest(std::shared_ptr<engine::WebRequest> www) {
    // Keeps the handler alive while the routine is suspended and through the callbacks, which may
    // drop its last other owner before the reset at the end. It requires the handler to be owned
    // by a shared_ptr.
    const std::shared_ptr<NetworkHandler> self = shared_from_this();
    co_await engine::untilDone(www);
    PELNetworkHandlerDelegate* delegate = networkDelegate.get();
    // The delegate is fetched after the wait because it may have gone in the meantime. A cancelled
    // request ends silently, with no callback.
    if (www->state() == engine::WebRequest::State::Cancelled || !delegate) co_return;
    if (!www->ok()) {
        UtilsPelSdk::Log("WWW Error: " + www->error());
        // A transfer that succeeds can still be the hosting service's own page instead of the
        // configuration, so the next branch searches the text for its mark and reports that as a
        // failure too.
        delegate->NetworkCallFailure(www->error());
    } else if (std::string text = www->text(); text.find(kHostingPageMark) != std::string::npos) {
        UtilsPelSdk::Log("URL is: " + url);
        delegate->NetworkCallFailure(std::string(kNoAdFile));
    } else {
        // Logged before the callback because the text is moved into it.
        UtilsPelSdk::Log("WWW Ok!: " + text);
        delegate->NetworkCallSuccess(std::move(text));
    }
    networkDelegate.reset();
}

// Waits for a request without touching the handler or its delegate. The pointer is taken by value
// so that the request stays alive while the routine is suspended.
engine::Routine NetworkHandler::UntilDone(std::shared_ptr<engine::WebRequest> op) {
    co_await engine::untilDone(std::move(op));
}

}  // namespace PelAdSdk
