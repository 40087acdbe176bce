/*
 * Declares the registrar that adds `MissionSystem` to a script module.
 */
#pragma once

namespace engine::script {
class Module;
}

namespace kyv {

void lua_register_cpp_kyv_MissionSystem(engine::script::Module& module);

}  // namespace kyv
