#pragma once

#include "tools/baker/Outputs.h"

namespace baker {

/// maps/ becomes the client's tiled-map files, the bucket's tables of interiors and locked areas, and the server's
/// world/world.json. docs/maps.md describes the sources.
void bakeMaps(const Bake& bake);

}  // namespace baker
