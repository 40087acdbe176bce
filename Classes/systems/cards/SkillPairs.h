#pragma once

#include <map>

namespace engine {
class Json;
}

namespace kyv {

/// A skill: effect ids by the id of the check that switches them on. They apply in the order of their check ids.
using SkillPairs = std::map<int, int>;

/// The pairs of a table's "skill" object.
SkillPairs readTableSkillPairs(const engine::Json& skill);
/// The pairs of a reply's "skill" object, which spells them differently.
SkillPairs readReplySkillPairs(const engine::Json& skill);

}  // namespace kyv
