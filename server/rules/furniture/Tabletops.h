#pragma once

#include <optional>
#include <vector>

#include "server/rules/belongings/Roster.h"
#include "server/rules/world/Layout.h"

namespace server {

/// What stands on the player's tables.
struct Tabletops {
    static constexpr std::string_view kSection = "tabletops";

    /// A jewelry box that stands on a table: whether it is open, and the piece in each compartment of its layout, 0
    /// for none.
    struct JewelryBox {
        int id = 0;
        bool open = false;
        std::vector<int> jewels;

        void fields(auto& field) { field("id", id)("open", open)("jewels", jewels); }
    };

    struct Piece {
        Site table;
        /// On the table's top, from 0.
        Cell cell;
        int itemId = 0;
        /// Only for a jewelry box.
        std::optional<JewelryBox> box{};

        void fields(auto& field) { field("table", table)("cell", cell)("item", itemId)("box", box); }
    };

    /// In the order in which they were put down, by which the client names one of a table's.
    std::vector<Piece> pieces;
    int lastBoxId = 0;

    void fields(auto& field) { field("pieces", pieces)("lastBoxId", lastBoxId); }
    /// The sample's home has a table with a jewelry box on it.
    void start(Request& request);
    std::vector<Piece> on(Site table) const;
    /// Null when no box has that id.
    Piece* boxWithId(int id);
};

/// A new box for the item, with empty compartments, or nothing for an item that is no jewelry box. It takes the next
/// id of `tops`.
std::optional<Tabletops::JewelryBox> newJewelryBox(Request& request, Tabletops& tops, int itemId);

}  // namespace server
