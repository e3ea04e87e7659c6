/*
 * Maps type names to factories in one process-wide table, with every access made under its mutex.
 */
#include "engine/core/component_types.h"

#include <mutex>

namespace engine {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, ComponentTypes::Factory, std::less<>> factories;
};

Table& table() {
    // Built on first use, so registration works even during static initialisation.
    static Table t;
    return t;
}

}  // namespace

void ComponentTypes::addFactory(std::string_view typeName, Factory factory) {
    std::lock_guard lock(table().mutex);
    // Registering a name again replaces its factory.
    table().factories[std::string(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentTypes::create(std::string_view typeName) {
    Factory f;
    {
        std::lock_guard lock(table().mutex);
        const auto it = table().factories.find(typeName);
        if (it == table().factories.end()) return nullptr;
        // The factory is copied out and run after the lock is released, so a constructor that
        // calls back into ComponentTypes does not deadlock on the non-recursive mutex.
        f = it->second;
    }
    return f();
}

bool ComponentTypes::known(std::string_view typeName) {
    std::lock_guard lock(table().mutex);
    return table().factories.contains(typeName);
}

std::vector<std::string> ComponentTypes::names() {
    std::lock_guard lock(table().mutex);
    std::vector<std::string> out;
    for (const auto& [name, f] : table().factories) out.push_back(name);
    return out;
}

}  // namespace engine
