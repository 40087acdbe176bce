#pragma once

#include <optional>

#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"

// What the rules about belongings need of the world's buildings.
namespace server {

/// The table's row for the building. The request is refused when there is no such building.
const ItemInfo& buildingAt(Request& request, Site site);

/// The map that the building's door leads into; nothing for a building without one.
std::optional<int> interiorOf(Request& request, Site site);

/// Puts a building of `itemId` in the place of the one at `site`, and describes it for the client: "id", "typeId"
/// and "mapPosition".
Json rebuildAs(Request& request, Site site, int itemId);

}  // namespace server
