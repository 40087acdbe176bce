#pragma once

#include <source_location>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

// The game speaks the engine's vocabulary unqualified.
namespace kyv {
using namespace engine;

/// Logs, once for each place, that a feature of `area` was reached which does not exist yet. Any thread.
void reportNotBuilt(const char* area, std::source_location where = std::source_location::current());
}  // namespace kyv

/// The body of a function whose feature is still to come. The caller goes on.
#define NOT_BUILT(area) ::kyv::reportNotBuilt(area)
