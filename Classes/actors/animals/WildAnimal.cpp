#include "actors/animals/WildAnimal.h"

namespace kyv {

void WildAnimal::setAnimalId(int) { NOT_BUILT("animals"); }

}  // namespace kyv
