#pragma once

#include "engine/io/Json.h"
#include "foundation/Common.h"

namespace kyv {

/// The townsfolk's dialogue scripts. Main thread.
class ScriptSystem {
public:
    static inline ScriptSystem* instance = nullptr;
    static void init();

    void loadJson(const Json& table);
};

}  // namespace kyv
