/*
 * Loads baked JSON on demand and keeps it for the life of the object.
 */
#include "server/core/Tables.h"

#include <fmt/format.h>

#include "server/core/Disk.h"

namespace server {

const Json& Tables::table(std::string_view name) const { return file(fmt::format("bucket/{}.json", name)); }

const Json& Tables::file(std::string_view path) const {
    if (const auto known = files_.find(path); known != files_.end()) {
        return known->second;
    }
    std::optional<Json> parsed = Json::tryParse(readFile(folder_ / path).value_or(""));
    if (!parsed) {
        throw std::runtime_error(fmt::format("{} is missing or no JSON", path));
    }
    // Nodes of a std::map do not move, so references handed out earlier outlast later loads.
    return files_.emplace(path, std::move(*parsed)).first->second;
}

}  // namespace server
