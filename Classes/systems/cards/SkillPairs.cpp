/*
 * Reads a skill's check and effect ids from two JSON shapes into one map; a check id that comes
 * twice keeps its last effect.
 */
#include "systems/cards/SkillPairs.h"

#include "engine/io/Json.h"
#include "foundation/Common.h"
#include "foundation/Fields.h"

namespace kyv {

SkillPairs readTableSkillPairs(const Json& skill) {
    SkillPairs pairs;
    for (const Json& pair : skill["checkEffectmap"].items()) {
        pairs[pair["checkId"].asInt()] = pair["effectId"].asInt();
    }
    return pairs;
}

SkillPairs readReplySkillPairs(const Json& skill) {
    SkillPairs pairs;
    // Here the check ids are the keys of an object, hence texts.
    for (const auto& [checkId, effectId] : skill["checkEffectMap"].members()) {
        pairs[leadingInt(checkId)] = effectId.asInt();
    }
    return pairs;
}

}  // namespace kyv
