#pragma once

#include <optional>
#include <vector>

#include "server/rules/belongings/Roster.h"
#include "server/rules/world/World.h"

// None of these tells the client, or asks whether the ground is free: `Grid` knows that.
namespace server {

/// The tag of the building through which a team's home is entered.
inline constexpr int kGatheringPlaceTag = 93;

/// Refuses the request when there is no such building.
const Building& findBuilding(Request& request, Site site);
/// The buildings on all maps whose item has the tag.
std::vector<Site> buildingsTagged(Request& request, int tag);
/// The building whose interior the map is.
std::optional<Site> ownerOfInterior(Request& request, int mapId);

/// Adds the building, its beauty, and its interior and portals if it has any, under the ids that the client will
/// choose. Returns the building's id.
int placeBuilding(Request& request, int mapId, int itemId, Cell anchor);
/// Gives a new building on that map its interior and portals, if its kind has any.
void openInterior(Request& request, int mapId, Building& building);
/// Takes away the building, its beauty and whatever other features keep for it. Its portals and interior stay, as they
/// do on the client.
void removeBuilding(Request& request, Site site);

/// The payload that tells the client of a new building or fence.
Json describePlacement(Request& request, int mapId, int itemId, Cell anchor);

}  // namespace server
