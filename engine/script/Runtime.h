#pragma once

#include <map>
#include <typeindex>

#include "engine/script/Binding.h"

namespace engine::script {

/// A function as scripts see it.
struct BoundFunction {
    std::string label;       ///< "Type:name"
    std::string nativeName;  ///< "lua_cpp_module_Type_name"
    bool isStatic = false;
    std::vector<Overload> overloads;
};

struct ScriptType {
    const std::type_info* native = nullptr;
    const ScriptType* base = nullptr;
    std::string module;
    std::string name;
    /// Whether an object is one of this type. Null for plain types.
    bool (*matches)(Object&) = nullptr;
    int depth = 0;
    // In the Lua registry.
    int functionsRef = LUA_NOREF;
    int metatableRef = LUA_NOREF;
    std::map<std::string, BoundFunction> functions;
};

/// The Lua state and what the engine keeps beside it. For this folder only.
struct Runtime {
    Runtime();
    ~Runtime();

    lua_State* lua;
    std::map<std::type_index, ScriptType> types;
    /// A weak table from addresses to their user values.
    int valuesRef = LUA_NOREF;
    std::vector<Ref<Object>> keptForFrame;
    std::string cipherKey;
    std::string cipherSign;
};

/// Made on first use.
const std::shared_ptr<Runtime>& runtime();

/// Calls the function below its arguments on the stack, and logs its error instead of raising it.
bool callProtected(lua_State* lua, int argumentCount, int resultCount);

void registerEngineModule(lua_State* lua);

}  // namespace engine::script
