#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;

/// Describes a building that was tapped on the world map, and offers its upgrade. Main thread.
class BuildingDesView : public BaseView {
public:
    static Ref<BuildingDesView> create();

    void initData(Building& building);

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
