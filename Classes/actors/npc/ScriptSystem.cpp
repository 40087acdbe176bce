#include "actors/npc/ScriptSystem.h"

namespace kyv {

void ScriptSystem::init() {
    static ScriptSystem created;
    instance = &created;
}

void ScriptSystem::loadJson(const Json&) { NOT_BUILT("townsfolk"); }

}  // namespace kyv
