#pragma once

#include <cstdint>
#include <vector>

#include "server/core/Request.h"
#include "server/rules/belongings/Inventory.h"

namespace server {

/// What a guest's decorating took out of an account's home, kept for that account until it takes it back.
struct TeamRecycle {
    static constexpr std::string_view kSection = "teamRecycle";

    struct Entry {
        int id = 0;
        /// The guest's user id.
        std::int64_t sourceId = 0;
        /// Milliseconds since 1970.
        std::int64_t recycleTime = 0;
        Stack item;

        void fields(auto& field) { field("id", id)("sourceId", sourceId)("recycleTime", recycleTime)("item", item); }
    };

    int lastId = 0;
    std::vector<Entry> entries;

    void fields(auto& field) { field("lastId", lastId)("entries", entries); }
};

/// Keeps what `guest` removed from the home of the request's account, and tells the account that there is something.
void addToTeamRecycle(Request& request, int guest, const Stack& stack);

/// An entry as the client reads it.
Json recycleRecord(const TeamRecycle::Entry& entry);

}  // namespace server
