/*
 * Hands out registry slots and checks handles against them, reusing freed slots before growing the
 * table.
 */
#include "engine/core/object.h"

namespace engine {

Object::~Object() = default;

void ObjectRegistry::add(Object& object) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = &object;
    // A reused slot carries the generation that remove() raised, so ids of its former object don't
    // match.
    object.id_ = ObjectId{this, slot, slots_[slot].generation};
    ++live_;
}

void ObjectRegistry::remove(Object& object) {
    const ObjectId id = object.id_;
    if (id.registry != this || id.slot >= slots_.size()) return;
    Slot& s = slots_[id.slot];
    // A second remove finds the slot empty or holding another object and stops here, so a slot
    // can't enter free_ twice.
    if (s.object != &object) return;
    s.object = nullptr;
    ++s.generation;
    free_.push_back(id.slot);
    --live_;
}

Object* ObjectRegistry::resolve(const ObjectId& id) const {
    if (id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
