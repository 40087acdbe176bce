/*
 * Builds the Lua side of native classes and routes script calls back to C++. Adding a type makes a
 * table of functions, which scripts reach through the module, and a metatable for the values of
 * that type. Each added function goes into the table as a closure over its `BoundFunction`. A call
 * enters `dispatch`, which lets `run` pick the form by argument count and turns a failure into a
 * Lua error. A base must be added before its derived types, and a type before its functions.
 */
#include "engine/script/Binding.h"

#include "engine/core/Log.h"
#include "engine/script/Runtime.h"

namespace engine::script::detail {
namespace {

/// Only empties the value: another finaliser may still look at it.
int collect(lua_State* lua) {
    *static_cast<UserValue*>(lua_touserdata(lua, 1)) = {};
    return 0;
}

/// Leaves the result on top of the stack and is true, or the error's text and is false.
bool run(lua_State* lua, const BoundFunction& function) {
    // Slot 1 holds the object or class table, so `node:setZ(3)` has two slots and counts one
    // argument. A call with no slots at all counts -1 and fits no form.
    const int count = lua_gettop(lua) - 1;
    // The first form that accepts the count wins, so two forms with overlapping counts would leave
    // the later one unreached.
    const auto overload = std::ranges::find_if(function.overloads, [count](const Overload& form) {
        return count >= form.fewestArguments && count <= form.mostArguments;
    });
    if (overload == function.overloads.end()) {
        // `front` is there to read, because `addOverload` stores a form before it installs the
        // closure.
        push(lua, fmt::format("{} has wrong number of arguments: {}, was expecting {}{}", function.label, count,
                              function.overloads.front().fewestArguments, function.isStatic ? "\n " : " \n"));
        return false;
    }
    switch (overload->call(lua, function.label)) {
        // Only slot 1 stays, which makes the object the result and lets scripts chain calls, as in
        // `node:setZ(1):setVisible(true)`.
        case Overload::Outcome::Done: lua_settop(lua, 1); return true;
        case Overload::Outcome::Returned: return true;
        case Overload::Outcome::InvalidSelf:
            push(lua, fmt::format("invalid object in function '{}'", function.nativeName));
            return false;
        case Overload::Outcome::InvalidArguments:
            push(lua, fmt::format("invalid arguments in function '{}'", function.nativeName));
            return false;
    }
    return false;
}

/// Raises only once no C++ object is left on the stack.
int dispatch(lua_State* lua) {
    if (run(lua, *static_cast<const BoundFunction*>(lua_touserdata(lua, lua_upvalueindex(1))))) {
        return 1;
    }
    // The text lives on the Lua stack, so it outlasts `run`. Passing it through `%s` keeps a
    // percent sign in a name from being read as a format.
    return luaL_error(lua, "%s", lua_tostring(lua, -1));
}

/// Pushes a metatable that looks up the type's functions.
void pushLookUpIn(lua_State* lua, const ScriptType& type) {
    lua_newtable(lua);
    // The table is shared, not copied, so functions added later are found too.
    lua_rawgeti(lua, LUA_REGISTRYINDEX, type.functionsRef);
    lua_setfield(lua, -2, "__index");
}

// Leaves the module's table on the stack. A global of that name that is no table is replaced.
void pushModule(lua_State* lua, const std::string& name) {
    lua_getglobal(lua, name.c_str());
    if (!lua_istable(lua, -1)) {
        lua_pop(lua, 1);
        lua_newtable(lua);
        lua_pushvalue(lua, -1);
        lua_setglobal(lua, name.c_str());
    }
}

}  // namespace

void warnOfNullArgument(const std::string& label, int slot) {
    log::warning("Warning: {} argument {} is invalid native object(nullptr)", label, slot);
}

void addType(lua_State* lua, const std::string& module, const char* name, const std::type_info& native,
             const std::type_info* base, bool (*matches)(Object&)) {
    auto& types = runtime()->types;
    // Adding a type again changes nothing here, and functions bound afterwards join the first
    // entry. Map entries keep their address, which the base pointers and light userdata below rely
    // on.
    const auto [entry, isNew] = types.try_emplace(native, ScriptType{&native, nullptr, module, name, matches});
    if (!isNew) {
        return;
    }
    ScriptType& type = entry->second;

    pushModule(lua, module);
    lua_newtable(lua);
    if (base) {
        type.base = &types.at(*base);
        type.depth = type.base->depth + 1;
        pushLookUpIn(lua, *type.base);
        lua_setmetatable(lua, -2);
    }
    lua_pushvalue(lua, -1);
    type.functionsRef = luaL_ref(lua, LUA_REGISTRYINDEX);
    lua_setfield(lua, -2, name);
    lua_pop(lua, 1);

    pushLookUpIn(lua, type);
    lua_pushcfunction(lua, collect);
    lua_setfield(lua, -2, "__gc");
    // `toUserValue` reads this field to tell native values from other userdata and to find their
    // type.
    lua_pushlightuserdata(lua, &type);
    lua_setfield(lua, -2, "__type");
    lua_pushstring(lua, name);
    lua_setfield(lua, -2, "__metatable");  // `getmetatable` gives the type's name, and no way to the rest.
    type.metatableRef = luaL_ref(lua, LUA_REGISTRYINDEX);
}

void addOverload(lua_State* lua, const std::type_info& native, const char* name, bool isStatic, Overload overload) {
    ScriptType& type = runtime()->types.at(native);
    // The closure keeps this address, which stays good because the map does not move its entries.
    BoundFunction& function = type.functions[name];
    function.label = fmt::format("{}:{}", type.name, name == std::string_view("new") ? type.name : name);
    function.nativeName = fmt::format("lua_cpp_{}_{}_{}", type.module, type.name, name);
    function.isStatic = isStatic && name != std::string_view("new");
    function.overloads.push_back(std::move(overload));

    // A second form puts an equal closure over the first. Both point to the same `BoundFunction`,
    // which by now lists both forms.
    lua_rawgeti(lua, LUA_REGISTRYINDEX, type.functionsRef);
    lua_pushlightuserdata(lua, &function);
    lua_pushcclosure(lua, dispatch, 1);
    lua_setfield(lua, -2, name);
    lua_pop(lua, 1);
}

}  // namespace engine::script::detail
