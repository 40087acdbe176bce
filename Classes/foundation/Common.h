#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

// The game speaks the engine's vocabulary unqualified.
namespace kyv {
using namespace engine;
}  // namespace kyv
