#pragma once
// Listeners that code attaches to a widget (a driving control listening to its
// pedal buttons, a settings panel to its volume slider).
//
// A listener may name the object it belongs to: once that object is destroyed the
// listener is dropped instead of called, so a behaviour that forgets to unsubscribe
// never gets called after it is gone.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

template <class... Args>
class UiSignal {
public:
    using Listener = std::function<void(Args...)>;

    void add(Listener listener) { slots_.push_back(Slot{std::move(listener), {}, false}); }
    void add(const Object& owner, Listener listener) {
        slots_.push_back(Slot{std::move(listener), owner.id(), true});
    }
    /// Drops every listener that `owner` added.
    void remove(const Object& owner) {
        std::erase_if(slots_, [&owner](const Slot& s) { return s.owned && s.owner == owner.id(); });
    }

    void emit(Args... args) {
        // Listeners may add or remove listeners, so call a copy of the list.
        const std::vector<Slot> calling = slots_;
        for (const Slot& s : calling) {
            if (!s.owned || s.owner.alive()) s.listener(args...);
        }
        std::erase_if(slots_, [](const Slot& s) { return s.owned && !s.owner.alive(); });
    }

    std::size_t size() const { return slots_.size(); }

private:
    struct Slot {
        Listener listener;
        ObjectId owner;
        bool owned = false;
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
