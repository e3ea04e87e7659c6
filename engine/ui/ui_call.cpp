#include "engine/ui/ui_call.h"

#include <charconv>
#include <exception>

#include "engine/core/operations.h"

namespace engine {

namespace {

template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

/// The argument text as the value the operation expects, or false when it does not fit.
bool argumentFor(ArgKind kind, const std::string& text, Value& out, std::string& error) {
    if (text.empty()) {
        out = std::monostate{};  // the operation's own default: 0, false or ""
        return true;
    }
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::String:
            out = text;
            return true;
        case ArgKind::Bool:
            if (text == "true" || text == "True" || text == "1")
                out = true;
            else if (text == "false" || text == "False" || text == "0")
                out = false;
            else
                break;
            return true;
        case ArgKind::Int: {
            int v = 0;
            if (!parseNumber(text, v)) break;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v = 0.0f;
            if (!parseNumber(text, v)) break;
            out = v;
            return true;
        }
    }
    static constexpr const char* kExpected[] = {"nothing", "true or false", "a whole number",
                                                "a number", "text"};
    error = "argument '" + text + "' is not " + kExpected[static_cast<int>(kind)];
    return false;
}

}  // namespace

bool invokeUiCall(const UiCall& call, std::string& error) {
    GameObject* target = call.target.get();
    if (!target) {
        error = "the target object does not exist";
        return false;
    }
    Value argument;
    // The argument kind comes from the operation itself; when the binding names nothing,
    // invokeOperation below reports why.
    const std::size_t dot = call.method.find('.');
    if (dot != std::string::npos) {
        Operation op;
        Component* component =
            target->componentByTypeName(std::string_view(call.method).substr(0, dot));
        if (component &&
            findOperation(*component, std::string_view(call.method).substr(dot + 1), op) &&
            !argumentFor(op.argument, call.argument, argument, error)) {
            return false;
        }
    }
    try {
        return invokeOperation(*target, call.method, argument, error);
    } catch (...) {
        // invokeOperation reports std::exception itself; anything else must not end the
        // caller's list of calls either.
        error = call.method + " on '" + target->path() + "' failed: unknown exception";
        return false;
    }
}

}  // namespace engine
