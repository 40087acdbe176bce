#pragma once

#include "server/core/Request.h"

namespace server {

/// Grants the "reward" of a mission's, achievement's or collection's row. Refuses the request unless the backpack has
/// a free slot for each item.
void payOut(Request& request, const Json& row);

}  // namespace server
