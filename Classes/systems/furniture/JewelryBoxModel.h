#pragma once

#include "foundation/Common.h"

namespace kyv {

/// The contents of a jewelry box. Main thread.
class JewelryBoxModel {
public:
    static JewelryBoxModel* getInstance();

    void setTableid(int id) { tableId = id; }
    void reqGetJewelryBoxList(int id, int mapId);

    int tableId = 0;
};

}  // namespace kyv
