#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace server {

/// A storehouse's board of orders as the saves keep it.
struct OrderBoard {
    static constexpr std::string_view kSection = "orderBoard";

    struct Posted {
        int id = 0;
        /// The order's row in the table.
        int row = 0;
        bool finished = false;

        void fields(auto& field) { field("id", id)("row", row)("finished", finished); }
    };

    std::int64_t day = -1;
    int refreshesUsed = 0;
    int lastId = 0;
    /// Where the next deal starts in the table.
    int nextRow = 0;
    std::vector<Posted> orders;

    void fields(auto& field) {
        field("day", day)("refreshes", refreshesUsed)("lastId", lastId)("nextRow", nextRow)("orders", orders);
    }
};

}  // namespace server
