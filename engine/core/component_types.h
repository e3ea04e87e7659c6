#pragma once
// The component types scene files can name, with a factory for each.
//
// Each module registers its types once at start-up (registerUiComponents,
// the game's own registration, ...). The table is type information only: it
// is filled before the first scene loads and read afterwards.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ComponentTypes {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void add() {
        addFactory(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    static void addFactory(std::string_view typeName, Factory factory);
    /// A new component of the named type, or nullptr when the name is unknown.
    static std::unique_ptr<Component> create(std::string_view typeName);
    static bool known(std::string_view typeName);
    static std::vector<std::string> names();
};

}  // namespace engine
