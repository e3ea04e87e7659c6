#pragma once
// The receiver of a configuration request's outcome: a behaviour, because the
// request's waiting routine runs on it and ends with its object.

#include <string>

#include "engine/core/behaviour.h"

namespace PelAdSdk {

class PELNetworkHandlerDelegate : public engine::Behaviour {
public:
    /// The request failed, or answered with a hosting page instead of the document.
    virtual void NetworkCallFailure(std::string errorMsg) = 0;
    /// The answer's text, whatever it holds.
    virtual void NetworkCallSuccess(std::string data) = 0;
};

}  // namespace PelAdSdk
