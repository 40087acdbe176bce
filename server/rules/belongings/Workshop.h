#pragma once

#include <map>
#include <set>

#include "server/rules/belongings/Roster.h"

namespace server {

/// The running craft and upgrade jobs, and what the player has learned and made.
struct Workshop {
    static constexpr std::string_view kSection = "workshop";

    struct Job {
        int recipeId = 0;
        int count = 0;
        std::int64_t start = 0;
        std::int64_t timeForEach = 0;
        /// 0 without a card.
        int cardId = 0;
        /// All 0 without a building.
        Site site{};

        std::int64_t duration() const { return timeForEach * count; }
        void fields(auto& field) {
            field("recipe", recipeId)("count", count)("start", start)("timeForEach", timeForEach);
            field("card", cardId)("site", site);
        }
    };

    /// By task id.
    std::map<int, Job> jobs;
    int lastTaskId = 0;
    /// The recipes learned from blueprints.
    std::set<int> learned;
    /// Units ordered, by recipe id.
    std::map<int, int> ordered;
    /// Units collected, by the product's item id.
    std::map<int, int> history;

    /// The buildings that the home farm starts with count as made, so that their limits hold from the first day.
    void start(Request& request);
    void fields(auto& field) {
        field("jobs", jobs)("lastTaskId", lastTaskId)("learned", learned)("ordered", ordered)("history", history);
    }

    /// A building at work cannot be taken down.
    bool isBusy(Site building) const;
    /// The task id of the card's job, or 0.
    int taskOf(int cardId) const;
};

}  // namespace server
