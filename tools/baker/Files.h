#pragma once

#include "tools/baker/Outputs.h"

namespace baker {

/// files/ goes into the package as it stands, scripts/ into its src/, and tables/ into the bucket. JSON must parse.
void copyFiles(const Bake& bake);

/// <installed path="…" from="…"/>: a file of the system, such as a font.
void copyInstalled(const Bake& bake, const Element& element);

}  // namespace baker
