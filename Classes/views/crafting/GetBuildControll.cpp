#include "views/crafting/GetBuildControll.h"

namespace kyv {

GetBuildControll* GetBuildControll::getInstance() {
    static GetBuildControll instance;
    return &instance;
}

void GetBuildControll::updateRedPoint() { NOT_BUILT("crafting"); }

}  // namespace kyv
