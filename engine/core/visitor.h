#pragma once
// One declaration of a component's fields, UI-callable operations and named
// routines, read by every tool that needs them:
//
//     void describe(Visitor& v) override {
//         v.field("RcPanel", RcPanel);
//         v.field("speed", speed);
//         v.operation("OnPause", [this] { OnPause(); });
//         v.routine("btnAnimoff", [this] { return btnAnimoff(); });
//     }
//
// Scene loading, button bindings, the runner's field access and debug
// inspection are all visitors over this declaration.

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Object;
class Visitor;

/// An argument given to a UI-callable operation.
using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };

struct Operation {
    ArgKind argument = ArgKind::None;
    std::function<void(const Value&)> call;
};

/// Type-erased view of a Ref<T> field.
struct ReferenceField {
    ObjectId* id = nullptr;
    /// "GameObject", or the component type the field refers to.
    std::string_view typeName;
    /// The object a reference to `target` stands for (the object itself or one of its
    /// components), or nullptr when `target` has none of that type.
    Object* (*pick)(GameObject& target) = nullptr;
};

/// Type-erased view of a sequence field (std::vector or std::array).
struct ArrayField {
    std::size_t size = 0;
    bool resizable = false;
    std::function<void(std::size_t)> resize;
    std::function<void(Visitor&, std::size_t)> element;
};

class Visitor {
public:
    virtual ~Visitor() = default;

    virtual void visit(std::string_view, bool&) {}
    virtual void visit(std::string_view, int&) {}
    virtual void visit(std::string_view, float&) {}
    virtual void visit(std::string_view, std::string&) {}
    virtual void visit(std::string_view, Vec2&) {}
    virtual void visit(std::string_view, Vec3&) {}
    /// Colours and 4-vectors.
    virtual void visit(std::string_view, Vec4&) {}
    /// Rotations; files spell them as Euler angles in degrees.
    virtual void visit(std::string_view, Quat&) {}
    virtual void visitReference(std::string_view, ReferenceField) {}
    virtual void visitArray(std::string_view, ArrayField&) {}
    /// A nested group of fields (a struct with its own describe).
    virtual void visitGroup(std::string_view, const std::function<void(Visitor&)>& describe) {
        describe(*this);
    }
    virtual void operation(std::string_view, Operation) {}
    virtual void routine(std::string_view, const std::function<Routine()>&) {}

    template <class T>
    void field(std::string_view name, T& value);

    /// Declares a UI-callable operation taking no argument or one bool / int / float / string.
    template <class F>
    void operation(std::string_view name, F&& fn);
};

// ---- field dispatch -------------------------------------------------------------------

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept Describable = requires(T& t, Visitor& v) {
    t.describe(v);
};

template <class T>
std::string_view referenceTypeName();

template <class T>
Object* pickReference(GameObject& target);

template <class T>
void Visitor::field(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
                  std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>) {
        visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        visit(name, raw);
        value = static_cast<T>(raw);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        visitReference(name, ReferenceField{&value.rawId(), referenceTypeName<Target>(),
                                            &pickReference<Target>});
    } else if constexpr (requires {
                             typename T::value_type;
                             value.resize(0);
                         }) {
        ArrayField a;
        a.size = value.size();
        a.resizable = true;
        a.resize = [&value](std::size_t n) { value.resize(n); };
        a.element = [&value](Visitor& v, std::size_t i) { v.field("", value[i]); };
        visitArray(name, a);
    } else if constexpr (requires {
                             typename T::value_type;
                             std::tuple_size<T>::value;
                         }) {
        ArrayField a;
        a.size = value.size();
        a.element = [&value](Visitor& v, std::size_t i) { v.field("", value[i]); };
        visitArray(name, a);
    } else if constexpr (Describable<T>) {
        visitGroup(name, [&value](Visitor& v) { value.describe(v); });
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be described");
    }
}

/// The single argument type of a callable (void when it takes none).
template <class F>
struct OperationArgument : OperationArgument<decltype(&F::operator())> {};
template <class C, class R>
struct OperationArgument<R (C::*)() const> {
    using type = void;
};
template <class C, class R, class A>
struct OperationArgument<R (C::*)(A) const> {
    using type = std::decay_t<A>;
};

template <class F>
void Visitor::operation(std::string_view name, F&& fn) {
    using Fn = std::decay_t<F>;
    using A = typename OperationArgument<Fn>::type;
    Operation op;
    auto f = Fn(std::forward<F>(fn));
    if constexpr (std::is_void_v<A>) {
        op.argument = ArgKind::None;
        op.call = [f](const Value&) { f(); };
    } else if constexpr (std::is_same_v<A, bool>) {
        op.argument = ArgKind::Bool;
        op.call = [f](const Value& v) { f(std::holds_alternative<bool>(v) && std::get<bool>(v)); };
    } else if constexpr (std::is_same_v<A, int>) {
        op.argument = ArgKind::Int;
        op.call = [f](const Value& v) {
            if (std::holds_alternative<int>(v))
                f(std::get<int>(v));
            else if (std::holds_alternative<float>(v))
                f(static_cast<int>(std::get<float>(v)));
            else
                f(0);
        };
    } else if constexpr (std::is_same_v<A, float>) {
        op.argument = ArgKind::Float;
        op.call = [f](const Value& v) {
            if (std::holds_alternative<float>(v))
                f(std::get<float>(v));
            else if (std::holds_alternative<int>(v))
                f(static_cast<float>(std::get<int>(v)));
            else
                f(0.0f);
        };
    } else if constexpr (std::is_same_v<A, std::string>) {
        op.argument = ArgKind::String;
        op.call = [f](const Value& v) {
            f(std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string());
        };
    } else {
        static_assert(sizeof(Fn) == 0,
                      "operations take no argument or one bool, int, float or string");
    }
    operation(name, std::move(op));
}

}  // namespace engine
