/*
 * Copies the records of the game box for one account, in ascending user id.
 */
#include "server/core/GameBox.h"

namespace server {

std::vector<Json> GameBox::othersThan(int userId) const {
    std::vector<Json> records;
    for (const auto& [id, record] : records_) {
        if (id != userId) {
            records.push_back(record);
        }
    }
    return records;
}

}  // namespace server
