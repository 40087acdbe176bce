#pragma once

#include "server/rules/fieldwork/Use.h"

namespace server {

/// Casts the rod in the slot into the water of the cell, with a unit of its bait.
void castRod(const Use& use);

}  // namespace server
