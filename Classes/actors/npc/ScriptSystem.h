#pragma once

#include <map>

#include "engine/io/Json.h"
#include "foundation/Common.h"

namespace kyv {

/// The townsfolk's dialogue scripts. Main thread.
class ScriptSystem {
public:
    static inline ScriptSystem* instance = nullptr;
    static void init();

    void loadJson(const Json& table);

    /// The current script of each talker: an NPC id, or 10000 plus a card id.
    std::map<int, int> talkProgressMap;
};

}  // namespace kyv
