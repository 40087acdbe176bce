#pragma once

struct lua_State;

namespace kyv {

/// Gives the scripts the module `kyv`. Once for each Lua state; always returns 1. Main thread.
int register_all_cpp_kyv(lua_State* lua);

}  // namespace kyv
