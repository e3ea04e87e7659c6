#pragma once
// One request for the remote copy of the advertising configuration. The handler
// is no scene object, so it waits on its delegate's routines: leaving the
// delegate's scene ends the wait and cancels the request, and no outcome arrives.
//
// Handlers are shared (std::make_shared): a waiting routine keeps its handler.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "startup/client/pel_network_handler_delegate.h"

namespace engine {
class WebRequest;
}

namespace PelAdSdk {

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
public:
    /// The text a hosting page shows instead of a missing document.
    static constexpr std::string_view kHostingPageMark = "site-info";
    static constexpr std::string_view kNoAdFile = "No Ad File Found";

    explicit NetworkHandler(PELNetworkHandlerDelegate* monoBehaviour);

    /// The address of the remote copy, taken when the request starts.
    std::string url;
    /// Receives the outcome; cleared once it has been delivered.
    engine::Ref<PELNetworkHandlerDelegate> networkDelegate;

    /// Writing the package starts the request (the value itself is not used).
    void Package(std::string_view value);
    /// Starts the GET of `url` and its waiting routine on the delegate.
    void SendRequest();
    /// Waits for the answer and tells the delegate how it went.
    engine::Routine WaitForRequest(std::shared_ptr<engine::WebRequest> www);
    /// Waits until `op` is done.
    static engine::Routine UntilDone(std::shared_ptr<engine::WebRequest> op);

private:
    void failWithoutRequest(const std::string& reason);
};

}  // namespace PelAdSdk
