#pragma once
// Objects and the handles that refer to them.
//
// Every GameObject and Component has a slot in its runtime's ObjectRegistry. A
// handle is (slot, generation): once the object is destroyed the slot's
// generation moves on and every handle to it reads empty, so a behaviour that
// keeps a reference can always ask whether its object still exists.

#include <cstdint>
#include <vector>

namespace engine {

class Object;
class ObjectRegistry;

/// Type-erased handle to a registered object.
struct ObjectId {
    const ObjectRegistry* registry = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    Object* resolve() const;
    bool alive() const { return resolve() != nullptr; }
    friend bool operator==(const ObjectId& a, const ObjectId& b) {
        return a.registry == b.registry && a.slot == b.slot && a.generation == b.generation;
    }
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }

private:
    friend class ObjectRegistry;
    ObjectId id_;
};

class ObjectRegistry {
public:
    ObjectRegistry() = default;
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    void add(Object& object);
    void remove(Object& object);
    Object* resolve(const ObjectId& id) const;
    std::size_t liveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

inline Object* ObjectId::resolve() const {
    return registry ? registry->resolve(*this) : nullptr;
}

/// A typed handle. Reads empty (nullptr) once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object)
        : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}  // NOLINT

    T* get() const { return static_cast<T*>(id_.resolve()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { id_ = ObjectId{}; }

    const ObjectId& id() const { return id_; }
    /// For loaders that have already checked the object's type.
    ObjectId& rawId() { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

private:
    ObjectId id_;
};

}  // namespace engine
