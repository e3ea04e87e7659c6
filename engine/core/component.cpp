/*
 * Both accessors go through owner_, which is null until GameObject::attach sets it.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
Runtime& Component::runtime() const {
    return owner_->runtime();
}

}  // namespace engine
