#pragma once
// The platform services the ad SDK asks its calling engine for.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"

namespace PelAdSdk {

/// The engine's service of type T; an engine put together without it is a setup
/// fault, reported as an error of the operation that needed it.
template <class T>
T& requireService(const engine::Runtime& engine, std::string_view operation) {
    if (T* service = engine.service<T>()) return *service;
    throw std::logic_error(std::string(operation) +
                           ": the engine provides no platform service it needs");
}

}  // namespace PelAdSdk
