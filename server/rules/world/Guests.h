#pragma once

#include <string_view>

#include "server/core/Request.h"

// A player who walks another's town as a guest is shown the host's world. A visitor from the dock changes nothing of
// it; a teammate in the host's home works there with the tools that the host's grants allow.
namespace server {

/// Whose world the player walks: 0 at home.
struct Guest {
    static constexpr std::string_view kSection = "guest";
    int host = 0;
    /// In the home of another member of the player's team, rather than a town that a card sailed to.
    bool teammate = false;

    void fields(auto& field) { field("host", host)("teammate", teammate); }
};

/// The account whose world the player is shown: the host's while a guest, else the player's own.
Request& worldOf(Request& request);
inline bool isGuest(Request& request) { return request.read<Guest>().host != 0; }
/// Until `leaveAsGuest`, or the next login, the world's lists are the host's.
void becomeGuest(Request& request, int hostId);
/// As `becomeGuest`, in the home of a teammate, whose grants then let the player work there.
void becomeTeammateGuest(Request& request, int hostId);
void leaveAsGuest(Request& request);

/// The home permission that a teammate's guest needs to use an item of that type there; empty for none that allows it.
std::string_view permissionToUse(int itemType);
/// The world that the player changes by a request: the player's own, or in a teammate's home the host's. A visitor
/// from the dock is refused.
Request& worldToWork(Request& request);
/// As `worldToWork`, for the use of an item of that type; a teammate's guest needs the host's grant for it.
Request& worldToUse(Request& request, int itemType);
/// The mark of what a player leaves in the world that it works: 0 in its own, its user id in a teammate's home.
int guestMark(Request& request);

}  // namespace server
