#pragma once

#include <lua.hpp>
#include <string>

#include "engine/script/Script.h"

namespace test {

/// The value of a Lua expression as text, or the error that it raises, without its place.
inline std::string evaluate(const std::string& expression) {
    engine::script::executeString("local ok, value = pcall(function() local v = " + expression +
                                  " return v end) evaluated = tostring(value):gsub('^statement:%d+: ', '')");
    lua_State* lua = engine::script::state();
    lua_getglobal(lua, "evaluated");
    std::string text = luaL_optstring(lua, -1, "");
    lua_pop(lua, 1);
    return text;
}

}  // namespace test
