/*
 * Turns a text binding into a call on a component. The binding is split into type and method, the
 * component is looked up on the target, and its describe() is run with a visitor that picks out
 * the matching operation. The call itself happens after describe() has returned, and a failure
 * comes back as false with a message.
 */
#include "engine/core/operations.h"

#include <exception>

#include "engine/core/game_object.h"

namespace engine {

namespace {

class OperationFinder final : public Visitor {
public:
    explicit OperationFinder(std::string_view wanted) : wanted_(wanted) {}
    void operation(std::string_view name, Operation op) override {
        // The first declaration of a name wins; later duplicates are ignored.
        if (!found && name == wanted_) {
            result = std::move(op);
            found = true;
        }
    }
    Operation result;
    bool found = false;

private:
    std::string_view wanted_;
};

}  // namespace

bool findOperation(Component& component, std::string_view name, Operation& out) {
    OperationFinder finder(name);
    component.describe(finder);
    if (finder.found) out = std::move(finder.result);
    return finder.found;
}

bool invokeOperation(GameObject& target, std::string_view binding, const Value& argument,
                     std::string& error) {
    // Splits at the first dot, so "A.B.C" means type A and method "B.C", and "A." looks for an
    // operation with an empty name.
    const std::size_t dot = binding.find('.');
    if (dot == std::string_view::npos) {
        error = "binding '" + std::string(binding) + "' is not of the form Type.Method";
        return false;
    }
    const std::string_view typeName = binding.substr(0, dot);
    const std::string_view method = binding.substr(dot + 1);
    Component* component = target.componentByTypeName(typeName);
    if (!component) {
        error = "'" + target.path() + "' has no " + std::string(typeName);
        return false;
    }
    Operation op;
    if (!findOperation(*component, method, op)) {
        error = std::string(typeName) + " has no operation '" + std::string(method) + "'";
        return false;
    }
    try {
        op.call(argument);
    } catch (const std::exception& e) {
        error = std::string(binding) + " on '" + target.path() + "' failed: " + e.what();
        return false;
    } catch (...) {
        error = std::string(binding) + " on '" + target.path() + "' failed: unknown exception";
        return false;
    }
    return true;
}

}  // namespace engine
