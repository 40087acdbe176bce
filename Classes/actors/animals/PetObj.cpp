#include "actors/animals/PetObj.h"

namespace kyv {

void PetObj::setPetId(int id) {
    petId = id;
    NOT_BUILT("animals");
}

void PetObj::setState(PETSTATE newState) {
    state = newState;
    NOT_BUILT("animals");
}

}  // namespace kyv
