#pragma once

#include "server/core/Request.h"

// A player who walks another's town as a guest is shown the host's world, and changes nothing of either.
namespace server {

/// Whose world the player walks: 0 at home.
struct Guest {
    static constexpr std::string_view kSection = "guest";
    int host = 0;

    void fields(auto& field) { field("host", host); }
};

/// The account whose world the player is shown: the host's while a guest, else the player's own.
Request& worldOf(Request& request);
inline bool isGuest(Request& request) { return request.read<Guest>().host != 0; }
/// Until `leaveAsGuest`, or the next login, the world's lists are the host's.
void becomeGuest(Request& request, int hostId);
void leaveAsGuest(Request& request);

}  // namespace server
