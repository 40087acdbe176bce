/*
 * Keeps one record of whose world a player walks and turns it into the account that a request
 * reads or changes. Showing goes through `worldOf`, which falls back to the player's own account;
 * working goes through `worldToWork` and `worldToUse`, which refuse a guest without the right
 * instead of falling back. The teammate flag is set on entry, but membership of the team is looked
 * up again for each piece of work.
 */
#include "server/rules/world/Guests.h"

#include <fmt/format.h>
#include <algorithm>

#include "server/core/Rules.h"
#include "server/rules/belongings/Catalogue.h"
#include "server/rules/social/Team.h"

namespace server {
namespace {

constexpr int kOrnamentType = 26;

struct GuestUse {
    int itemType;
    std::string_view permission;
};

// As the permission screens word the grants: gathering is the second level, fishing and snares the third, and
// decorating the fourth, which lets the guest place ornaments and take up again those it placed.
constexpr GuestUse kGuestUses[] = {
    {static_cast<int>(Goods::Pickaxe), "LEVEL_2"},
    {static_cast<int>(Goods::Axe), "LEVEL_2"},
    {static_cast<int>(Goods::Sickle), "LEVEL_2"},
    {static_cast<int>(Goods::FishingRod), "LEVEL_3"},
    {static_cast<int>(Goods::CrabCage), "LEVEL_3"},
    {static_cast<int>(Goods::HuntingTrap), "LEVEL_3"},
    {kOrnamentType, "LEVEL_4"},
    {static_cast<int>(Goods::Shovel), "LEVEL_4"},
};

void enter(Request& request, int hostId, bool teammate) {
    require(request.hasAccount(hostId) && hostId != request.userId(), "no such host");
    request.edit<Guest>() = {.host = hostId, .teammate = teammate};
}

}  // namespace

// A host whose account is gone gives the player its own world here, though the guest record still
// names that host and `isGuest` stays true.
Request& worldOf(Request& request) {
    const int host = request.read<Guest>().host;
    return host != 0 && request.hasAccount(host) ? request.onAccount(host) : request;
}

void becomeGuest(Request& request, int hostId) { enter(request, hostId, false); }

void becomeTeammateGuest(Request& request, int hostId) {
    require(request.read<TeamState>().has(hostId), "the host is no teammate");
    enter(request, hostId, true);
}

// Tests first, so that a player at home does not open the section for a change.
void leaveAsGuest(Request& request) {
    if (isGuest(request)) {
        request.edit<Guest>() = {};
    }
}

// An ornament, type 26, gives "LEVEL_4". A type outside the table gives an empty view, which
// `worldToUse` takes as a refusal.
std::string_view permissionToUse(int itemType) {
    const auto* use = std::ranges::find(kGuestUses, itemType, &GuestUse::itemType);
    return use == std::end(kGuestUses) ? std::string_view() : use->permission;
}

Request& worldToWork(Request& request) {
    const Guest& guest = request.read<Guest>();
    if (guest.host == 0) {
        return request;
    }
    require(guest.teammate, "a guest changes nothing of the world");
    require(request.read<TeamState>().has(guest.host), "the host is no teammate any more");
    return request.onAccount(guest.host);
}

Request& worldToUse(Request& request, int itemType) {
    Request& world = worldToWork(request);
    // At home `worldToWork` hands back the very same object, so equal addresses mean that no grant
    // is needed.
    if (&world == &request) {
        return world;
    }
    const std::string_view permission = permissionToUse(itemType);
    require(!permission.empty(), "a guest may not use that in a teammate's home");
    const std::vector<std::string> grants = grantsOf(request, world.userId(), request.userId());
    require(std::ranges::find(grants, permission) != grants.end(),
            fmt::format("the host has not granted {} to the guest", permission));
    return world;
}

// What the mark is compared with must have been stored by the same rule, as `pickUp` does with a
// drop's owner.
int guestMark(Request& request) { return isGuest(request) ? request.userId() : 0; }

// A new connection starts at home.
void addGuestRules(Rules& rules) { rules.onLogin(leaveAsGuest); }

}  // namespace server
