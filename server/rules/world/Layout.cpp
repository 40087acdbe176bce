/*
 * Fills the atlas from the tables while it is constructed: the start and the maps are decoded from
 * one file, footprints and areas are read row by row and keyed by id. A footprint of the wrong
 * size throws there, so no atlas is built with one that `forEach` could read past the end of.
 */
#include "server/rules/world/Layout.h"

#include <algorithm>

#include <fmt/format.h>

#include "server/core/Arguments.h"
#include "server/core/Crypto.h"

namespace server {
namespace {

Footprint readFootprint(const Json& row) {
    Footprint footprint{.width = row["mapOccupyWidth"].asInt(),
                        .height = row["mapOccupyHeight"].asInt(),
                        .cells = crypto::fromBase64(row["mapDataOccupy"].asString()),
                        .exitX = row["portalExitX"].asInt(),
                        .exitY = row["portalExitY"].asInt()};
    // `forEach` divides by the width and indexes width times height flags, so a footprint of 3 by
    // 2 must have exactly 6 bytes. The product is taken in 64 bits so that large sizes cannot
    // overflow into a match, and a negative height never equals a length.
    if (footprint.width < 1 || std::int64_t{footprint.width} * footprint.height != std::ssize(footprint.cells)) {
        throw std::runtime_error(fmt::format("the footprint of {} does not fit its size", row["id"].asInt()));
    }
    return footprint;
}

Area readArea(const Json& row) {
    Area area{.mapId = row["mapId"].asInt(),
              .copper = row["coin"].asInt(),
              .beauty = row["beauty"].asInt(),
              .townExp = row["exp"].asInt()};
    codec::decode(row["start"], area.first);
    codec::decode(row["end"], area.last);
    for (const Json& item : row["items"].items()) {
        // An item named twice adds up: rows of 5 and 3 ask for 8.
        area.items[item["itemId"].asInt()] += item["amount"].asInt();
    }
    return area;
}

}  // namespace

Atlas::Atlas(const Tables& tables) {
    const Json& world = tables.file("world/world.json");
    codec::decode(world["start"], start);
    codec::decode(world["maps"], layouts);
    for (const Json& row : tables.table("buildingData").items()) {
        footprints[row["id"].asInt()] = readFootprint(row);
    }
    for (const Json& row : tables.table("limitScope").items()) {
        areas[row["id"].asInt()] = readArea(row);
    }
}

const Footprint& Atlas::footprint(int itemId) const {
    const auto found = footprints.find(itemId);
    require(found != footprints.end(), "no such building");
    return found->second;
}

// Pass a real building id: 0 would match an outdoor map. The pointer leads into `layouts` and
// holds only while that vector is unchanged.
const Layout* Atlas::interiorOf(int buildingItemId) const {
    const auto found = std::ranges::find(layouts, buildingItemId, &Layout::building);
    return found == layouts.end() ? nullptr : &*found;
}

}  // namespace server
