#pragma once

#include <string>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"

namespace kyv {

/// The map that a reply names. Null, with a log line, when it is not loaded.
inline GameMap* namedMap(int mapId) {
    GameMap* map = GameHooks::instance->getMapById(mapId);
    if (!map) {
        log::warning("a reply names map {}, which is not loaded", mapId);
    }
    return map;
}

/// A payload that is a map id, a comma and JSON.
struct MapReply {
    explicit MapReply(const std::string& payload) : MapReply(Fields::first(2, payload)) {}

    /// None when the map is not loaded.
    std::span<const Json> records() const { return map ? json.items() : std::span<const Json>(); }

    GameMap* map;
    Json json;

private:
    explicit MapReply(const Fields& fields) : map(namedMap(fields.intAt(0))), json(Json::parse(fields[1])) {}
};

/// An object with "x" and "y".
inline MapCell cellFrom(const Json& point) { return {point["x"].asInt(), point["y"].asInt()}; }

/// Milliseconds, kept small enough to add up without overflowing.
inline std::int64_t timeFrom(const Json& value) {
    constexpr std::int64_t kLatest = std::int64_t{1} << 50;
    return std::clamp(value.asInt64(), -kLatest, kLatest);
}

/// The cell of an object's record.
inline MapCell cellOf(const Json& record) { return cellFrom(record["mapPosition"]); }

}  // namespace kyv
