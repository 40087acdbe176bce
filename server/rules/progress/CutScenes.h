#pragma once

#include "server/core/Request.h"

/// What the workshop's rules take from the cut-scenes: a show mends the old home on the farm with an upgrade and its
/// collection of its own, with no card, no cost and no time.
namespace server {

/// True, and answered, when the upgrade request is the show's.
bool mendsHome(Request& request);
/// True, and answered, when the collection is the one that follows it.
bool collectsMendedHome(Request& request);

}  // namespace server
