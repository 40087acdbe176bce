#pragma once

#include <vector>

#include "server/rules/belongings/Roster.h"
#include "server/rules/world/Layout.h"

namespace server {

/// What stands on the player's tables.
struct Tabletops {
    static constexpr std::string_view kSection = "tabletops";

    struct Piece {
        Site table;
        /// On the table's top, from 0.
        Cell cell;
        int itemId = 0;

        void fields(auto& field) { field("table", table)("cell", cell)("item", itemId); }
    };

    /// In the order in which they were put down, by which the client names one of a table's.
    std::vector<Piece> pieces;

    void fields(auto& field) { field("pieces", pieces); }
    std::vector<Piece> on(Site table) const;
};

}  // namespace server
