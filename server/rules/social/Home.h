#pragma once

#include "server/core/Request.h"

namespace server {

/// The map of the team's home, which every team shares.
inline constexpr int kTeamHomeMapId = 131;

/// Shows the account's teammates who stand in the team's home where the account stands now, when it is there too.
void tellTeamHome(Request& request);
/// Tells the guest, when it is in the account's home now, what the account lets it do there.
void tellGuestOfGrants(Request& request, int guestId);

}  // namespace server
