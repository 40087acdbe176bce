#pragma once

#include "world/objects/animals/Animal.h"

namespace kyv {

/// A farm animal of the barn.
class Livestock : public Animal {
public:
    static Ref<Livestock> create() { return make<Livestock>(); }
};

}  // namespace kyv
