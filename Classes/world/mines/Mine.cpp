#include "world/mines/Mine.h"

namespace kyv {

void Mine::initState() { NOT_BUILT("mines"); }

bool Mine::hurt(int, bool) {
    NOT_BUILT("mines");
    return false;
}

void Mine::clearSelf() { NOT_BUILT("mines"); }

}  // namespace kyv
