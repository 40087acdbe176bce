#include "actors/animals/HuntingTrap.h"

namespace kyv {

bool HuntingTrap::tryRetrieve() {
    NOT_BUILT("animals");
    return false;
}

void HuntingTrap::retrieve() { NOT_BUILT("animals"); }

}  // namespace kyv
