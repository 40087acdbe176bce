#pragma once

#include <optional>
#include <tuple>
#include <utility>

#include "engine/script/Values.h"

/// Gives scripts native classes, one line for each function. Main thread.
///
///     Module(lua, "game").type<Door, Node>("Door").method("open", &Door::open).method("knock", &Door::knock, 3);
namespace engine::script {

/// One form of a bound function. Slot 1 holds the object, or the class's table, and the arguments follow.
struct Overload {
    enum class Outcome { Done, Returned, InvalidSelf, InvalidArguments };

    int fewestArguments = 0;
    int mostArguments = 0;
    /// `Returned` when it has pushed a result.
    std::function<Outcome(lua_State*, const std::string& label)> call;
};

namespace detail {

void warnOfNullArgument(const std::string& label, int slot);
void addOverload(lua_State* lua, const std::type_info& type, const char* name, bool isStatic, Overload overload);
void addType(lua_State* lua, const std::string& module, const char* name, const std::type_info& type,
             const std::type_info* base, bool (*matches)(Object&));

template <class T>
    struct IsValue : std::bool_constant < requires(lua_State* lua, T& value) {
    read(lua, 0, value);
} > {};

/// Holds one argument while it is converted. A native object that a function takes by reference is held by pointer.
template <class Parameter>
struct Argument {
    using Bare = std::conditional_t<std::same_as<std::remove_cvref_t<Parameter>, std::string_view>, std::string,
                                    std::remove_cvref_t<Parameter>>;
    static constexpr bool kByReference = !IsValue<Bare>::value;

    bool take(lua_State* lua, int slot, const std::string& label) {
        const bool good = read(lua, slot, held);
        if constexpr (std::is_pointer_v<decltype(held)>) {
            if (good && !held) {
                warnOfNullArgument(label, slot);
            }
        }
        return good;
    }
    bool usable() const {
        if constexpr (kByReference) {
            return held != nullptr;
        }
        return true;
    }
    Bare& get() {
        if constexpr (kByReference) {
            return *held;
        } else {
            return held;
        }
    }

    std::conditional_t<kByReference, Bare*, Bare> held{};
};

/// `Self` is void for a static function.
template <class Self, class Result, class... Parameters>
struct Caller {
    template <class Callable, class... Defaults>
    static Overload bind(Callable callable, Defaults... defaults) {
        constexpr int kMost = sizeof...(Parameters);
        constexpr int kFewest = kMost - static_cast<int>(sizeof...(Defaults));
        return {kFewest, kMost, [=](lua_State* lua, const std::string& label) {
                    std::tuple<Argument<Parameters>...> arguments;
                    [&]<std::size_t... I>(std::index_sequence<I...>) {
                        ((std::get<kFewest + I>(arguments).held = defaults), ...);
                    }(std::index_sequence_for<Defaults...>{});
                    return std::apply([&](auto&... each) { return run(lua, label, callable, each...); }, arguments);
                }};
    }

    template <class Callable>
    static Overload::Outcome run(lua_State* lua, [[maybe_unused]] const std::string& label, const Callable& callable,
                                 Argument<Parameters>&... arguments) {
        [[maybe_unused]] Self* self = nullptr;
        if constexpr (!std::is_void_v<Self>) {
            if (!read(lua, 1, self) || !self) {
                return Overload::Outcome::InvalidSelf;
            }
        }
        [[maybe_unused]] int slot = 1;
        if (!((++slot > lua_gettop(lua) || arguments.take(lua, slot, label)) && ...)) {
            return Overload::Outcome::InvalidArguments;
        }
        if (!(arguments.usable() && ...)) {
            return Overload::Outcome::Done;
        }
        const auto invoke = [&]() -> Result {
            if constexpr (std::is_void_v<Self>) {
                return callable(arguments.get()...);
            } else {
                return std::invoke(callable, *self, arguments.get()...);
            }
        };
        if constexpr (std::is_void_v<Result>) {
            invoke();
            return Overload::Outcome::Done;
        } else {
            push(lua, invoke());
            return Overload::Outcome::Returned;
        }
    }
};

template <class Self, class Result, class Class, class... Parameters>
Caller<Self, Result, Parameters...> callerOf(Result (Class::*)(Parameters...));
template <class Self, class Result, class Class, class... Parameters>
Caller<Self, Result, Parameters...> callerOf(Result (Class::*)(Parameters...) const);
template <class Self, class Result, class... Parameters>
Caller<Self, Result, Parameters...> callerOf(Result (*)(Self&, Parameters...));
template <class Self, class Result, class... Parameters>
    requires std::is_void_v<Self>
Caller<void, Result, Parameters...> callerOf(Result (*)(Parameters...));

template <class Self, class Result, class... Parameters>
Caller<Self, Result, Parameters...> callerOf(std::function<Result(Self&, Parameters...)>);

/// Takes a lambda's own type away, so that bindings of one signature share their code.
template <class Callable>
auto pointerTo(Callable callable) {
    if constexpr (requires { +callable; }) {
        return +callable;
    } else if constexpr (std::is_class_v<Callable>) {
        return std::function(callable);
    } else {
        return callable;
    }
}

}  // namespace detail

/// Adds functions to the script type of `T`. A name given twice has two forms, told apart by their argument counts.
/// A function without a result gives the script its object back.
template <class T>
class Type {
public:
    explicit Type(lua_State* lua) : lua_(lua) {}

    /// A member function, or a lambda that takes `T&` first. `defaults` stand in for the last arguments.
    template <class Callable, class... Defaults>
    Type& method(const char* name, Callable callable, Defaults... defaults) {
        return add<T>(name, detail::pointerTo(callable), defaults...);
    }

    /// A static function, called as `module.Type:name(…)`.
    template <class Callable, class... Defaults>
    Type& function(const char* name, Callable callable, Defaults... defaults) {
        return add<void>(name, detail::pointerTo(callable), defaults...);
    }

    /// `new`, without arguments.
    Type& constructor() {
        if constexpr (std::derived_from<T, Object>) {
            return function("new", [] { return make<T>(); });
        } else {
            return function("new", [] { return std::make_shared<T>(); });
        }
    }

private:
    template <class Self, class Pointer, class... Defaults>
    Type& add(const char* name, Pointer pointer, Defaults... defaults) {
        using Caller = decltype(detail::callerOf<Self>(pointer));
        detail::addOverload(lua_, typeid(T), name, std::is_void_v<Self>, Caller::bind(pointer, defaults...));
        return *this;
    }

    lua_State* lua_;
};

/// A global table of script types.
class Module {
public:
    Module(lua_State* lua, std::string name) : lua_(lua), name_(std::move(name)) {}

    /// Only an `Object` can have a base, which must have been added before. It inherits the base's functions.
    template <class T, class Base = void>
    Type<T> type(const char* name) {
        static_assert(std::is_void_v<Base> || (std::derived_from<T, Base> && std::derived_from<Base, Object>));
        bool (*matches)(Object&) = nullptr;
        if constexpr (std::derived_from<T, Object>) {
            matches = [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; };
        }
        detail::addType(lua_, name_, name, typeid(T), std::is_void_v<Base> ? nullptr : &typeid(Base), matches);
        return Type<T>(lua_);
    }

private:
    lua_State* lua_;
    std::string name_;
};

}  // namespace engine::script
