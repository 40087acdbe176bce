#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace server {

using engine::Json;

/// The accounts that are connected now and see each other in the world, each with the record that the others are
/// shown of it. A rule changes it through its request, and the change holds once the request has succeeded.
class GameBox {
public:
    /// A frame for every account in the box but `from`.
    struct Told {
        int from = 0;
        std::string frame;
    };

    bool contains(int userId) const { return records_.contains(userId); }
    /// The records of everyone but `userId`, by user id.
    std::vector<Json> othersThan(int userId) const;

    void keep(int userId, Json record) { records_.insert_or_assign(userId, std::move(record)); }
    void leave(int userId) { records_.erase(userId); }

private:
    std::map<int, Json> records_;
};

}  // namespace server
