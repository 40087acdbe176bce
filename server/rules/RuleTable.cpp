#include "server/core/Rules.h"

namespace server {

// The session
void addSessionRules(Rules&);

// Belongings

// Progress

// The world

// What lives and stands in the world

Rules allRules() {
    Rules rules;
    for (const auto addRules : {
             // The session
             addSessionRules,

             // Belongings

             // Progress

             // The world

             // What lives and stands in the world
         }) {
        addRules(rules);
    }
    return rules;
}

}  // namespace server
