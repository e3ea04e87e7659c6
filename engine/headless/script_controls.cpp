// The runner's commands that address controls by what they do (`call`, `tap`,
// `expect interactable`), objects by type or tag (@TYPE, tag:TAG), `place`, and
// the end of a run the game asked for. Scripts written this way need no object
// paths, so they survive a change of scene layout.

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "engine/core/runtime.h"
#include "engine/headless/script_runner.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_call.h"

namespace engine {

namespace {

bool isOperator(const ScriptToken& word) {
    // Quoting lets an argument be spelled like an operator.
    if (word.quoted) return false;
    const std::string& w = word.text;
    return w == "==" || w == "!=" || w == "<" || w == ">" || w == "~=";
}

/// A component of the named type that is switched on (components without a switch always are).
bool enabledOfType(const Component& component, std::string_view type) {
    if (component.typeName() != type) return false;
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return !behaviour || behaviour->enabled();
}

/// An operation as a control names it: "Type.Operation" and the argument text, if any.
struct Binding {
    std::string method;
    std::optional<std::string> argument;

    // A binding without an argument matches only entries whose argument text is empty: `T.Op` does
    // not match an entry that passes "2".
    bool matches(const UiCall& call) const {
        return call.method == method && call.argument == argument.value_or("");
    }
    std::string text() const { return argument ? method + " " + *argument : method; }
};

/// Every shown button with an onClick entry for `binding`, in scene order.
std::vector<Button*> shownButtonsBoundTo(const Scene& scene, const Binding& binding) {
    std::vector<Button*> found;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (Button* button : object->getComponents<Button>()) {
            if (!button->enabled()) continue;
            for (const UiCall& call : button->onClick) {
                if (binding.matches(call)) {
                    found.push_back(button);
                    // One match is enough; going on would list a button twice when two of its
                    // entries match.
                    break;
                }
            }
        }
    }
    return found;
}

Button* firstInteractable(const std::vector<Button*>& buttons) {
    for (Button* b : buttons)
        if (b->interactable()) return b;
    return nullptr;
}

}  // namespace

// Resolves the three spellings of an object: `tag:` asks the runtime, `@` takes the first active
// object in scene order with an enabled component of that type, and anything else is a scene path.
// Returns nullptr when no scene is loaded or nothing matches.
GameObject* ScriptRunner::findObject(const std::string& path) const {
    Scene* scene = runtime_.scenes().activeScene();
    if (!scene) return nullptr;
    if (path.starts_with("tag:")) return runtime_.findWithTag(path.substr(4));
    if (!path.starts_with("@")) return scene->findByPath(path);
    const std::string_view type = std::string_view(path).substr(1);
    for (const auto& object : scene->objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (enabledOfType(*component, type)) return object.get();
    }
    return nullptr;
}

// Invokes the operation directly on a component, with no button involved. `call T.Op 3` finds the
// object as `@T`, then passes the full name "T.Op" and the text "3" on as a button entry would
// hold them.
void ScriptRunner::callOperation(const std::vector<ScriptToken>& words) {
    need(words, 2, "call TYPE.OPERATION [ARG]");
    if (words.size() > 3) fail("call takes one argument at most");
    const std::string& method = words[1].text;
    const std::size_t dot = method.find('.');
    // A dot in first place would leave an empty type name to search for.
    if (dot == std::string::npos || dot == 0) fail("'" + method + "' is not TYPE.OPERATION");
    GameObject* object = findObject("@" + method.substr(0, dot));
    // The object is dereferenced next, so this relies on fail not returning.
    if (!object) fail("no shown object has an enabled " + method.substr(0, dot));
    UiCall call{object->ref(), method, words.size() == 3 ? words[2].text : std::string()};
    std::string error;
    if (!invokeUiCall(call, error)) fail(error);
}

// Goes through a button, unlike `call`, so the operation must be bound to one that is shown. No
// such button is a script error, while one that cannot be pressed is a failed expectation and lets
// the script go on.
void ScriptRunner::tap(const std::vector<ScriptToken>& words) {
    need(words, 2, "tap TYPE.OPERATION [ARG]");
    if (words.size() > 3) fail("tap takes one argument at most");
    Scene* scene = runtime_.scenes().activeScene();
    if (!scene) fail("no scene is loaded");
    const Binding binding{words[1].text, words.size() == 3
                                             ? std::optional<std::string>(words[2].text)
                                             : std::nullopt};
    const std::vector<Button*> buttons = shownButtonsBoundTo(*scene, binding);
    if (buttons.empty()) fail("no shown button is bound to " + binding.text());
    // Several buttons may share a binding; just the first interactable one is clicked.
    Button* button = firstInteractable(buttons);
    if (!button) {
        anyExpectFailed_ = true;
        out_ << label_ << ":" << lineNumber_ << ": expect failed: the button '"
             << buttons.front()->gameObject().path() << "' bound to " << binding.text()
             << " is shown but not interactable\n";
        return;
    }
    button->click();
}

// Answers whether at least one shown button with the binding is interactable. `first` is the index
// of the word `interactable`, and `next` is set to the first word not used here. With
// `interactable T.Op 2 == true` and first 0, "2" becomes the argument and next is 3, the operator.
nlohmann::json ScriptRunner::interactableQuery(const std::vector<ScriptToken>& words,
                                               std::size_t first, std::size_t& next) {
    if (first + 1 >= words.size()) fail("usage: interactable TYPE.OPERATION [ARG]");
    Binding binding{words[first + 1].text, std::nullopt};
    next = first + 2;
    // An unquoted operator here means that no argument was given, so it is left for the caller.
    if (next < words.size() && !isOperator(words[next])) binding.argument = words[next++].text;
    Scene* scene = runtime_.scenes().activeScene();
    if (!scene) fail("no scene is loaded");
    const std::vector<Button*> buttons = shownButtonsBoundTo(*scene, binding);
    if (buttons.empty()) fail("no shown button is bound to " + binding.text());
    return firstInteractable(buttons) != nullptr;
}

void ScriptRunner::place(const std::vector<ScriptToken>& words) {
    constexpr const char* kUsage = "place PATH at PATH2 [DX DY DZ]";
    need(words, 4, kUsage);
    // The offset is all or nothing: five or six words would leave an axis unset.
    if ((words.size() != 4 && words.size() != 7) || words[2].text != "at")
        fail(std::string("usage: ") + kUsage);
    GameObject& object = objectAt(words[1].text);
    const GameObject& target = objectAt(words[3].text);
    Vec3 offset(0.0f);
    if (words.size() == 7) {
        // Words 4 to 6 hold the offset. A target at (1, 0, 2) with `0 3 0` puts the object at (1,
        // 3, 2).
        for (int i = 0; i < 3; ++i) offset[i] = static_cast<float>(number(words[4 + i]));
    }
    object.transform().setPosition(target.transform().position() + offset);
    // A body keeps none of its old motion, so it arrives at rest.
    if (auto* body = object.getComponent<Rigidbody>()) {
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
}

// Ends the script by throwing, which leaves whatever command is running. A runtime without an
// Application service has nothing to ask, so the script goes on.
void ScriptRunner::checkQuit() {
    const Application* app = runtime_.service<Application>();
    if (!app || !app->quitRequested()) return;
    out_ << label_ << ":" << lineNumber_ << ": the application quit\n";
    throw Quit{};
}

}  // namespace engine
