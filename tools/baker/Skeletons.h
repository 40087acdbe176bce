#pragma once

#include "tools/baker/Sheets.h"

namespace baker {

/// Hands the drawings on a <skeleton>'s bones to the sheets, and leaves the frames' names in their place.
void collectParts(Element& skeleton, Sheets& sheets);

/// Writes the skeleton and its atlas, once every frame is known.
void bakeSkeleton(const Bake& bake, const Element& skeleton, const Sheets& sheets);

}  // namespace baker
