#pragma once

#include <map>
#include <vector>

#include "server/core/Tables.h"
#include "server/rules/progress/Progress.h"

namespace server {

/// Whether a report of this deed gives a total, which replaces the one before, or an amount to add.
bool isTotal(Deed deed);

struct Objective {
    Deed deed{};
    /// The id that counts; 0 for any.
    int id = 0;
    std::int64_t amount = 0;

    bool accepts(Deed reported, int reportedId) const { return reported == deed && (id == 0 || id == reportedId); }
};

/// A row of the mission table or of the achievement table.
struct Goal {
    int level = 0;
    bool daily = false;
    bool autoStart = false;
    std::vector<int> prerequisites;
    std::vector<Objective> objectives;
    Json reward;
};

struct Goals {
    explicit Goals(const Tables& tables);

    std::map<int, Goal> missions;
    std::map<int, Goal> achievements;
};

}  // namespace server
