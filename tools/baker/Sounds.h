#pragma once

#include "tools/baker/Outputs.h"

namespace baker {

/// Turns a <bank> of recipes into its bank file.
void bakeBank(const Bake& bake, const Element& bank);

}  // namespace baker
