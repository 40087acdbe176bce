#pragma once

#include "server/core/Request.h"

namespace server {

/// Shows the others of the game box where the player stands now: a walk on the map, or a jump from another one.
void showWhereabouts(Request& request, int previousMapId);

}  // namespace server
