#pragma once

#include <lua.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

/// How values cross between C++ and scripts. Main thread.
namespace engine::script {

/// A script's user value. An `Object` is only observed; anything else is a singleton or belongs to the value.
struct UserValue {
    const std::type_info* type = nullptr;  ///< The script type that it was pushed as.
    Weak<Object> object;
    void* plain = nullptr;
    std::shared_ptr<void> owned;
};

/// Null unless the slot holds a user value of `type` or of a type derived from it.
UserValue* toUserValue(lua_State* lua, int slot, const std::type_info& type);
/// As the most derived type that scripts know; nil for null. The same object gives the same value.
void pushObject(lua_State* lua, Object* object);
void pushPlain(lua_State* lua, void* plain, const std::type_info& type, std::shared_ptr<void> owned = {});
/// Owns the object until the next tick, so that a script has time to hand it to something that keeps it.
void keepForFrame(Object* object);

/// A script's function, for native code to call later. It may outlive the state.
class Function {
public:
    Function() = default;
    Function(lua_State* lua, int slot);

    template <class... Args>
    void operator()(const Args&... args) const;

private:
    struct Reference;
    /// Null when there is nothing to call.
    lua_State* pushFunction() const;
    static void call(lua_State* lua, int argumentCount);

    std::shared_ptr<Reference> reference_;
};

// `read` is false when the slot holds another kind of value.

bool read(lua_State* lua, int slot, bool& value);
bool read(lua_State* lua, int slot, double& value);
bool read(lua_State* lua, int slot, float& value);
bool read(lua_State* lua, int slot, std::string& value);
/// Tables: {x, y}, {width, height} and {r, g, b[, a]}, by name.
bool read(lua_State* lua, int slot, Vec2& value);
bool read(lua_State* lua, int slot, Size& value);
bool read(lua_State* lua, int slot, Color& value);
bool read(lua_State* lua, int slot, Function& value);

/// Fractions are cut off; a number that does not fit is refused.
template <class T>
    requires std::integral<T> || std::is_enum_v<T>
bool read(lua_State* lua, int slot, T& value) {
    using Int = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    double number = 0;
    if (!read(lua, slot, number) || number < static_cast<double>(std::numeric_limits<Int>::min()) ||
        number >= static_cast<double>(std::numeric_limits<Int>::max()) + 1) {
        return false;
    }
    value = static_cast<T>(static_cast<Int>(number));
    return true;
}

/// Native callbacks cannot come from a script: whatever stands in the slot, they stay empty.
template <class Signature>
bool read(lua_State*, int, std::function<Signature>&) {
    return true;
}

/// Null when the object has gone.
template <class T>
bool read(lua_State* lua, int slot, T*& value) {
    const UserValue* user = toUserValue(lua, slot, typeid(T));
    if constexpr (std::derived_from<T, Object>) {
        value = user ? dynamic_cast<T*>(user->object.get()) : nullptr;
    } else {
        value = user ? static_cast<T*>(user->plain) : nullptr;
    }
    return user != nullptr;
}

template <class T>
bool read(lua_State* lua, int slot, std::vector<T>& values) {
    bool good = lua_istable(lua, slot);
    for (int i = 1; good && i <= static_cast<int>(lua_objlen(lua, slot)); ++i) {
        lua_rawgeti(lua, slot, i);
        good = read(lua, lua_gettop(lua), values.emplace_back());
        lua_pop(lua, 1);
    }
    return good;
}

void push(lua_State* lua, std::string_view value);
void push(lua_State* lua, Vec2 value);
void push(lua_State* lua, Size value);

template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void push(lua_State* lua, T value) {
    if constexpr (std::same_as<T, bool>) {
        lua_pushboolean(lua, value);
    } else {
        lua_pushnumber(lua, static_cast<lua_Number>(value));
    }
}

template <class T>
    requires std::is_class_v<T>
void push(lua_State* lua, T* value) {
    if constexpr (std::derived_from<T, Object>) {
        pushObject(lua, value);
    } else {
        pushPlain(lua, value, typeid(T));
    }
}

template <class T>
void push(lua_State* lua, const Ref<T>& value) {
    keepForFrame(value.get());
    pushObject(lua, value.get());
}

/// The script's collector frees it.
template <class T>
void push(lua_State* lua, const std::shared_ptr<T>& value) {
    pushPlain(lua, value.get(), typeid(T), value);
}

template <class T>
void push(lua_State* lua, const std::vector<T>& values) {
    lua_newtable(lua);
    for (int index = 0; const T& value : values) {
        push(lua, value);
        lua_rawseti(lua, -2, ++index);
    }
}

template <class... Args>
void Function::operator()(const Args&... args) const {
    if (lua_State* lua = pushFunction()) {
        (push(lua, args), ...);
        call(lua, sizeof...(args));
    }
}

}  // namespace engine::script
